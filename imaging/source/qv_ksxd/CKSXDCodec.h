// The KSXD codec: each field of an interlaced 4:2:2 frame coded as a
// JPEG-like picture of 16 x 8 MCUs with its own two quantiser tables, both
// fields in one sample. Two threads at most: the caller codes the first
// field, one worker the second. Both classes are the bases of KSXT.
#pragma once

#include <memory>

#include "qv_basic/CVideoCodecBase.h"
#include "qv_ksxd/qv_ksxd_field_worker.h"
#include "qv_ksxd/qv_ksxd_frame.h"
#include "qv_mb_image/IImageReader.h"
#include "qv_mb_image/TMJPEGImageWriter.h"
#include "qv_vm/CEvent.h"
#include "qv_vm/CThread.h"
#include "qv_vm/TCodecThreadContext.h"
#include "qv_vm/automatic_memory.h"

namespace QuovantSoftware {

// The colour formats a KSXD or KSXT stream takes, by side: QV_STATUS_OK,
// QV_ERROR_INVALID_FORMAT, or QV_ERROR_BAD_SIZE for a Y16/Y16A width that is
// not a multiple of 16.
eQvStatus qvKsxdCheckDecoderFormat(const IMAGE_FORMAT& format, bool ksxt);
eQvStatus qvKsxdCheckEncoderFormat(const IMAGE_FORMAT& format, bool ksxt);

class CKSXDDecoder : public CVideoDecoderBase {
public:
    CKSXDDecoder();
    virtual ~CKSXDDecoder();
    CKSXDDecoder(const CKSXDDecoder&) = delete;
    CKSXDDecoder& operator=(const CKSXDDecoder&) = delete;

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO& stream, const IMAGE_FORMAT* pDestination) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_DECODER_PARAMETERS* pParameters) override;
    eQvStatus Decode(IVideoSample* pDestination, IMediaSample* pSource) override;

    uint32_t Threads() const { return m_decParams.numThreads; }

protected:
    void Close();
    eQvStatus ParseSource(IMediaSample* pSource);
    void PrepareQTables(uint32_t field, uint32_t thread);
    // The writer's set-up status (the field is then left as it was), else OK.
    eQvStatus DecodeSegment(uint32_t field, uint32_t thread);
    static void* KSXDDecodingThreadRoutine(void* pArg);

    VIDEO_DECODER_PARAMETERS m_decParams{};
    QV_JPEG_FIELD_INFO m_src[2]{};
    IMAGE m_dstImage{};
    automatic_memory<int16_t> m_psMCU[2];
    automatic_memory<int16_t> m_psQTables[2];
    std::unique_ptr<TMJPEGImageWriter<0>> m_pImageWriter[2];
    CKsxFieldWorker m_worker;
};

class CKSXDEncoder : public CVideoEncoderBase {
public:
    explicit CKSXDEncoder(eVideoFormat compression = QV_VIDEO_KSXD);
    virtual ~CKSXDEncoder();
    CKSXDEncoder(const CKSXDEncoder&) = delete;
    CKSXDEncoder& operator=(const CKSXDEncoder&) = delete;

    eQvStatus IsEncodingPossible(const IMAGE_FORMAT& source, const QV_VIDEO_STREAM_INFO* pStream) const override;
    eQvStatus IsEncodingPossible(const QV_VIDEO_STREAM_INFO& stream) const override;
    eQvStatus GetStreamFormat(QV_VIDEO_STREAM_INFO& out, const IMAGE_FORMAT& source) const override;
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_ENCODER_PARAMETERS* pParameters) override;
    eQvStatus SetQuality(uint32_t quality) override;
    eQvStatus SetBitRate(uint32_t) override { return QV_ERROR_UNSUPPORTED; }
    eQvStatus Encode(IMediaSample* pDestination, IVideoSample* pSource) override;

    uint32_t Threads() const { return m_encParams.numThreads; }
    // The steps written into the stream and the multipliers coded with,
    // natural order, luma then chroma (128 each); null before Initialize.
    const int16_t* QuantSteps() const { return m_psDQTables; }
    const int16_t* QuantMultipliers() const { return m_psQTables; }

protected:
    using context_t = TCodecThreadContext<CKSXDEncoder, int16_t>;

    virtual eQvStatus PrepareDestination(IMediaSample* pDestination);
    void Close();
    // QV_STATUS_BUFFER_ISNT_ENOUGH when the field's chunk may not fit.
    eQvStatus EncodeSegment(uint32_t field, uint32_t thread);
    eQvStatus InitFieldEncoding(uint32_t field, uint32_t thread);
    static void* KSXDEncodingThreadRoutine(void* pArg);

    const eVideoFormat m_compression;
    VIDEO_ENCODER_PARAMETERS m_encParams{};
    IMAGE m_srcImage{};
    QV_JPEG_FIELD_INFO m_dst[2]{};
    automatic_memory<int16_t> m_psQTables;
    automatic_memory<int16_t> m_psDQTables;
    std::unique_ptr<IImageReader> m_pImageReader[2];
    automatic_memory<uint8_t> m_pTempVLCBuffer;
    std::unique_ptr<context_t> m_threadCtx[2];
    int32_t m_lastPriority = 0;
    // Where each thread's writing must stop: the destination's buffer end,
    // or the end of the second field's temporary buffer.
    uint8_t* m_dstEnd[2]{};
};

} // namespace QuovantSoftware
