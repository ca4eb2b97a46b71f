// The KSXU decoder and encoder: field pictures converted to and from UYVY.
#include "qv_ksxd/CKSXUCodec.h"

#include <cstring>

#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_ksxd/qv_ksxd_frame.h"
#include "qv_vm/TCodecWorkers.h"
#include "qv_vm/qv_vm.h"
#include "qv_ksxd/cpp/qv_ksxd_codec_common.h"

namespace QuovantSoftware {

namespace {

constexpr uint32_t kFourccKSXU = qvFourcc("KSXU");

bool OddSize(const qvSize& s) { return s.width % 2 != 0 || s.height % 2 != 0; }

// Rows first, first + 2, ... (count of them) of a frame, as a picture.
eQvStatus FrameLines(IMAGE& view, const IMAGE& frame, uint32_t first, uint32_t count)
{
    view = frame;
    const qvRegion region{0, int32_t(first), int32_t(frame.format.dimension.width), int32_t(2 * count - 1)};
    if (const eQvStatus s = qvSetImageRegion(&view, region); s != QV_STATUS_OK)
        return s;
    for (auto& stride : view.planeStride)
        stride *= 2;
    view.format.dimension.height = count;
    return QV_STATUS_OK;
}

// Rows first ... first + count - 1 of a field picture.
IMAGE FieldRows(const IMAGE& field, uint32_t first, uint32_t count)
{
    IMAGE view = field;
    view.pvPlane[0] = static_cast<uint8_t*>(field.pvPlane[0]) + ptrdiff_t(first) * field.planeStride[0];
    view.format.dimension.height = count;
    return view;
}

IMAGE FieldPicture(const qvSize& frame)
{
    IMAGE field{};
    field.format.colorFormat = QV_FORMAT_UYVY;
    field.format.dimension = {frame.width, frame.height / 2};
    field.planeStride[0] = ptrdiff_t(2) * frame.width;
    return field;
}

// One field's lines of a frame against its field picture, either way:
// convert(frame lines, field rows) does the conversion.
template <class Convert>
eQvStatus ConvertField(const IMAGE& frame, const IMAGE& field, uint32_t fieldNum, bool changeOrder, Convert convert)
{
    const uint32_t H = frame.format.dimension.height;
    const uint32_t lines = H / 2;
    IMAGE view;
    if (!changeOrder || fieldNum == 0) {
        const uint32_t f0 = changeOrder ? 1 : fieldNum;
        if (const eQvStatus s = FrameLines(view, frame, f0, lines); s != QV_STATUS_OK)
            return s;
        return convert(view, field);
    }
    // The second field moves up a line: its last line goes to line 0.
    if (lines > 1) {
        if (const eQvStatus s = FrameLines(view, frame, 2, lines - 1); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = convert(view, FieldRows(field, 0, lines - 1)); s != QV_STATUS_OK)
            return s;
    }
    if (const eQvStatus s = FrameLines(view, frame, 0, 1); s != QV_STATUS_OK)
        return s;
    return convert(view, FieldRows(field, lines - 1, 1));
}

eQvStatus CheckDecoderFormat(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_BGR:
    case QV_FORMAT_BGRA:
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y16:
        return QV_STATUS_OK;
    default:
        return QV_ERROR_INVALID_FORMAT;
    }
}

eQvStatus CheckEncoderFormat(eColorFormat f)
{
    return f == QV_FORMAT_Y16A ? QV_STATUS_OK : CheckDecoderFormat(f);
}

} // namespace

// ---------------------------------------------------------------- decoder

CKSXUDecoder::~CKSXUDecoder()
{
    Close();
}

eQvStatus CKSXUDecoder::IsDecodingPossible(const QV_VIDEO_STREAM_INFO& stream, const IMAGE_FORMAT* pDestination) const
{
    const IMAGE_FORMAT native = stream.nativeFormat;
    if (OddSize(native.dimension))
        return QV_ERROR_BAD_SIZE;
    if (qvUpFourcc(stream.fourcc) != kFourccKSXU)
        return QV_ERROR_INVALID_FORMAT;
    if (!pDestination)
        return QV_STATUS_OK;
    if (!qvKsxdSameSize(pDestination->dimension, native.dimension))
        return QV_ERROR_BAD_SIZE;
    return CheckDecoderFormat(pDestination->colorFormat);
}

void CKSXUDecoder::Close()
{
    if (m_decParams.numThreads > 1)
        m_worker.Stop();
    m_decParams = {};
    m_worker.Reset();
    m_streamInfo = {};
}

void* CKSXUDecoder::KSXUDecodingThreadRoutine(void* pArg)
{
    auto* self = static_cast<CKSXUDecoder*>(pArg);
    return self->m_worker.Serve([self] { return qvRunCodecShare([self] { return self->DecodeSegment(1); }); });
}

eQvStatus CKSXUDecoder::Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_DECODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsDecodingPossible(stream, nullptr); s != QV_STATUS_OK)
        return s;
    Close();
    if (pParameters)
        m_decParams = *pParameters;
    m_streamInfo = stream;
    const uint32_t threads =
        qvCodecThreadCount(qvCodecProcessors(m_decParams.numThreads), QV_KSX_MAX_THREADS, m_decParams.numThreads);
    m_decParams.numThreads = 1;
    const qvSize size = m_streamInfo.nativeFormat.dimension;
    m_srcImage[0] = m_srcImage[1] = FieldPicture(size);
    m_requiredFieldSize = qvGetImageSize(&m_srcImage[0].format);
    if (threads > 1) {
        if (const eQvStatus s = m_worker.Start(&KSXUDecodingThreadRoutine, this); s != QV_STATUS_OK)
            return s;
        m_decParams.numThreads = 2;
    }
    return QV_STATUS_OK;
}

eQvStatus CKSXUDecoder::ParseSource(IMediaSample* pSource)
{
    const uint8_t* data = pSource->GetDataPointer();
    const size_t size = pSource->GetDataSize();
    const size_t F = m_requiredFieldSize;
    if (size < F || size < 4)
        return QV_ERROR_END_OF_STREAM;
    if (qvUpFourcc(qvKsxdReadU32(data)) != QV_FOURCC_KSX1)
        return QV_ERROR_FAILED;
    bool found[2] = {false, false};
    for (size_t pos = 4; size - pos > kKestrixChunkHeaderSize;) {
        const uint32_t tag = qvKsxdReadU32(data + pos);
        const size_t payloadSize = qvKsxdReadU32(data + pos + 4);
        if (payloadSize > size - pos - kKestrixChunkHeaderSize)
            break;
        if ((tag & KestrixTagMask) == KestrixYUVB && payloadSize >= F) {
            const uint32_t field = (tag & KestrixBottomField) ? 1 : 0;
            m_srcImage[field].pvPlane[0] = const_cast<uint8_t*>(data + pos + kKestrixChunkHeaderSize);
            found[field] = true;
        }
        pos += kKestrixChunkHeaderSize + payloadSize;
    }
    if (const eQvStatus s = pSource->MoveDataPointer(pSource->GetDataSize()); s != QV_STATUS_OK)
        return s;
    if (!found[0] && !found[1])
        return QV_ERROR_FAILED;
    if (!found[0])
        m_srcImage[0] = m_srcImage[1];
    else if (!found[1])
        m_srcImage[1] = m_srcImage[0];
    return QV_STATUS_OK;
}

eQvStatus CKSXUDecoder::DecodeSegment(uint32_t field)
{
    return ConvertField(m_dstImage, m_srcImage[field], field, m_decParams.flags & 1,
                        [](const IMAGE& frameLines, const IMAGE& fieldPicture) {
                            return qvConvertUYVYImage(&frameLines, &fieldPicture);
                        });
}

eQvStatus CKSXUDecoder::Decode(IVideoSample* pDestination, IMediaSample* pSource)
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
        m_worker.Run([this] { return qvRunCodecShare([this] { return DecodeSegment(0); }); }, first, second);
    } else {
        first = qvRunCodecShare([this] { return DecodeSegment(0); });
        second = qvRunCodecShare([this] { return DecodeSegment(1); });
    }
    if (const eQvStatus s = qvFirstFailure(first, second); s != QV_STATUS_OK)
        return s;
    if (const eQvStatus s = pDestination->IncreaseDataSize(pDestination->GetRemainBufferSize()); s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    pDestination->SetPictureStructure(QV_PIC_INTERLACED_TFF);
    return QV_STATUS_OK;
}

// ---------------------------------------------------------------- encoder

CKSXUEncoder::~CKSXUEncoder()
{
    Close();
}

eQvStatus CKSXUEncoder::IsEncodingPossible(const QV_VIDEO_STREAM_INFO& stream) const
{
    const IMAGE_FORMAT native = stream.nativeFormat;
    if (OddSize(native.dimension))
        return QV_ERROR_BAD_SIZE;
    const eChromaFormat chroma = stream.chromaFormat;
    const eStreamStructure structure = stream.streamStructure;
    const eVideoFormat compression = stream.compression;
    if ((chroma == QV_CHROMA_FORMAT_422 || chroma == QV_CHROMA_FORMAT_DEFAULT) && compression == QV_VIDEO_KSXU &&
        (structure == QV_INTERLACED || structure == QV_STRUCTURE_DEFAULT))
        return QV_STATUS_OK;
    return QV_ERROR_INVALID_FORMAT;
}

eQvStatus CKSXUEncoder::IsEncodingPossible(const IMAGE_FORMAT& source, const QV_VIDEO_STREAM_INFO* pStream) const
{
    if (OddSize(source.dimension))
        return QV_ERROR_BAD_SIZE;
    if (const eQvStatus s = CheckEncoderFormat(source.colorFormat); s != QV_STATUS_OK)
        return s;
    if (!pStream)
        return QV_STATUS_OK;
    if (const eQvStatus s = IsEncodingPossible(*pStream); s != QV_STATUS_OK)
        return s;
    const IMAGE_FORMAT native = pStream->nativeFormat;
    return qvKsxdSameSize(source.dimension, native.dimension) ? QV_STATUS_OK : QV_ERROR_BAD_SIZE;
}

eQvStatus CKSXUEncoder::GetStreamFormat(QV_VIDEO_STREAM_INFO& out, const IMAGE_FORMAT& source) const
{
    if (const eQvStatus s = IsEncodingPossible(source, nullptr); s != QV_STATUS_OK)
        return s;
    out = {};
    out.nativeFormat = source;
    out.streamStructure = QV_INTERLACED;
    out.chromaFormat = QV_CHROMA_FORMAT_422;
    out.compression = QV_VIDEO_KSXU;
    return QV_STATUS_OK;
}

void CKSXUEncoder::Close()
{
    if (m_encParams.numThreads > 1)
        m_worker.Stop();
    m_encParams = {};
    m_worker.Reset();
    m_streamInfo = {};
}

void* CKSXUEncoder::KSXUEncodingThreadRoutine(void* pArg)
{
    auto* self = static_cast<CKSXUEncoder*>(pArg);
    return self->m_worker.Serve([self] { return qvRunCodecShare([self] { return self->EncodeSegment(1); }); });
}

eQvStatus CKSXUEncoder::Initialize(const QV_VIDEO_STREAM_INFO& stream, const VIDEO_ENCODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsEncodingPossible(stream); s != QV_STATUS_OK)
        return s;
    Close();
    if (pParameters)
        m_encParams = *pParameters;
    m_streamInfo = stream;
    const uint32_t threads =
        qvCodecThreadCount(qvCodecProcessors(m_encParams.numThreads), QV_KSX_MAX_THREADS, m_encParams.numThreads);
    m_encParams.numThreads = 1;
    const qvSize size = m_streamInfo.nativeFormat.dimension;
    m_dstImage[0] = m_dstImage[1] = FieldPicture(size);
    m_requiredFieldSize = qvGetImageSize(&m_dstImage[0].format);
    if (threads > 1) {
        if (const eQvStatus s = m_worker.Start(&KSXUEncodingThreadRoutine, this); s != QV_STATUS_OK)
            return s;
        m_encParams.numThreads = 2;
    }
    return QV_STATUS_OK;
}

eQvStatus CKSXUEncoder::PrepareDestination(IMediaSample* pDestination)
{
    uint8_t* p = pDestination->GetDataPointer();
    const size_t F = m_requiredFieldSize;
    const size_t frame = 2 * F + 20;
    uint8_t* const bufferEnd = pDestination->GetBufferPointer() + pDestination->GetBufferSize();
    if (!p || p > bufferEnd || size_t(bufferEnd - p) < frame)
        return QV_ERROR_BAD_SIZE;
    qvKsxdWriteU32(p, QV_FOURCC_KSX1);
    qvKsxdWriteU32(p + 4, KestrixYUVB | KestrixTopField);
    qvKsxdWriteU32(p + 8, uint32_t(F));
    m_dstImage[0].pvPlane[0] = p + 12;
    qvKsxdWriteU32(p + 12 + F, KestrixYUVB | KestrixBottomField);
    qvKsxdWriteU32(p + 16 + F, uint32_t(F));
    m_dstImage[1].pvPlane[0] = p + 20 + F;
    return pDestination->IncreaseDataSize(frame);
}

eQvStatus CKSXUEncoder::EncodeSegment(uint32_t field)
{
    return ConvertField(m_srcImage, m_dstImage[field], field, m_encParams.flags & 1,
                        [](const IMAGE& frameLines, const IMAGE& fieldPicture) {
                            return qvConvertToUYVYImage(&fieldPicture, &frameLines);
                        });
}

eQvStatus CKSXUEncoder::Encode(IMediaSample* pDestination, IVideoSample* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (const eQvStatus s = IsEncodingPossible(pSource->GetImage().format, &m_streamInfo); s != QV_STATUS_OK)
        return s;
    if (const eQvStatus s = PrepareDestination(pDestination); s != QV_STATUS_OK)
        return s;
    m_srcImage = pSource->GetImage();
    eQvStatus first, second;
    if (m_encParams.numThreads > 1) {
        m_worker.Run([this] { return qvRunCodecShare([this] { return EncodeSegment(0); }); }, first, second);
    } else {
        first = qvRunCodecShare([this] { return EncodeSegment(0); });
        second = qvRunCodecShare([this] { return EncodeSegment(1); });
    }
    if (const eQvStatus s = qvFirstFailure(first, second); s != QV_STATUS_OK)
        return s;
    const ptrdiff_t stride = m_srcImage.planeStride[0];
    const size_t bytes = size_t(m_srcImage.format.dimension.height) * size_t(stride < 0 ? -stride : stride);
    if (!pSource->GetDataPointer())
        return QV_ERROR_NULL_POINTER;
    if (const eQvStatus s = pSource->MoveDataPointer(bytes); s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
