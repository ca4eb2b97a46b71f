// The DVCPRO100 encoder: one picture per call into one frame of 1080 lines
// (60 or 50 Hz, interlaced) or 720 lines (progressive), on the DV encoder's
// threads, headers and field conversion. Each macroblock is transformed in
// frame or field arrangement, whichever leaves less vertical detail, and
// quantised with the option search of qv_dv100_quantizing.h.
#pragma once

#include "qv_dv/CDV100ImageReader.h"
#include "qv_dv/CDVEncoder.h"
#include "qv_dv/qv_dv_decode_types.h"

#include <cstdint>

namespace QuovantSoftware {

class CDVCPRO100Encoder : public CDVEncoder {
public:
    explicit CDVCPRO100Encoder(bool b60HzSystem);
    ~CDVCPRO100Encoder() override;

    eQvStatus IsEncodingPossible(const IMAGE_FORMAT& sourceFormat,
                                 const QV_VIDEO_STREAM_INFO* pDestination) const override;
    eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO& destinationStream) const override;
    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& destinationStream, const IMAGE_FORMAT& sourceFormat) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& destinationStream,
                         const VIDEO_ENCODER_PARAMETERS* pParameters) override;
    eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) override;

    void GetNumDIFSequences(uint32_t& numDIFSeq, size_t& sampleSize, const IMAGE_FORMAT& sourceFormat) const override;
    eQvStatus SetSource(IVideoSample* pSource) override;
    void EncodeHeaderBlocks(DIF_SEQUENCE& sequence, uint32_t i) override;
    void GetDIFSequenceId(DIF_ID_DATA& id, uint32_t i) const override;
    void EncodeMCU(DIF_VIDEO_BLOCK (&segment)[5], uint32_t i, uint32_t k, unsigned long& lastQnoIdx,
                   uint32_t threadIdx) override;
    void DoKestrixQuantizationMCU(int16_t* psDstBlocks, DV_MBLOCK_HEADER (&headers)[5], const int16_t* psSrcBlocks,
                                  unsigned long& lastQnoIdx) override;
    void EncodeHuffman(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                       const DV_MBLOCK_HEADER (&headers)[5]) override;

    // Eight loaded blocks (Y0 Y1 Y2 Y3 Cr0 Cr1 Cb0 Cb1) transformed and
    // weighted in place, their largest AC levels and the macroblock's mode
    // into the header. The interlaced form takes the field arrangement when
    // the frame's coefficient-56 sum is above 10 and the field's is smaller;
    // psTemp holds 512 coefficients.
    void ProcessProgressiveMacroblock(DV_MBLOCK_HEADER& header, int16_t* psBlock) const;
    void ProcessInterlacedMacroblock(DV_MBLOCK_HEADER& header, int16_t* psData, int16_t* psTemp) const;

    eDVStreamType DV100StreamType() const { return m_streamType; }
    uint32_t ChannelOffset() const { return m_channelOffset; }
    bool UsesInternalPicture() const { return m_bUseInternalBuffer; }

protected:
    DV_HEADER_PARAMETERS HeaderParameters() const override;

private:
    template <class Pos>
    void encode_mcu(DIF_VIDEO_BLOCK_DV100 (&segment)[5], uint32_t i, uint32_t k, unsigned long& lastQnoIdx,
                    uint32_t threadIdx);
    bool Is720() const { return m_streamType == DV100_720p60 || m_streamType == DV100_720p50; }

    eDV100WeightingType m_lumaWType = DV100_WEIGHTING_LUMA_1080I;
    eDV100WeightingType m_chromaWType = DV100_WEIGHTING_CHROMA_1080I;
    CDV100ImageReader m_imageReader;
    eDVStreamType m_streamType;
    uint32_t m_channelOffset = 0;
    const bool m_b60HzSystem;
};

} // namespace QuovantSoftware
