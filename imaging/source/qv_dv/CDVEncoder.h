// The DV, DVCPRO and DVCPRO50 encoders: one picture per call into one
// frame, the video segments split over up to four threads, each choosing
// per block the DCT mode and class and per macroblock the quantiser so
// that its segments fit their 3040 bits.
#pragma once

#include "qv_basic/CVideoCodecBase.h"
#include "qv_dv/CDVImageReader.h"
#include "qv_dv/qv_dv_dif.h"
#include "qv_dv/qv_dv_stream.h"
#include "qv_vm/TCodecWorkers.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_vm/automatic_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace QuovantSoftware {

// Refinement goes on while a segment measures at most this many bits.
inline constexpr uint32_t DV_MCU_BIT_BUDGET = 3009;
// A segment whose blocks all carry only their DC.
inline constexpr uint32_t DV_MIN_MCU_SIZE = 480;

enum eDVBlockType : uint32_t {
    DV_LUMA_BLOCK = 0,
    DV_CR_BLOCK = 1,
    DV_CB_BLOCK = 2,
};

// Steps of areas 0-3 of one encoder quantiser row.
struct DV_QUANT_STEPS {
    uint8_t quantSteps[4];
};

class CDVEncoder : public CVideoEncoderBase {
public:
    using workers_t = TCodecWorkers<CDVEncoder, int16_t, QV_DV_ENCODER_MAX_THREADS>;

    CDVEncoder(eVideoFormat compression, uint32_t numLumaBlocks, uint32_t numChromaBlocks);
    virtual ~CDVEncoder();
    CDVEncoder(const CDVEncoder&) = delete;
    CDVEncoder& operator=(const CDVEncoder&) = delete;

    eQvStatus IsEncodingPossible(const IMAGE_FORMAT& sourceFormat,
                                 const QV_VIDEO_STREAM_INFO* pDestination) const override;
    eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO& destinationStream) const override;
    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& destinationStream, const IMAGE_FORMAT& sourceFormat) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& destinationStream,
                         const VIDEO_ENCODER_PARAMETERS* pParameters) override;
    eQvStatus SetQuality(uint32_t quality) override;
    eQvStatus SetBitRate(uint32_t bitrate) override;
    eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) override;

    virtual void GetNumDIFSequences(uint32_t& numDIFSeq, size_t& sampleSize, const IMAGE_FORMAT& sourceFormat) const;
    virtual eQvStatus SetSource(IVideoSample* pSource);
    virtual void EncodeHeaderBlocks(DIF_SEQUENCE& sequence, uint32_t i);
    virtual void GetDIFSequenceId(DIF_ID_DATA& id, uint32_t i) const;
    virtual void EncodeMCU(DIF_VIDEO_BLOCK (&segment)[5], uint32_t i, uint32_t k, unsigned long& lastQno,
                           uint32_t threadIdx);
    virtual void DoKestrixQuantizationMCU(int16_t* psDstBlocks, DV_MBLOCK_HEADER (&headers)[5],
                                          const int16_t* psSrcBlocks, unsigned long& lastQno);
    // Fills one field of the internal picture from the other field of the
    // source, the picture moved up one line (a top-field-first source
    // becomes a bottom-field-first frame).
    eQvStatus InputField(eFieldPosition fieldPos, uint32_t threadIdx);
    virtual uint32_t GetMBSize(const int16_t* psBlocks, const DV_MBLOCK_HEADER& header) const;
    // The bits GetMBSize counts beyond the coded blocks themselves (the
    // empty blocks of DVCPRO50's second and fourth areas).
    virtual uint32_t FixedMBBits() const;
    virtual void EncodeHuffman(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                               const DV_MBLOCK_HEADER (&headers)[5]);

    // Transforms and weights one loaded block in place; its mode, class and
    // largest AC level into the header.
    void ProcessBlock(DV_BLOCK_HEADER& blockHeader, int16_t* psBlock, eDVBlockType componentIdx) const;
    // Class of a block of that type with that largest weighted AC level.
    static uint8_t ClassOf(uint32_t maxACLevel, eDVBlockType type);
    void QuantizeMB(int16_t* psDstBlocks, const int16_t* psSrcBlocks, DV_MBLOCK_HEADER& header) const;
    void QuantizeMCU(int16_t* psDstBlocks, const int16_t* psSrcBlocks, DV_MBLOCK_HEADER (&headers)[5]) const;
    uint32_t GetMCUSize(uint32_t (&mbSizes)[5], const int16_t* psBlocks, const DV_MBLOCK_HEADER (&headers)[5]) const;
    eQvStatus InitializeQuantTables();

    uint32_t Threads() const { return m_encParams.numThreads; }
    uint32_t BlocksInMB() const { return m_numBlocksInMB; }
    // The share of video segments [begin, end) of thread t, numbered
    // sequence by sequence.
    void ShareOf(uint32_t t, uint32_t& begin, uint32_t& end) const;
    const int16_t* QuantTable(uint32_t classNumber, uint32_t qno) const { return m_psQuantTables[classNumber & 3][qno & 15]; }

protected:
    eQvStatus EncodeSegment(uint32_t threadIdx);
    void Close();
    eDVStreamType StreamType() const;
    // What the fixed blocks of the current frame are written with.
    virtual DV_HEADER_PARAMETERS HeaderParameters() const;
    int16_t* Scratch(uint32_t threadIdx) const { return m_threadCtx.Worker(threadIdx)->MCU(); }
    // One field into the internal picture: a format change at equal sizes,
    // a width change at equal formats, else the thread's converter.
    eQvStatus ConvertField(const IMAGE& destination, const IMAGE& source, uint32_t threadIdx);
    static void* DVEncodingThreadRoutine(void* pContext);
    static void* DVColorConversionThreadRoutine(void* pContext);

    const eVideoFormat m_compression;
    const uint32_t m_numLumaBlocks;
    const uint32_t m_numBlocksInMB;
    const uint32_t m_numBlocksInMCU;
    VIDEO_ENCODER_PARAMETERS m_encParams{};
    IMAGE m_srcImage{};
    bool m_bUseInternalBuffer = false;
    automatic_memory<uint8_t> m_pBuffer;
    ptrdiff_t m_bufferStride = 0;
    IMAGE m_tmpImage{};
    DIF_SEQUENCE* m_pDestination = nullptr;
    uint32_t m_numDIFSeq = 0;
    uint32_t m_numDIFSeqPerChannel = 0;
    eVAUXDISP m_disp = VAUX_DISP_4_3;
    size_t m_sampleSize = 0;
    CDVImageReader m_imageReader;
    automatic_memory<int16_t> m_psQuantTablesBuffer;
    const int16_t* m_psQuantTables[4][16] = {};
    workers_t m_threadCtx;
    // Of the calling thread (0) and of the colour-conversion worker (1).
    std::shared_ptr<IImageConverter> m_pImageConverter[2];
    uint32_t m_numActiveThreads = 0;
};

class CDVCPRO50Encoder : public CDVEncoder {
public:
    CDVCPRO50Encoder() : CDVEncoder(QV_VIDEO_DVCPRO50, 2, 2) {}

    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& destinationStream, const IMAGE_FORMAT& sourceFormat) const override;
    void GetNumDIFSequences(uint32_t& numDIFSeq, size_t& sampleSize, const IMAGE_FORMAT& sourceFormat) const override;
    void GetDIFSequenceId(DIF_ID_DATA& id, uint32_t i) const override;
    uint32_t GetMBSize(const int16_t* psBlocks, const DV_MBLOCK_HEADER& header) const override;
    uint32_t FixedMBBits() const override;
    void EncodeHuffman(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                       const DV_MBLOCK_HEADER (&headers)[5]) override;
};

} // namespace QuovantSoftware
