// The DV, DVCPRO and DVCPRO50 decoders: one frame per call, decoded in
// video segments on up to 16 threads, the macroblocks written straight into
// the caller's picture or into an internal picture in the stream's own
// format that is then converted: in bands on every worker, in the same
// hand-over as the decode, where each output row comes from its own source
// row or (4:2:0) from the chroma rows next to it, else field by field (the
// second field on the colour-conversion worker when more than one thread
// runs).
#pragma once

#include "qv_basic/CVideoCodecBase.h"
#include "qv_dv/CDVImageWriter.h"
#include "qv_dv/qv_dv_decode_types.h"
#include "qv_dv/qv_dv_dif.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_vm/TCodecWorkers.h"
#include "qv_vm/automatic_memory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace QuovantSoftware {

class CDVDecoder : public CVideoDecoderBase {
public:
    using workers_t = TCodecWorkers<CDVDecoder, int16_t, QV_DV_DECODER_MAX_THREADS>;

    CDVDecoder(eVideoFormat compression, size_t mcuSize = DV_MCU_SIZE);
    virtual ~CDVDecoder();
    CDVDecoder(const CDVDecoder&) = delete;
    CDVDecoder& operator=(const CDVDecoder&) = delete;

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO& source, const IMAGE_FORMAT* pDestination) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& source, const VIDEO_DECODER_PARAMETERS* pParameters) override;
    eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) override;

    // Sequences of a frame and its size in bytes, by the stream description.
    virtual void GetNumDIFSequences(uint32_t& count, size_t& sampleSize, const DIF_SEQUENCE& first) const;
    virtual eQvStatus SetDestination(IVideoSample* pDestination);
    // Segment k of sequence s, on the scratch of thread threadIdx.
    virtual void DecodeMCU(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx);

    uint32_t Threads() const { return m_decParams.numThreads; }
    bool UsesInternalPicture() const { return m_bUseInternalBuffer; }

protected:
    template <uint32_t BlocksPerMB, void (*DecodeVLC)(int16_t*, uint32_t*, const DIF_VIDEO_BLOCK*)>
    void DecodeSegment(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], int16_t* mcu,
                       const uint32_t (&headerByte)[BlocksPerMB]);
    eQvStatus OutputField(eFieldPosition field, uint32_t converterIdx);
    static eQvStatus ConvertField(IMAGE& destination, const IMAGE& source, IImageConverter& converter);
    static eQvStatus ConvertSameSize(IMAGE& destination, const IMAGE& source);
    bool ConvertsInBands() const;
    eQvStatus OutputBands(uint32_t t);
    eQvStatus OutputBand(const IMAGE& source, const IMAGE& destination, int32_t y0, int32_t y1, uint32_t t);
    eQvStatus DecodeThenOutput(uint32_t t);
    void Close();
    // OK with the frame to decode; QV_STATUS_DATA_ISNT_ENOUGH with the short
    // sample consumed; or a failure.
    eQvStatus ParseSource(IMediaSample* pSource);
    // taken counts the jobs this thread took, finished or not.
    eQvStatus DecodeShare(uint32_t t, uint32_t& taken);
    eQvStatus SetUpInternalPicture(eColorFormat format, ptrdiff_t pitch, size_t bytes);
    int16_t* Scratch(uint32_t threadIdx) const { return m_threadCtx.Worker(threadIdx)->MCU(); }

    static void* DVDecodingThreadRoutine(void* pContext);
    static void* DVColorConversionThreadRoutine(void* pContext);

    const eVideoFormat m_compression;
    const size_t m_mcuSize;
    VIDEO_DECODER_PARAMETERS m_decParams{};
    IMAGE m_dstImage{};
    bool m_bUseInternalBuffer = false;
    automatic_memory<uint8_t> m_pBuffer;
    ptrdiff_t m_bufferStride = 0;
    IMAGE m_tmpImage{};
    const DIF_SEQUENCE* m_pSource = nullptr;
    uint32_t m_numDIFSeq = 0;
    // A job is a sequence or, where that balances the threads better, half
    // of one; set with the picture's thread count, before the workers start.
    uint32_t m_partsPerSequence = 1;
    CDVImageWriter m_imageWriter;
    uint32_t m_numActiveThreads = 0;
    // The next job of segments of the picture being decoded, the jobs whose
    // thread is done with them, and the next band of the conversion. Each
    // on a cache line of its own: every worker writes them, and the writer
    // and picture descriptions beside them are read for every macroblock.
    alignas(64) std::atomic<uint32_t> m_nextJob{0};
    alignas(64) std::atomic<uint32_t> m_jobsDone{0};
    alignas(64) std::atomic<uint32_t> m_nextBand{0};
    // The workers go on from the segments to bands of the conversion.
    bool m_bandsAfterDecode = false;
    // Four output rows a thread, where the edge rows of a 4:2:0 band are made.
    alignas(64) automatic_memory<uint8_t> m_bandScratch;
    workers_t m_threadCtx;
    std::shared_ptr<IImageConverter> m_pImageConverter[2];
    int32_t m_lastPriority = 0;
};

class CDVCPRO50Decoder : public CDVDecoder {
public:
    CDVCPRO50Decoder() : CDVDecoder(QV_VIDEO_DVCPRO50, DV_MCU_SIZE) {}

    void GetNumDIFSequences(uint32_t& count, size_t& sampleSize, const DIF_SEQUENCE& first) const override;
    void DecodeMCU(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx) override;
};

} // namespace QuovantSoftware
