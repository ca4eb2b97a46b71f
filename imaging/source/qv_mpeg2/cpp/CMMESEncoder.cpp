// The MMES encoder: headers, quality, segments claimed by the threads and
// appended in order.
#include "qv_mpeg2/CMMESEncoder.h"

#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_block_constants.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_memory/qv_memory.h"
#include "qv_services/qv_intra_codecs.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace QuovantSoftware {

namespace {

constexpr char kUserData[] = "Created by Quovant.";
// The end code and the writer's last partial word after the segments.
constexpr size_t kEndReserve = 8;

constexpr std::array<MPEG2_SCALES, 42> make_scales()
{
    std::array<MPEG2_SCALES, 42> t{};
    uint32_t n = 0;
    for (uint8_t c = 1; c <= 16; ++c)
        t[n++] = {1, c, 0};
    for (uint8_t c = 13; c <= 31; ++c)
        t[n++] = {0, c, 0};
    for (uint8_t c = 25; c <= 31; ++c)
        t[n++] = {1, c, 0};
    return t;
}

constexpr std::array<uint32_t, 21> kQuantIndices = {17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7,
                                                   6,  5,  4,  3,  2,  1,  1,  0,  0, 0};

} // namespace

const MPEG2_SCALES EncQuantiserScales[42] = {
#define QV_S(t, c) {t, c, DecQuantiserScales[t][c]}
    QV_S(1, 1),  QV_S(1, 2),  QV_S(1, 3),  QV_S(1, 4),  QV_S(1, 5),  QV_S(1, 6),  QV_S(1, 7),
    QV_S(1, 8),  QV_S(1, 9),  QV_S(1, 10), QV_S(1, 11), QV_S(1, 12), QV_S(1, 13), QV_S(1, 14),
    QV_S(1, 15), QV_S(1, 16), QV_S(0, 13), QV_S(0, 14), QV_S(0, 15), QV_S(0, 16), QV_S(0, 17),
    QV_S(0, 18), QV_S(0, 19), QV_S(0, 20), QV_S(0, 21), QV_S(0, 22), QV_S(0, 23), QV_S(0, 24),
    QV_S(0, 25), QV_S(0, 26), QV_S(0, 27), QV_S(0, 28), QV_S(0, 29), QV_S(0, 30), QV_S(0, 31),
    QV_S(1, 25), QV_S(1, 26), QV_S(1, 27), QV_S(1, 28), QV_S(1, 29), QV_S(1, 30), QV_S(1, 31),
#undef QV_S
};
static_assert(make_scales()[16].q_scale_type == 0 && make_scales()[16].quantiser_scale_code == 13);

const uint32_t Mpeg2DefaultQuantTables[2][64] = {
    {8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
     34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
     35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83},
    {},
};

// Row 0: the base matrix of QVES. Row 1 is never read; it rises from 16 to
// 810 and is kept for the layout.
const uint32_t Mpeg2InitialQuantTables[2][64] = {
    {16, 16, 19, 23, 28, 34, 40, 48, 16, 17, 20, 24, 29, 35, 41, 49, 19, 20, 22, 26, 31, 36,
     43, 51, 23, 24, 26, 29, 34, 39, 46, 54, 28, 29, 31, 34, 38, 43, 50, 59, 34, 35, 36, 39,
     43, 49, 56, 65, 40, 41, 43, 46, 50, 56, 64, 73, 48, 49, 51, 54, 59, 65, 73, 83},
    {},
};

CMMESEncoder::CMMESEncoder() : m_psQuantisingMatrix(true), m_psInverseQuantisingMatrix(true)
{
    m_psQuantisingMatrix.SetAlignment(64);
    m_psInverseQuantisingMatrix.SetAlignment(64);
}

CMMESEncoder::~CMMESEncoder() { Close(); }

namespace {
bool bad_size(uint32_t w, uint32_t h) { return w == 0 || h == 0 || w > 4096 || (w & 1) || h > 2800 || (h & 1); }
} // namespace

eQvStatus CMMESEncoder::IsEncodingPossible(const IMAGE_FORMAT& source, const QV_VIDEO_STREAM_INFO* pDestination) const
{
    const uint32_t w = source.dimension.width, h = source.dimension.height;
    if (bad_size(w, h))
        return QV_ERROR_BAD_SIZE;
    switch (source.colorFormat) {
    case QV_FORMAT_BGR:
    case QV_FORMAT_BGRA:
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU: break;
    case QV_FORMAT_Y16:
        if (w % 16 != 0)
            return QV_ERROR_BAD_SIZE;
        break;
    default: return QV_ERROR_BAD_FORMAT;
    }
    if (pDestination == nullptr)
        return QV_STATUS_OK;
    if (const eQvStatus s = IsEncodingPossible(*pDestination); s != QV_STATUS_OK)
        return s;
    if (pDestination->nativeFormat.dimension.width != w || pDestination->nativeFormat.dimension.height != h)
        return QV_ERROR_BAD_SIZE;
    return QV_STATUS_OK;
}

eQvStatus CMMESEncoder::IsEncodingPossible(const QV_VIDEO_STREAM_INFO& d) const
{
    if (bad_size(d.nativeFormat.dimension.width, d.nativeFormat.dimension.height))
        return QV_ERROR_BAD_SIZE;
    if (d.compression != QV_VIDEO_MMES)
        return QV_ERROR_BAD_FORMAT;
    switch (d.chromaFormat) {
    case QV_CHROMA_FORMAT_DEFAULT: return QV_STATUS_OK;
    case QV_CHROMA_FORMAT_420:
        return d.streamStructure == QV_STRUCTURE_DEFAULT || d.streamStructure == QV_PROGRESSIVE ? QV_STATUS_OK
                                                                                                : QV_ERROR_BAD_FORMAT;
    case QV_CHROMA_FORMAT_422:
        return d.streamStructure == QV_STRUCTURE_DEFAULT || d.streamStructure == QV_INTERLACED_TFF
                   ? QV_STATUS_OK
                   : QV_ERROR_BAD_FORMAT;
    default: return QV_ERROR_BAD_FORMAT;
    }
}

eQvStatus CMMESEncoder::GetStreamFormat(QV_VIDEO_STREAM_INFO& out, const IMAGE_FORMAT& source) const
{
    if (const eQvStatus s = IsEncodingPossible(source, nullptr); s != QV_STATUS_OK)
        return s;
    out = {};
    out.nativeFormat.colorFormat = QV_FORMAT_UYVY;
    out.nativeFormat.dimension = source.dimension;
    out.streamStructure = QV_INTERLACED_TFF;
    out.chromaFormat = QV_CHROMA_FORMAT_422;
    out.compression = QV_VIDEO_MMES;
    return QV_STATUS_OK;
}

eQvStatus CMMESEncoder::SetBitRate(uint32_t) { return QV_ERROR_UNSUPPORTED; }

void CMMESEncoder::Close()
{
    m_threadCtx.Close();
    m_encParams = {};
    m_streamInfo = {};
    m_lastQuality = 0xFFFFFFFF;
    m_lastPriority = 0;
    m_frameTempRef = 0;
}

void CMMESEncoder::InitializeHeaders()
{
    const uint32_t w = m_streamInfo.nativeFormat.dimension.width, h = m_streamInfo.nativeFormat.dimension.height;
    const bool progressive = m_streamInfo.streamStructure == QV_PROGRESSIVE;
    const bool compatible = (m_encParams.flags & QV_VIDEO_ENCODE_COMPATIBLE) != 0;
    m_seqHeader = {};
    m_seqHeader.horizontal_size_value = static_cast<uint16_t>(w & 0xFFF);
    m_seqHeader.vertical_size_value = static_cast<uint16_t>(h & 0xFFF);
    m_seqHeader.aspect_ratio_information = GetAspectRatioCode(w, h);
    m_seqHeader.frame_rate_code = 3;
    m_seqHeader.bit_rate_value = 50000;
    m_seqHeader.vbv_buffer_size_value = 373;
    m_seqHeader.load_intra_quantiser_matrix = compatible ? 0 : 1;
    m_seqExtension = {};
    m_seqExtension.extension_start_code_identifier = MPEG2_SEQUENCE_EXTENSION_ID;
    m_seqExtension.profile_and_level_indication = progressive ? 0x44 : 0x85;
    m_seqExtension.progressive_sequence = progressive ? 1 : 0;
    m_seqExtension.chroma_format = static_cast<uint8_t>(
        m_streamInfo.chromaFormat == QV_CHROMA_FORMAT_420 ? QV_CHROMA_FORMAT_420 : QV_CHROMA_FORMAT_422);
    m_seqExtension.horizontal_size_extension = static_cast<uint8_t>((w >> 12) & 3);
    m_seqExtension.vertical_size_extension = static_cast<uint8_t>((h >> 12) & 3);
    m_picHeader = {};
    m_picHeader.temporal_reference = ++m_frameTempRef;
    m_picHeader.picture_coding_type = MPEG2_INTRA_CODED;
    m_picHeader.vbv_delay = 0x6C0D;
    m_picCodExtension = {};
    m_picCodExtension.extension_start_code_identifier = MPEG2_PICTURE_CODING_EXTENSION_ID;
    for (auto& row : m_picCodExtension.f_code)
        for (auto& f : row)
            f = 15;
    m_picCodExtension.intra_dc_precision = progressive ? Precision::DC_10_BITS : Precision::DC_11_BITS;
    m_picCodExtension.picture_structure = MPEG2_FRAME_PICTURE;
    m_picCodExtension.frame_pred_frame_dct = progressive ? 1 : 0;
    m_picCodExtension.q_scale_type = 1;
    m_picCodExtension.intra_vlc_format = 1;
    m_picCodExtension.progressive_frame = progressive ? 1 : 0;
    m_picCodExtension.chroma_420_type = m_picCodExtension.progressive_frame;
    m_slcHeader = {};
    m_slcHeader.quantiser_scale_code = 12;
    m_slcHeader.intra_slice_flag = 1;
    m_slcHeader.intra_slice = 1;
    m_numBlocksInMCU = m_seqExtension.chroma_format == QV_CHROMA_FORMAT_420 ? 6 : 8;
}

// --- header writers ------------------------------------------------------------

void CMMESEncoder::WriteSequenceHeader(CBitStreamWriter& w) const
{
    w.PutStartCode(MPEG2_SEQUENCE_HEADER_CODE);
    w.PutBits(m_seqHeader.horizontal_size_value, 12);
    w.PutBits(m_seqHeader.vertical_size_value, 12);
    w.PutBits(m_seqHeader.aspect_ratio_information, 4);
    w.PutBits(m_seqHeader.frame_rate_code, 4);
    w.PutBits(m_seqHeader.bit_rate_value, 18);
    w.PutBits(1, 1);
    w.PutBits(m_seqHeader.vbv_buffer_size_value, 10);
    w.PutBits(m_seqHeader.constrained_parameters_flag, 1);
    w.PutBits(m_seqHeader.load_intra_quantiser_matrix, 1);
    if (m_seqHeader.load_intra_quantiser_matrix)
        for (uint32_t i = 0; i < 64; ++i)
            w.PutBits(static_cast<uint16_t>(m_psInverseQuantisingMatrix[ReorderTables[0][i]]) & 0xFF, 8);
    w.PutBits(m_seqHeader.load_non_intra_quantiser_matrix, 1);
    w.AlignToByte();
}

void CMMESEncoder::WriteSequenceExtension(CBitStreamWriter& w) const
{
    w.PutStartCode(MPEG2_EXTENSION_START_CODE);
    w.PutBits(MPEG2_SEQUENCE_EXTENSION_ID, 4);
    w.PutBits(m_seqExtension.profile_and_level_indication, 8);
    w.PutBits(m_seqExtension.progressive_sequence, 1);
    w.PutBits(GetChromaCode(static_cast<eChromaFormat>(m_seqExtension.chroma_format)), 2);
    w.PutBits(m_seqExtension.horizontal_size_extension, 2);
    w.PutBits(m_seqExtension.vertical_size_extension, 2);
    w.PutBits(0, 12);
    w.PutBits(1, 1);
    w.PutBits(0, 8);
    w.PutBits(0, 1);
    w.PutBits(0, 2);
    w.PutBits(0, 5);
    w.AlignToByte();
}

void CMMESEncoder::WriteSequenceDisplayExtension(CBitStreamWriter& w) const
{
    const uint32_t width = m_streamInfo.nativeFormat.dimension.width;
    const uint32_t height = m_streamInfo.nativeFormat.dimension.height;
    w.PutStartCode(MPEG2_EXTENSION_START_CODE);
    w.PutBits(MPEG2_SEQUENCE_DISPLAY_EXTENSION_ID, 4);
    w.PutBits(GetVideoFormat(m_streamInfo.frameRate, m_streamInfo.frameRateScale, height), 3);
    w.PutBits(1, 1);
    w.PutBits(5, 8);
    w.PutBits(5, 8);
    w.PutBits(4, 8);
    w.PutBits(width & 0x3FFF, 14);
    w.PutBits(1, 1);
    w.PutBits(height & 0x3FFF, 14);
    w.AlignToByte();
}

void CMMESEncoder::WriteGroupOfPictureHeader(CBitStreamWriter& w) const
{
    w.PutStartCode(MPEG2_GROUP_START_CODE);
    w.PutBits(1u << 12, 25); // time_code: zero but its marker bit
    w.PutBits(1, 1);         // closed_gop
    w.PutBits(0, 1);         // broken_link
    w.AlignToByte();
}

void CMMESEncoder::WriteUserData(CBitStreamWriter& w) const
{
    w.PutStartCode(MPEG2_USER_DATA_START_CODE);
    for (char c : kUserData) // the terminating zero byte included
        w.PutBits(static_cast<uint8_t>(c), 8);
}

void CMMESEncoder::WritePictureHeader(CBitStreamWriter& w) const
{
    w.PutStartCode(MPEG2_PICTURE_START_CODE);
    w.PutBits(m_picHeader.temporal_reference & 0x3FF, 10);
    w.PutBits(m_picHeader.picture_coding_type, 3);
    w.PutBits(m_picHeader.vbv_delay, 16);
    w.PutBits(0, 1);
    w.AlignToByte();
}

void CMMESEncoder::WritePictureCodingExtension(CBitStreamWriter& w) const
{
    const auto& e = m_picCodExtension;
    w.PutStartCode(MPEG2_EXTENSION_START_CODE);
    w.PutBits(MPEG2_PICTURE_CODING_EXTENSION_ID, 4);
    for (const auto& row : e.f_code)
        for (uint8_t f : row)
            w.PutBits(f, 4);
    w.PutBits(e.intra_dc_precision, 2);
    w.PutBits(e.picture_structure, 2);
    w.PutBits(e.top_field_first, 1);
    w.PutBits(e.frame_pred_frame_dct, 1);
    w.PutBits(e.concealment_motion_vectors, 1);
    w.PutBits(e.q_scale_type, 1);
    w.PutBits(e.intra_vlc_format, 1);
    w.PutBits(e.alternate_scan, 1);
    w.PutBits(e.repeat_first_field, 1);
    w.PutBits(e.chroma_420_type, 1);
    w.PutBits(e.progressive_frame, 1);
    w.PutBits(e.composite_display_flag, 1);
    w.AlignToByte();
}

void CMMESEncoder::WriteExtensionData(CBitStreamWriter& w, uint32_t n) const
{
    if (n == 0)
        WriteSequenceDisplayExtension(w);
}

void CMMESEncoder::WriteExtensionAndUserData(CBitStreamWriter& w, uint32_t n) const
{
    if (n == 1)
        WriteUserData(w);
    else
        WriteExtensionData(w, n);
}

void CMMESEncoder::WriteSliceHeader(CBitStreamWriter& w, const MPEG2_SLICE_HEADER& h,
                                    const QV_VIDEO_STREAM_INFO& info) const
{
    w.PutStartCode(h.slice_vertical_position);
    if (info.nativeFormat.dimension.height > 2800)
        w.PutBits(h.slice_vertical_position_extension & 7, 3);
    w.PutBits(h.quantiser_scale_code & 31, 5);
    w.PutBits(h.intra_slice_flag & 1, 1);
    w.PutBits(h.intra_slice & 1, 1);
    w.PutBits(0, 7);
    w.PutBits(0, 1); // extra_bit_slice
}

// Headers as written, word stores and alignment included.
size_t CMMESEncoder::HeaderBytes() const
{
    return 63 + (m_seqHeader.load_intra_quantiser_matrix ? 64 : 0) + sizeof kUserData + 4 + 8;
}

eQvStatus CMMESEncoder::PrepareDestination(IMediaSample* pDestination)
{
    uint8_t* begin = pDestination->GetDataPointer();
    const size_t free = pDestination->GetRemainBufferSize();
    if (begin == nullptr)
        return QV_ERROR_NULL_POINTER;
    begin += pDestination->GetDataSize();
    if (free < HeaderBytes() + kEndReserve)
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    m_writer.Start(begin, begin + free - kEndReserve);
    WriteSequenceHeader(m_writer);
    WriteSequenceExtension(m_writer);
    WriteExtensionAndUserData(m_writer, 0);
    WriteGroupOfPictureHeader(m_writer);
    WriteExtensionAndUserData(m_writer, 1);
    WritePictureHeader(m_writer);
    WritePictureCodingExtension(m_writer);
    WriteExtensionAndUserData(m_writer, 2);
    return QV_STATUS_OK;
}

// --- quality -------------------------------------------------------------------

eQvStatus CMMESEncoder::SetQuality(uint32_t quality)
{
    if (!m_psQuantisingMatrix.get())
        return QV_ERROR_NOT_INITIALIZED;
    const uint32_t q = std::clamp<uint32_t>(quality, 1, 10000);
    int16_t* M = m_psQuantisingMatrix.get();
    const uint32_t precision = m_picCodExtension.intra_dc_precision;
    if (m_encParams.flags & QV_VIDEO_ENCODE_COMPATIBLE) {
        if (quality == m_lastQuality)
            return QV_STATUS_OK;
        m_lastQuality = quality;
        const MPEG2_SCALES row = EncQuantiserScales[kQuantIndices[q / 500]];
        m_picCodExtension.q_scale_type = row.q_scale_type;
        m_slcHeader.quantiser_scale_code = row.quantiser_scale_code;
        for (uint32_t i = 0; i < 64; ++i)
            M[i] = static_cast<int16_t>(32768 / (row.quantiser_scale * Mpeg2DefaultQuantTables[0][i]));
        M[0] = static_cast<int16_t>(2048 >> (3 - precision));
        return QV_STATUS_OK;
    }
    int16_t* W = m_psInverseQuantisingMatrix.get();
    if (!W)
        return QV_ERROR_NOT_INITIALIZED;
    if (quality == m_lastQuality)
        return QV_STATUS_OK;
    m_lastQuality = quality;
    m_picCodExtension.q_scale_type = 1;
    m_slcHeader.quantiser_scale_code = 12;
    const uint32_t s = q <= 4999 ? 10000000 / q - 400 : 3100 - (3 * q) / 10;
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t v = s * Mpeg2InitialQuantTables[0][i] + 5000;
        const uint32_t wi = v <= 9999 ? 1 : v > 2559999 ? 255 : v / 10000;
        M[i] = static_cast<int16_t>(32768 / (16 * wi));
        W[i] = static_cast<int16_t>(wi);
    }
    M[0] = static_cast<int16_t>(2048 >> (3 - precision));
    W[0] = 8;
    return QV_STATUS_OK;
}

// --- set-up and coding ------------------------------------------------------------

eQvStatus CMMESEncoder::Initialize(const QV_VIDEO_STREAM_INFO& destination, const VIDEO_ENCODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsEncodingPossible(destination); s != QV_STATUS_OK)
        return s;
    Close();
    if (pParameters)
        m_encParams = *pParameters;
    m_streamInfo = destination;
    InitializeHeaders();
    m_mbWidth = (destination.nativeFormat.dimension.width + 15) / 16;
    m_mbHeight = (destination.nativeFormat.dimension.height + 15) / 16;
    m_numSegments = (m_mbHeight + m_numSlicesPerSegment - 1) / m_numSlicesPerSegment;
    const uint32_t threads = std::min(
        qvMMESEncoderThreadCount(qvCodecProcessors(m_encParams.numThreads), m_encParams.numThreads, m_numSegments),
        QV_MMES_ENCODER_MAX_THREADS);
    m_psQuantisingMatrix.Delete();
    m_psInverseQuantisingMatrix.Delete();
    if (m_psQuantisingMatrix.Allocate(64) != QV_STATUS_OK || m_psInverseQuantisingMatrix.Allocate(64) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    try {
        m_imageReaders.resize(threads);
        for (auto& r : m_imageReaders)
            if (!r)
                r = std::make_unique<CMMESImageReader>();
        m_dstBuffers.resize(m_numSegments);
        const size_t bytes = size_t(destination.nativeFormat.dimension.width) * 48;
        for (uint32_t k = 1; k < m_numSegments; ++k)
            if (m_dstBuffers[k].size() < bytes)
                m_dstBuffers[k].resize(bytes);
    } catch (const std::bad_alloc&) {
        return QV_ERROR_ALLOCATION;
    }
    if (const eQvStatus s = m_threadCtx.Initialize(*this, threads, 576, MMESEncodingThreadRoutine); s != QV_STATUS_OK)
        return s;
    m_lastPriority = m_threadCtx.LastPriority();
    return SetQuality(8000);
}

CMMESEncoder::SEGMENT CMMESEncoder::GetSegmentToEncode()
{
    const uint32_t idx = m_segIdxToEncode.fetch_add(1, std::memory_order_relaxed);
    return {idx, idx * m_numSlicesPerSegment, m_numSlicesPerSegment, 0};
}

eQvStatus CMMESEncoder::IsThereEnoughEmptySpace(CBitStreamWriter& writer, uint32_t segment)
{
    const size_t need = size_t(m_numBlocksInMCU) * MPEG2_MIN_BYTES_PER_BLOCK;
    const size_t free = writer.Current() < writer.End() ? static_cast<size_t>(writer.End() - writer.Current()) : 0;
    if (free >= need)
        return QV_STATUS_OK;
    if (segment == 0)
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    std::vector<uint8_t>& buf = m_dstBuffers[segment];
    try {
        buf.resize(((buf.size() * 2 + need) + 7) & ~size_t(7));
    } catch (const std::bad_alloc&) {
        return QV_ERROR_ALLOCATION;
    }
    writer.Rebase(buf.data(), buf.data() + buf.size());
    return QV_STATUS_OK;
}

eQvStatus CMMESEncoder::EncodeMb(CBitStreamWriter& w, int32_t* predictors, const MPEG2_MACROBLOCK_HEADER& header,
                                 const int16_t* psBlocks, const uint32_t* pNumLevels) const
{
    w.PutBits(1, 1); // macroblock_address_increment 1
    w.PutBits(1, 1); // macroblock_type: intra
    if (m_picCodExtension.picture_structure == MPEG2_FRAME_PICTURE && m_picCodExtension.frame_pred_frame_dct == 0)
        w.PutBits(1 - header.dct_type, 1);
    const uint8_t* scan = ReorderTables[m_picCodExtension.alternate_scan & 1];
    QV_ENCODE_VLC_CONTEXT* ctx = &w.m_vlcCtx;
    for (uint32_t b = 0; b < m_numBlocksInMCU; ++b) {
        const int16_t* block = psBlocks + 64 * b;
        if (b < 4)
            qvEncodeVLCLumaDCValue_MPEG2_16s(ctx, &predictors[0], block);
        else
            qvEncodeVLCChromaDCValue_MPEG2_16s(ctx, &predictors[1 + (b & 1)], block);
        qvEncodeVLCBlockACValuesTable1_MPEG2_16s(ctx, block, pNumLevels[b], scan);
    }
    return QV_STATUS_OK;
}

void CMMESEncoder::CompleteSegmentEncoding(const SEGMENT& segment)
{
    std::unique_lock<std::mutex> lock(m_guard);
    m_completeSegments[segment.idx] = segment.size;
    if (segment.idx != m_segIdxToWrite)
        return;
    uint32_t k = std::max<uint32_t>(segment.idx, 1);
    while (k < m_numSegments && m_completeSegments[k] != 0 && m_appendStatus == QV_STATUS_OK) {
        const size_t n = m_completeSegments[k];
        lock.unlock();
        const size_t free = m_writer.Current() < m_writer.End()
                                ? static_cast<size_t>(m_writer.End() - m_writer.Current())
                                : 0;
        bool cut = n > free;
        if (!cut) {
            qvCopyMemoryNonTemporal(m_writer.Current(), m_dstBuffers[k].data(), n);
            m_writer.m_vlcCtx.pbDestination += n;
        }
        lock.lock();
        if (cut)
            m_appendStatus = QV_STATUS_BUFFER_ISNT_ENOUGH; // never cut a segment: the sample fails whole
        ++k;
    }
    m_segIdxToWrite = k;
}

eQvStatus CMMESEncoder::EncodeSegment(uint32_t t)
{
    eChromaFormat chroma = m_streamInfo.chromaFormat;
    if (chroma == QV_CHROMA_FORMAT_DEFAULT)
        chroma = QV_CHROMA_FORMAT_422;
    if (chroma != QV_CHROMA_FORMAT_420 && chroma != QV_CHROMA_FORMAT_422)
        return QV_ERROR_BAD_FORMAT;
    CMMESImageReader& reader = *m_imageReaders[t];
    reader.m_chromaFormat = chroma;
    if (const eQvStatus s = reader.SetSource(m_srcImage, 0, m_encParams.flags); s != QV_STATUS_OK)
        return s;
    int16_t* blocks = m_threadCtx.Worker(t)->MCU();
    const int32_t dcReset = 1 << (7 + m_picCodExtension.intra_dc_precision);
    for (;;) {
        SEGMENT seg = GetSegmentToEncode();
        if (seg.idx >= m_numSegments)
            return QV_STATUS_OK;
        CBitStreamWriter local;
        CBitStreamWriter& w = seg.idx == 0 ? m_writer : local;
        if (seg.idx != 0) {
            std::vector<uint8_t>& buf = m_dstBuffers[seg.idx];
            local.Start(buf.data(), buf.data() + buf.size());
        }
        const uint32_t last = std::min(m_mbHeight, seg.startSliceIdx + seg.numSlices);
        for (uint32_t r = seg.startSliceIdx; r < last; ++r) {
            MPEG2_SLICE_HEADER slice = m_slcHeader;
            slice.slice_vertical_position = static_cast<uint8_t>(r + 1);
            int32_t predictors[3] = {dcReset, dcReset, dcReset};
            if (const eQvStatus s = IsThereEnoughEmptySpace(w, seg.idx); s != QV_STATUS_OK)
                return s;
            WriteSliceHeader(w, slice, m_streamInfo);
            reader.BeginMbRow(r);
            for (uint32_t c = 0; c < m_mbWidth; ++c) {
                if (const eQvStatus s = IsThereEnoughEmptySpace(w, seg.idx); s != QV_STATUS_OK)
                    return s;
                const MPEG2_MACROBLOCK_HEADER mb{1, 0};
                reader.LoadMb(blocks);
                qvDo8x8DCTScale_16s(blocks, m_numBlocksInMCU);
                uint32_t numLevels[MPEG2_MB_NUM_BLOCKS];
                const QV_QUANTIZE_PARAMETERS qp{blocks, blocks, m_psQuantisingMatrix.get(), numLevels, 0,
                                                m_numBlocksInMCU};
                qvQuantizeBlocks11BitsAndDescale_16s(&qp);
                EncodeMb(w, predictors, mb, blocks, numLevels);
            }
            w.AlignToByte();
            reader.FinishMbRow();
        }
        w.Flush();
        seg.size = static_cast<uint32_t>(w.Current() - w.Beginning());
        CompleteSegmentEncoding(seg);
    }
}

void* CMMESEncoder::MMESEncodingThreadRoutine(void* pContext)
{
    qvRunCodecWorker(static_cast<workers_t::context_t*>(pContext),
                     [](workers_t::context_t& ctx) { return ctx.Owner().EncodeSegment(ctx.Idx()); });
    return nullptr;
}

eQvStatus CMMESEncoder::Encode(IMediaSample* pDestination, IVideoSample* pSource)
{
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (m_threadCtx.Threads() == 0)
        return QV_ERROR_NOT_INITIALIZED;
    const IMAGE& image = pSource->GetImage();
    if (const eQvStatus s = IsEncodingPossible(image.format, &m_streamInfo); s != QV_STATUS_OK)
        return s;
    if (image.pvPlane[0] == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (const eQvStatus s = PrepareDestination(pDestination); s != QV_STATUS_OK)
        return s;
    m_srcImage = image;
    m_segIdxToEncode.exchange(0);
    m_segIdxToWrite = 0;
    m_appendStatus = QV_STATUS_OK;
    try {
        m_completeSegments.assign(m_numSegments, 0);
    } catch (const std::bad_alloc&) {
        return QV_ERROR_ALLOCATION;
    }
    eQvStatus status = m_threadCtx.Run(m_threadCtx.Threads(), [this](workers_t::context_t&) { return EncodeSegment(0); });
    m_lastPriority = m_threadCtx.LastPriority();
    status = qvFirstFailure(status, m_appendStatus);
    if (status == QV_STATUS_OK && m_segIdxToWrite < m_numSegments)
        status = QV_STATUS_BUFFER_ISNT_ENOUGH;
    if (status != QV_STATUS_OK)
        return status;
    // The room kept back at the start takes the end code.
    m_writer.m_pDestinationEnd += kEndReserve;
    m_writer.PutStartCode(MPEG2_SEQUENCE_END_CODE);
    m_writer.Flush();
    const size_t written = static_cast<size_t>(m_writer.Current() - m_writer.Beginning());
    if (const eQvStatus s = pDestination->IncreaseDataSize(written); s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware

QuovantSoftware::IBasicInterface* qvCreateMMESEncoder()
{
    return new (std::nothrow) QuovantSoftware::CMMESEncoder();
}
