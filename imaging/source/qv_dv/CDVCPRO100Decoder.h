// The DVCPRO100 (DVCPRO HD) decoder: frames of the 1080/60, 1080/50,
// 720/60 and 720/50 layouts, each frame's layout read from the frame
// itself. The macroblocks go straight into a destination of the layout's
// coded size (1280 or 1440 x 1080, 960 x 720); a destination of the full
// width (1920 or 1280) or in BGR or BGRA goes through an internal picture
// whose fields are widened or converted on output.
#pragma once

#include "qv_dv/CDV100ImageWriter.h"
#include "qv_dv/CDVDecoder.h"

namespace QuovantSoftware {

class CDVCPRO100Decoder : public CDVDecoder {
public:
    CDVCPRO100Decoder() : CDVDecoder(QV_VIDEO_DVCPRO100, DVCPRO100_MCU_SIZE) {}
    ~CDVCPRO100Decoder() override;

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO& source, const IMAGE_FORMAT* pDestination) const override;
    eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) override;
    void GetNumDIFSequences(uint32_t& count, size_t& sampleSize, const DIF_SEQUENCE& first) const override;
    eQvStatus SetDestination(IVideoSample* pDestination) override;
    void DecodeMCU(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx) override;

    // The last decoded frame's layout and channel pair (0 or 2).
    eDVStreamType StreamType() const { return m_streamType; }
    uint32_t ChannelOffset() const { return m_channelOffset; }

private:
    template <class Pos>
    void decode_mcu(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx);

    eDV100WeightingType m_lumaWType = DV100_WEIGHTING_LUMA_1080I;
    eDV100WeightingType m_chromaWType = DV100_WEIGHTING_CHROMA_1080I;
    // Hides the DV writer of the base: these macroblocks are 16 x 16 4:2:2
    // placed by the layout's position rule.
    CDV100ImageWriter m_imageWriter;
    eDVStreamType m_streamType = DV100_1080i60;
    uint32_t m_channelOffset = 0;
    // No frame decoded yet: the destination checks take the layout from the
    // stream description.
    bool m_haveFrame = false;
};

} // namespace QuovantSoftware
