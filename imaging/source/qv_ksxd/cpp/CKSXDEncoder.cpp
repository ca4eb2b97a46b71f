// The KSXD encoder: the quality tables, the frame's chunks and the two
// fields, the second on a worker into a buffer of its own when two threads run.
#include "qv_ksxd/CKSXDCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_ksxd/qv_ksxd_quality.h"
#include "qv_mb_image/MJPEGImageReaders.h"
#include "qv_vm/TCodecWorkers.h"
#include "qv_vm/qv_vm.h"
#include "qv_ksxd/cpp/qv_ksxd_codec_common.h"

namespace QuovantSoftware {

namespace {

constexpr size_t kMCUSamples = 256;
constexpr size_t kTableValues = 128;
// A coded field chunk before its data: tag, size, two ids and two tables.
constexpr size_t kJpegChunkHead = kKestrixChunkHeaderSize + kKestrixJPEGTablesSize;
// The entropy writer's bound for one block, and what a row may leave
// behind it (the writer's 8-byte stores and the flush's words).
constexpr size_t kWorstBlockBytes = 208;
constexpr size_t kRowSlack = 16;

size_t WorstRowBytes(uint32_t width) { return size_t((width + 15) >> 4) * 4 * kWorstBlockBytes + kRowSlack; }

// The whole field's chunk at its worst.
size_t WorstFieldBytes(uint32_t width, uint32_t height)
{
    return kJpegChunkHead + size_t((height + 15) >> 4) * WorstRowBytes(width) + kRowSlack;
}

} // namespace

CKSXDEncoder::CKSXDEncoder(eVideoFormat compression) : m_compression(compression)
{
    m_psQTables.SetAlignment(64);
    m_psDQTables.SetAlignment(64);
    m_pTempVLCBuffer.SetAlignment(64);
}

CKSXDEncoder::~CKSXDEncoder() { Close(); }

namespace {

eQvStatus CheckEncoderSize(const qvSize& size, eVideoFormat compression)
{
    if (size.height % 2 != 0)
        return QV_ERROR_BAD_SIZE;
    if (size.width % (compression == QV_VIDEO_KSXT ? 4 : 2) != 0)
        return QV_ERROR_BAD_SIZE;
    return QV_STATUS_OK;
}

} // namespace

eQvStatus CKSXDEncoder::IsEncodingPossible(const QV_VIDEO_STREAM_INFO& stream) const
{
    const IMAGE_FORMAT native = stream.nativeFormat;
    if (const eQvStatus s = CheckEncoderSize(native.dimension, m_compression); s != QV_STATUS_OK)
        return s;
    const eChromaFormat chroma = stream.chromaFormat;
    const eStreamStructure structure = stream.streamStructure;
    const eVideoFormat compression = stream.compression;
    if ((chroma == QV_CHROMA_FORMAT_422 || chroma == QV_CHROMA_FORMAT_DEFAULT) &&
        (structure == QV_INTERLACED || structure == QV_STRUCTURE_DEFAULT) && compression == m_compression)
        return QV_STATUS_OK;
    return QV_ERROR_INVALID_FORMAT;
}

eQvStatus CKSXDEncoder::IsEncodingPossible(const IMAGE_FORMAT& source, const QV_VIDEO_STREAM_INFO* pStream) const
{
    if (const eQvStatus s = CheckEncoderSize(source.dimension, m_compression); s != QV_STATUS_OK)
        return s;
    if (const eQvStatus s = qvKsxdCheckEncoderFormat(source, m_compression == QV_VIDEO_KSXT); s != QV_STATUS_OK)
        return s;
    if (!pStream)
        return QV_STATUS_OK;
    if (const eQvStatus s = IsEncodingPossible(*pStream); s != QV_STATUS_OK)
        return s;
    const IMAGE_FORMAT native = pStream->nativeFormat;
    return qvKsxdSameSize(source.dimension, native.dimension) ? QV_STATUS_OK : QV_ERROR_BAD_SIZE;
}

eQvStatus CKSXDEncoder::GetStreamFormat(QV_VIDEO_STREAM_INFO& out, const IMAGE_FORMAT& source) const
{
    const eQvStatus s = IsEncodingPossible(source, nullptr);
    if (s != QV_STATUS_OK)
        return s;
    out = {};
    IMAGE_FORMAT native{};
    native.colorFormat = QV_FORMAT_UYVY;
    native.dimension = source.dimension;
    out.nativeFormat = native;
    out.streamStructure = QV_INTERLACED;
    out.chromaFormat = QV_CHROMA_FORMAT_422;
    out.compression = m_compression;
    return s;
}

void CKSXDEncoder::Close()
{
    for (auto& ctx : m_threadCtx)
        ctx.reset();
    m_encParams = {};
    m_lastPriority = 0;
    m_streamInfo = {};
}

void* CKSXDEncoder::KSXDEncodingThreadRoutine(void* pArg)
{
    qvRunCodecWorker(static_cast<context_t*>(pArg), [](context_t& ctx) { return ctx.Owner().EncodeSegment(1, 1); });
    return nullptr;
}

eQvStatus CKSXDEncoder::Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_ENCODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsEncodingPossible(stream); s != QV_STATUS_OK)
        return s;
    Close();
    // A half-made codec must not look initialised to Decode or Encode.
    auto fail = [this](eQvStatus s) {
        Close();
        return s;
    };
    if (pParameters)
        m_encParams = *pParameters;
    m_streamInfo = stream;
    const uint32_t threads =
        qvCodecThreadCount(qvCodecProcessors(m_encParams.numThreads), QV_KSX_MAX_THREADS, m_encParams.numThreads);
    m_encParams.numThreads = threads;
    int32_t priority = 0;
    const bool havePriority = qv_thread_get_current_priority(&priority) == QV_STATUS_OK;
    if (havePriority)
        m_lastPriority = priority;

    for (uint32_t t = 0; t < threads; ++t) {
        m_pImageReader[t].reset(new (std::nothrow) MJPEG::CImageReader);
        m_threadCtx[t].reset(new (std::nothrow) context_t(*this, t));
        if (!m_pImageReader[t] || !m_threadCtx[t])
            return fail(QV_ERROR_ALLOCATION);
        if (const eQvStatus s = m_threadCtx[t]->Initialize(kMCUSamples, t == 1 ? &KSXDEncodingThreadRoutine : nullptr);
            s != QV_STATUS_OK)
            return fail(s);
        if (t == 1 && havePriority)
            m_threadCtx[t]->Thread().SetPriority(m_lastPriority);
    }
    if (m_psQTables.Allocate(kTableValues) != QV_STATUS_OK || m_psDQTables.Allocate(kTableValues) != QV_STATUS_OK)
        return fail(QV_ERROR_ALLOCATION);
    return SetQuality(8000);
}

eQvStatus CKSXDEncoder::SetQuality(uint32_t quality)
{
    int16_t* multipliers = m_psQTables;
    int16_t* steps = m_psDQTables;
    if (!multipliers || !steps)
        return QV_ERROR_NOT_INITIALIZED;
    const uint32_t scale = qvKsxdQualityScale(quality);
    for (uint32_t t = 0; t < 2; ++t) {
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t step = qvKsxdQuantStep(JpegDefaultQuantTable[t][i], scale);
            if (i == 0)
                step = std::min(step, kKsxdMaxDCStep);
            steps[64 * t + i] = int16_t(step);
            multipliers[64 * t + i] = int16_t(2048 / step);
        }
    }
    return QV_STATUS_OK;
}

eQvStatus CKSXDEncoder::PrepareDestination(IMediaSample* pDestination)
{
    uint8_t* p = pDestination->GetBufferPointer();
    uint8_t* const end = p + pDestination->GetBufferSize();
    const qvAspectRatio aspect = m_streamInfo.aspectRatio;
    const bool writeAspect = aspect.width != aspect.height;
    if (!p || size_t(end - p) < 4 + (writeAspect ? kKestrixChunkHeaderSize + kKestrixAspectSize : 0))
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    qvKsxdWriteU32(p, QV_FOURCC_KSX1);
    p += 4;
    if (writeAspect) {
        qvKsxdWriteU32(p, KestrixAspectRatio);
        qvKsxdWriteU32(p + 4, kKestrixAspectSize);
        qvKsxdWriteU32(p + 8, aspect.width);
        qvKsxdWriteU32(p + 12, aspect.height);
        p += 16;
    }
    std::memset(m_dst, 0, sizeof m_dst);
    m_dst[0].pDst = p;
    m_dstEnd[0] = end;
    m_dstEnd[1] = nullptr;
    if (m_encParams.numThreads > 1) {
        const qvSize size = m_streamInfo.nativeFormat.dimension;
        // Never below the field's worst case, so that the temporary buffer
        // is not what makes a frame fail.
        const size_t bytes = std::max(size_t(size.width) * size.height * 4 + 4096, WorstFieldBytes(size.width, size.height));
        if (m_pTempVLCBuffer.Allocate(bytes) != QV_STATUS_OK)
            return QV_ERROR_ALLOCATION;
        m_dst[1].pDst = m_pTempVLCBuffer;
        m_dstEnd[1] = m_pTempVLCBuffer.get() + bytes;
    }
    return QV_STATUS_OK;
}

eQvStatus CKSXDEncoder::InitFieldEncoding(uint32_t field, uint32_t thread)
{
    QV_JPEG_FIELD_INFO& dst = m_dst[thread];
    uint8_t* p = dst.pDst;
    if (!p || size_t(m_dstEnd[thread] - p) < kJpegChunkHead)
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    dst.pDstBeginning = p;
    qvKsxdWriteU32(p, field == 0 ? KestrixJPEG : (KestrixJPEG | KestrixBottomField));
    qvKsxdWriteU32(p + 4, 0);
    uint8_t* tables = p + kKestrixChunkHeaderSize;
    const int16_t* steps = m_psDQTables;
    for (uint32_t t = 0; t < 2; ++t) {
        uint8_t* id = tables + 130 * t;
        qvKsxdWriteU16(id, uint16_t(t + 1));
        for (uint32_t i = 0; i < 64; ++i)
            qvKsxdWriteU16(id + 2 + 2 * qvKsxdZigZagOfIndex(i), uint16_t(steps[64 * t + i]));
    }
    dst.pDst = p + kJpegChunkHead;
    return QV_STATUS_OK;
}

eQvStatus CKSXDEncoder::EncodeSegment(uint32_t field, uint32_t thread)
{
    if (const eQvStatus s = InitFieldEncoding(field, thread); s != QV_STATUS_OK)
        return s;
    QV_JPEG_FIELD_INFO& dst = m_dst[thread];
    QV_ENCODE_VLC_CONTEXT ctx;
    qvInitVLCEncoding_KSXD(&ctx, reinterpret_cast<uint16_t*>(dst.pDst));
    int32_t dcLuma = 0, dcCb = 0, dcCr = 0;

    IImageReader& reader = *m_pImageReader[thread];
    if (reader.SetSource(m_srcImage, field, m_encParams.flags & 1) != QV_STATUS_OK)
        return QV_ERROR_EXCEPTION_OCCURED;

    const qvSize size = m_streamInfo.nativeFormat.dimension;
    const uint32_t mbWidth = (size.width + 15) >> 4;
    const uint32_t mbHeight = (size.height + 15) >> 4;
    const size_t rowRoom = WorstRowBytes(size.width);
    int16_t* mcu = m_threadCtx[thread]->MCU();
    const int16_t* table = m_psQTables;
    eQvStatus status = QV_STATUS_OK;
    try {
        reader.BeginImage();
        for (uint32_t y = 0; y < mbHeight && status == QV_STATUS_OK; ++y) {
            if (size_t(m_dstEnd[thread] - ctx.pbDestination) < rowRoom) {
                status = QV_STATUS_BUFFER_ISNT_ENOUGH;
                break;
            }
            reader.BeginMbRow(y);
            for (uint32_t x = 0; x < mbWidth; ++x) {
                uint32_t levels[4];
                reader.LoadMb(mcu);
                qvDo8x8DCTScale_16s(mcu, 4);
                qvQuantizeBlock11BitsAndDescale_16s(mcu, &levels[0], mcu, table);
                qvQuantizeBlock11BitsAndDescale_16s(mcu + 64, &levels[1], mcu + 64, table);
                qvQuantizeBlock11BitsAndDescale_16s(mcu + 128, &levels[2], mcu + 128, table + 64);
                qvQuantizeBlock11BitsAndDescale_16s(mcu + 192, &levels[3], mcu + 192, table + 64);
                qvEncodeVLCLumaBlock_KSXD_16s(&ctx, mcu, levels[0], &dcLuma);
                qvEncodeVLCLumaBlock_KSXD_16s(&ctx, mcu + 64, levels[1], &dcLuma);
                qvEncodeVLCChromaBlock_KSXD_16s(&ctx, mcu + 128, levels[2], &dcCb);
                qvEncodeVLCChromaBlock_KSXD_16s(&ctx, mcu + 192, levels[3], &dcCr);
            }
            reader.FinishMbRow();
        }
        if (status == QV_STATUS_OK) {
            reader.FinishImage();
            // The data ends on a 4-byte boundary of the frame, not of memory,
            // so that a frame never depends on where its buffer lies: the
            // flush pads by address, the pad word is set here by length.
            const uint8_t* const data = dst.pDst;
            uint8_t* const end = ctx.pbDestination + 2 * ((64 - ctx.numBits + 15) / 16);
            qvFlushVLCEncoding_KSXD(&ctx);
            dst.pDst = end;
            if ((end - data) % 4 != 0) {
                qvKsxdWriteU16(end, 0);
                dst.pDst += 2;
            }
            qvKsxdWriteU32(dst.pDstBeginning + 4, uint32_t(dst.pDst - dst.pDstBeginning - kKestrixChunkHeaderSize));
        }
    } catch (...) {
        status = QV_ERROR_EXCEPTION_OCCURED;
    }
    qvResetCpuState();
    return status;
}

eQvStatus CKSXDEncoder::Encode(IMediaSample* pDestination, IVideoSample* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (const eQvStatus s = IsEncodingPossible(pSource->GetImage().format, &m_streamInfo); s != QV_STATUS_OK)
        return s;
    m_streamInfo.aspectRatio = pSource->GetAspectRatio();
    if (const eQvStatus s = PrepareDestination(pDestination); s != QV_STATUS_OK)
        return s;
    m_srcImage = pSource->GetImage();

    if (m_encParams.numThreads > 1 && m_threadCtx[1]) {
        context_t& worker = *m_threadCtx[1];
        int32_t priority = 0;
        if (qv_thread_get_current_priority(&priority) == QV_STATUS_OK && priority != m_lastPriority) {
            worker.Thread().SetPriority(priority);
            m_lastPriority = priority;
        }
        worker.StartEvent().Set();
        const eQvStatus first = EncodeSegment(0, 0);
        worker.StopEvent().Wait();
        if (const eQvStatus s = qvFirstFailure(first, worker.GetThreadStatus()); s != QV_STATUS_OK)
            return s;
        const size_t bytes = size_t(m_dst[1].pDst - m_dst[1].pDstBeginning);
        if (size_t(m_dstEnd[0] - m_dst[0].pDst) < bytes)
            return QV_STATUS_BUFFER_ISNT_ENOUGH;
        std::memcpy(m_dst[0].pDst, m_dst[1].pDstBeginning, bytes);
        m_dst[0].pDst += bytes;
    } else {
        if (const eQvStatus s = EncodeSegment(0, 0); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = EncodeSegment(1, 0); s != QV_STATUS_OK)
            return s;
    }
    if (const eQvStatus s = pDestination->IncreaseDataSize(size_t(m_dst[0].pDst - pDestination->GetBufferPointer()));
        s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
