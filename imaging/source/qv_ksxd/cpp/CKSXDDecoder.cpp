// The KSXD decoder: both fields of a frame, the second on a worker when two
// threads run.
#include "qv_ksxd/CKSXDCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_vm/TCodecWorkers.h"
#include "qv_vm/qv_vm.h"
#include "qv_ksxd/cpp/qv_ksxd_codec_common.h"

namespace QuovantSoftware {

namespace {

constexpr size_t kMCUSamples = 256;
constexpr size_t kTableValues = 128;

} // namespace

CKSXDDecoder::CKSXDDecoder()
{
    for (auto& m : m_psMCU)
        m.SetAlignment(64);
    for (auto& t : m_psQTables)
        t.SetAlignment(64);
}

CKSXDDecoder::~CKSXDDecoder()
{
    Close();
}

eQvStatus CKSXDDecoder::IsDecodingPossible(const QV_VIDEO_STREAM_INFO& stream, const IMAGE_FORMAT* pDestination) const
{
    const IMAGE_FORMAT native = stream.nativeFormat;
    if (native.dimension.width % 2 != 0 || native.dimension.height % 2 != 0)
        return QV_ERROR_BAD_SIZE;
    const eVideoFormat compression = stream.compression;
    if (compression != QV_VIDEO_KSXD && compression != QV_VIDEO_KSXT)
        return QV_ERROR_INVALID_FORMAT;
    if (!pDestination)
        return QV_STATUS_OK;
    if (!qvKsxdSameSize(pDestination->dimension, native.dimension))
        return QV_ERROR_BAD_SIZE;
    return qvKsxdCheckDecoderFormat(*pDestination, compression == QV_VIDEO_KSXT);
}

void CKSXDDecoder::Close()
{
    if (m_decParams.numThreads > 1)
        m_worker.Stop();
    m_decParams = {};
    m_worker.Reset();
    m_streamInfo = {};
}

eQvStatus CKSXDDecoder::Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_DECODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsDecodingPossible(stream, nullptr); s != QV_STATUS_OK)
        return s;
    Close();
    // A half-made codec must not look initialised to Decode or Encode.
    auto fail = [this](eQvStatus s) {
        Close();
        return s;
    };
    if (pParameters)
        m_decParams = *pParameters;
    m_streamInfo = stream;
    m_streamInfo.aspectRatio = {1, 1};

    auto prepareThread = [this](uint32_t t) -> eQvStatus {
        if (m_psMCU[t].Allocate(kMCUSamples) != QV_STATUS_OK || m_psQTables[t].Allocate(kTableValues) != QV_STATUS_OK)
            return QV_ERROR_ALLOCATION;
        m_pImageWriter[t].reset(new (std::nothrow) TMJPEGImageWriter<0>);
        return m_pImageWriter[t] ? QV_STATUS_OK : QV_ERROR_ALLOCATION;
    };
    if (const eQvStatus s = prepareThread(0); s != QV_STATUS_OK)
        return fail(s);

    const uint32_t threads =
        qvCodecThreadCount(qvCodecProcessors(m_decParams.numThreads), QV_KSX_MAX_THREADS, m_decParams.numThreads);
    m_decParams.numThreads = 1;
    if (threads > 1) {
        if (const eQvStatus s = m_worker.Start(&KSXDDecodingThreadRoutine, this); s != QV_STATUS_OK)
            return fail(s);
        // From here Close must stop the worker.
        m_decParams.numThreads = 2;
        if (const eQvStatus s = prepareThread(1); s != QV_STATUS_OK)
            return fail(s);
    }
    return QV_STATUS_OK;
}

void* CKSXDDecoder::KSXDDecodingThreadRoutine(void* pArg)
{
    auto* self = static_cast<CKSXDDecoder*>(pArg);
    return self->m_worker.Serve([self] { return self->DecodeSegment(1, 1); });
}

eQvStatus CKSXDDecoder::ParseSource(IMediaSample* pSource)
{
    const KSXD_PARSE_RESULT r = qvParseKSXDFrame(pSource->GetDataPointer(), pSource->GetDataSize(), m_src);
    if (r.aspectFound)
        m_streamInfo.aspectRatio = r.aspect;
    if (r.consume) {
        if (const eQvStatus s = pSource->MoveDataPointer(pSource->GetDataSize()); s != QV_STATUS_OK)
            return s;
    }
    return r.status;
}

void CKSXDDecoder::PrepareQTables(uint32_t field, uint32_t thread)
{
    int16_t luma[64], chroma[64];
    std::memcpy(luma, m_src[field].psLumaQTable, sizeof luma);
    std::memcpy(chroma, m_src[field].psChromaQTable, sizeof chroma);
    int16_t* table = m_psQTables[thread];
    for (uint32_t i = 0; i < 64; ++i) {
        table[i] = luma[qvKsxdZigZagOfIndex(i)];
        table[64 + i] = chroma[qvKsxdZigZagOfIndex(i)];
    }
}

eQvStatus CKSXDDecoder::DecodeSegment(uint32_t field, uint32_t thread)
{
    const QV_JPEG_FIELD_INFO& src = m_src[field];
    QV_DECODE_VLC_CONTEXT ctx;
    qvInitVLCDecoding_KSXD(&ctx, reinterpret_cast<const uint16_t*>(src.pSrc), size_t(src.pSrcEnd - src.pSrc) / 2);
    int32_t dcLuma = 0, dcCb = 0, dcCr = 0;
    PrepareQTables(field, thread);

    TMJPEGImageWriter<0>& writer = *m_pImageWriter[thread];
    if (const eQvStatus s = writer.SetDestination(m_dstImage, field, m_decParams.flags & 1); s != QV_STATUS_OK)
        return s;

    const uint32_t mbWidth = (m_streamInfo.nativeFormat.dimension.width + 15) >> 4;
    const uint32_t mbHeight = (m_streamInfo.nativeFormat.dimension.height + 15) >> 4;
    int16_t* mcu = m_psMCU[thread];
    const int16_t* table = m_psQTables[thread];
    try {
        writer.BeginImage();
        for (uint32_t y = 0; y < mbHeight; ++y) {
            writer.BeginMbRow(y);
            for (uint32_t x = 0; x < mbWidth; ++x) {
                uint32_t levels[4];
                std::memset(mcu, 0, kMCUSamples * sizeof(int16_t));
                qvDecodeVLCLumaBlock_KSXD_16s(mcu, &levels[0], &dcLuma, &ctx);
                qvDecodeVLCLumaBlock_KSXD_16s(mcu + 64, &levels[1], &dcLuma, &ctx);
                qvDecodeVLCChromaBlock_KSXD_16s(mcu + 128, &levels[2], &dcCb, &ctx);
                qvDecodeVLCChromaBlock_KSXD_16s(mcu + 192, &levels[3], &dcCr, &ctx);
                const QV_INVERSE_QUANTIZING_PARAMETERS lumaIq{mcu, table, &levels[0], 2};
                const QV_INVERSE_QUANTIZING_PARAMETERS chromaIq{mcu + 128, table + 64, &levels[2], 2};
                qvInverseQuantizeBlocks_16s(&lumaIq);
                qvInverseQuantizeBlocks_16s(&chromaIq);
                const QV_IDCT_MCU idct{mcu, levels, 4, 0};
                qvDo8x8IDCT_16s(&idct);
                writer.SaveMb(mcu);
                writer.AdvanceMb();
            }
            writer.FinishMbRow();
        }
        writer.FinishImage();
    } catch (...) {
        // A field cut short by an exception keeps what was stored.
    }
    qvResetCpuState();
    return QV_STATUS_OK;
}

eQvStatus CKSXDDecoder::Decode(IVideoSample* pDestination, IMediaSample* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (const eQvStatus s = IsDecodingPossible(m_streamInfo, &pDestination->GetImage().format); s != QV_STATUS_OK)
        return s;
    if (const eQvStatus s = ParseSource(pSource); s != QV_STATUS_OK)
        return s;
    m_dstImage = pDestination->GetImage();

    eQvStatus first, second;
    if (m_decParams.numThreads > 1) {
        m_worker.Run([this] { return DecodeSegment(0, 0); }, first, second);
    } else {
        first = DecodeSegment(0, 0);
        second = DecodeSegment(1, 0);
    }
    if (const eQvStatus s = qvFirstFailure(first, second); s != QV_STATUS_OK)
        return s;

    if (const eQvStatus s = pDestination->IncreaseDataSize(pDestination->GetRemainBufferSize()); s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    pDestination->SetPictureStructure(QV_PIC_INTERLACED_TFF);
    pDestination->SetAspectRatio(m_streamInfo.aspectRatio);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
