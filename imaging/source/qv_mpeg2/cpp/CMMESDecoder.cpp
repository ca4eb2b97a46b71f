// The MMES decoder: headers, byte ranges per thread, slices and macroblocks.
#include "qv_mpeg2/CMMESDecoder.h"

#include "qv_basic/qv_basic_find_start_code.h"
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_memory/qv_memory.h"
#include "qv_services/qv_intra_codecs.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace QuovantSoftware {

namespace {

// Zero bytes after the copied sample: more than one corrupt macroblock can
// consume (8 blocks of at most 1556 bits), so a slice that runs past its
// end is noticed before its reader meets the copy's end.
constexpr size_t kSamplePadding = 2048;

constexpr qvAspectRatio kAspectRatios[5] = {{0, 0}, {1, 1}, {4, 3}, {16, 9}, {221, 100}};

// The next start code at or after p within [p, end): its position, or end.
const uint8_t* next_start_code(const uint8_t* p, const uint8_t* end)
{
    size_t size = static_cast<size_t>(end - p);
    if (size == 0 || qvFindStartCode(&p, &size) != QV_STATUS_OK)
        return end;
    return p;
}

// Bits read from the reader's start, exact while it is inside the copy.
int64_t bits_read(const CBitStreamReader& r, const uint8_t* start)
{
    return (r.m_vlcCtx.pbSource - start) * int64_t{8} - int64_t{r.m_vlcCtx.numBits};
}

} // namespace

CMMESDecoder::CMMESDecoder() : m_psPrivateQuantisingMatrix(true) { m_psPrivateQuantisingMatrix.SetAlignment(64); }

CMMESDecoder::~CMMESDecoder() { Close(); }

eQvStatus CMMESDecoder::IsDecodingPossible(const QV_VIDEO_STREAM_INFO& source, const IMAGE_FORMAT* pDestination) const
{
    const uint32_t w = source.nativeFormat.dimension.width, h = source.nativeFormat.dimension.height;
    if (w > 4096 || (w & 1) || h > 2800 || (h & 1))
        return QV_ERROR_BAD_SIZE;
    if (source.compression != QV_VIDEO_MMES)
        return QV_ERROR_BAD_FORMAT;
    if (pDestination == nullptr)
        return QV_STATUS_OK;
    if (pDestination->dimension.width != w || pDestination->dimension.height != h)
        return QV_ERROR_BAD_SIZE;
    switch (pDestination->colorFormat) {
    case QV_FORMAT_BGR:
    case QV_FORMAT_BGRA:
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU: return QV_STATUS_OK;
    case QV_FORMAT_Y16: return w % 16 == 0 ? QV_STATUS_OK : QV_ERROR_BAD_SIZE;
    default: return QV_ERROR_BAD_FORMAT;
    }
}

void CMMESDecoder::Close()
{
    m_threadCtx.Close();
    m_decParams = {};
    m_lastPriority = 0;
    m_streamInfo = {};
}

eQvStatus CMMESDecoder::Initialize(const QV_VIDEO_STREAM_INFO& source, const VIDEO_DECODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsDecodingPossible(source, nullptr); s != QV_STATUS_OK)
        return s;
    Close();
    if (pParameters) {
        m_decParams.numThreads = pParameters->numThreads;
        m_decParams.threadAffinityMask = pParameters->threadAffinityMask;
        m_decParams.flags = pParameters->flags;
    }
    m_streamInfo = source;
    const uint32_t threads = qvCodecThreadCount(qvCodecProcessors(m_decParams.numThreads), QV_MMES_DECODER_MAX_THREADS,
                                                m_decParams.numThreads);
    m_decParams.numThreads = threads;
    if (m_psPrivateQuantisingMatrix.Allocate(64) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    try {
        m_imageWriters.resize(threads);
        for (auto& w : m_imageWriters)
            if (!w)
                w = std::make_unique<CMMESImageWriter>();
        m_pbSrc.assign(threads, nullptr);
        m_srcSize.assign(threads, 0);
    } catch (const std::bad_alloc&) {
        return QV_ERROR_ALLOCATION;
    }
    if (const eQvStatus s = m_threadCtx.Initialize(*this, threads, kScratchCoefficients, MMESDecodingThreadRoutine);
        s != QV_STATUS_OK)
        return s;
    m_lastPriority = m_threadCtx.LastPriority();
    return QV_STATUS_OK;
}

eQvStatus CMMESDecoder::DecodeHeaders(const uint8_t*& p, size_t& size)
{
    const uint8_t* const end = p + size;
    auto find = [&]() { return qvFindStartCode(&p, &size); };
    if (const eQvStatus s = find(); s != QV_STATUS_OK)
        return s;
    if (size < 4 || p[3] != MPEG2_SEQUENCE_HEADER_CODE)
        return QV_ERROR_BAD_STREAM;
    if (const eQvStatus s =
            sequence_header(m_seqHeader, m_psPrivateQuantisingMatrix, nullptr, ReorderTables[0], p, size);
        s != QV_STATUS_OK)
        return s;
    // Every row of the matrix preparation multiplies entry 0 the same way
    // only when it holds 8; the DC multiplier never comes from it.
    m_psPrivateQuantisingMatrix[0] = 8;
    if (const eQvStatus s = find(); s != QV_STATUS_OK)
        return s;
    if (size < 4 || p[3] != MPEG2_EXTENSION_START_CODE)
        return QV_ERROR_BAD_FORMAT;
    if (const eQvStatus s = sequence_extension(m_seqExtension, p, size); s != QV_STATUS_OK)
        return s;
    // Up to the picture: a quant_matrix_extension would replace the matrices
    // this decoder does not load, so such a stream is refused.
    for (;;) {
        if (const eQvStatus s = find(); s != QV_STATUS_OK)
            return s;
        if (size < 4)
            return QV_STATUS_DATA_ISNT_ENOUGH;
        if (p[3] == MPEG2_PICTURE_START_CODE)
            break;
        if (p[3] == MPEG2_EXTENSION_START_CODE && size >= 5 && (p[4] >> 4) == MPEG2_QUANT_MATRIX_EXTENSION_ID)
            return QV_ERROR_UNSUPPORTED;
        p += 4;
        size -= 4;
    }
    if (const eQvStatus s = picture_header(m_picHeader, p, size); s != QV_STATUS_OK)
        return s;
    if (const eQvStatus s = find(); s != QV_STATUS_OK)
        return s;
    if (size < 4 || p[3] != MPEG2_EXTENSION_START_CODE)
        return QV_ERROR_BAD_STREAM;
    if (const eQvStatus s = picture_coding_extension(m_picCodExtension, p, size); s != QV_STATUS_OK)
        return s;
    if (m_picCodExtension.picture_structure != MPEG2_FRAME_PICTURE)
        return QV_ERROR_UNSUPPORTED;
    for (;;) {
        if (const eQvStatus s = find(); s != QV_STATUS_OK)
            return s;
        if (size < 4)
            return QV_STATUS_DATA_ISNT_ENOUGH;
        if (p[3] >= MPEG2_SLICE_START_CODE_01 && p[3] <= MPEG2_SLICE_START_CODE_af)
            break;
        if (p[3] == MPEG2_EXTENSION_START_CODE && size >= 5 && (p[4] >> 4) == MPEG2_QUANT_MATRIX_EXTENSION_ID)
            return QV_ERROR_UNSUPPORTED;
        p += 4;
        size -= 4;
    }
    (void)end;
    return QV_STATUS_OK;
}

eQvStatus CMMESDecoder::ParseSource(IMediaSample* pSource)
{
    const uint8_t* data = pSource->GetDataPointer();
    const size_t dataSize = data ? pSource->GetDataSize() : 0;
    try {
        m_sample.resize(dataSize + kSamplePadding);
    } catch (const std::bad_alloc&) {
        return QV_ERROR_ALLOCATION;
    }
    if (dataSize)
        std::memcpy(m_sample.data(), data, dataSize);
    std::memset(m_sample.data() + dataSize, 0, kSamplePadding);
    const uint8_t* p = m_sample.data();
    size_t size = dataSize;
    if (const eQvStatus s = DecodeHeaders(p, size); s != QV_STATUS_OK)
        return s;
    const uint32_t width = m_seqExtension.horizontal_size_extension * 4096u + m_seqHeader.horizontal_size_value;
    const uint32_t height = m_seqExtension.vertical_size_extension * 4096u + m_seqHeader.vertical_size_value;
    if (width != m_dstImage.format.dimension.width || height != m_dstImage.format.dimension.height)
        return QV_ERROR_BAD_STREAM;
    m_mbWidth = (width + 15) / 16;
    m_mbHeight = (height + 15) / 16;
    m_numBlocksInMCU = m_seqExtension.chroma_format == QV_CHROMA_FORMAT_420 ? 6 : 8;
    // Frame pictures of interlaced sequences count their rows in field
    // pairs: a row below the picture may be coded, the writer clips it.
    m_slicesRows = m_seqExtension.progressive_sequence ? m_mbHeight : 2 * ((height + 31) / 32);
    if (m_rowClaimsSize < m_slicesRows) {
        m_rowClaims.reset(new (std::nothrow) std::atomic<uint8_t>[m_slicesRows]);
        if (!m_rowClaims) {
            m_rowClaimsSize = 0;
            return QV_ERROR_ALLOCATION;
        }
        m_rowClaimsSize = m_slicesRows;
    }
    for (uint32_t r = 0; r < m_slicesRows; ++r)
        m_rowClaims[r].store(0, std::memory_order_relaxed);

    const uint32_t T = m_activeThreads;
    const uint8_t* const end = p + size;
    const uint8_t* start = p;
    for (uint32_t i = 0; i < T; ++i) {
        const uint8_t* b = i == 0 ? start : next_start_code(start + size_t(uint64_t{i} * size / T), end);
        m_pbSrc[i] = b;
    }
    for (uint32_t i = 0; i < T; ++i) {
        const uint8_t* e = i + 1 < T ? m_pbSrc[i + 1] : end;
        if (e < m_pbSrc[i])
            e = m_pbSrc[i];
        m_srcSize[i] = static_cast<size_t>(e - m_pbSrc[i]);
    }
    return pSource->MoveDataPointer(pSource->GetDataSize());
}

eQvStatus CMMESDecoder::StartNewSlice(CBitStreamReader& reader, const uint8_t* pbSlice, size_t sliceSize,
                                      MPEG2_SLICE_HEADER& header) const
{
    if (sliceSize < 4)
        return QV_ERROR_END_OF_STREAM;
    // The reader may run on into the padding after the slice; its end is
    // judged by position.
    const uint8_t* copyEnd = m_sample.data() + m_sample.size();
    reader.Start(pbSlice + 4, static_cast<size_t>(copyEnd - (pbSlice + 4)));
    return ReadSliceHeader(reader, pbSlice[3], m_dstImage.format.dimension.height, header);
}

eQvStatus CMMESDecoder::DecodeMb(CBitStreamReader& reader, MPEG2_MACROBLOCK_HEADER& header, int32_t* predictors,
                                 int16_t* psBlocks, uint32_t* pNumLevels) const
{
    const bool quant = reader.GetBits(1) == 0;
    if (quant)
        reader.SkipBits(1);
    if (m_picCodExtension.picture_structure == MPEG2_FRAME_PICTURE && m_picCodExtension.frame_pred_frame_dct == 0)
        header.dct_type = 1 - reader.GetBits(1);
    else
        header.dct_type = m_picCodExtension.frame_pred_frame_dct;
    if (quant)
        header.quantiser_scale_code = reader.GetBits(5);
    qvZero64ByteMemory(psBlocks, 2 * m_numBlocksInMCU);
    const uint8_t* scan = ReorderTables[m_picCodExtension.alternate_scan & 1];
    auto ac = m_picCodExtension.intra_vlc_format ? qvDecodeVLCBlockACValuesTable1_MPEG2_16s
                                                 : qvDecodeVLCBlockACValuesTable0_MPEG2_16s;
    QV_DECODE_VLC_CONTEXT* ctx = &reader.m_vlcCtx;
    for (uint32_t b = 0; b < m_numBlocksInMCU; ++b) {
        int16_t* block = psBlocks + 64 * b;
        if (b < 4)
            qvDecodeVLCLumaDCValue_MPEG2_16s(block, &predictors[0], ctx);
        else
            qvDecodeVLCChromaDCValue_MPEG2_16s(block, &predictors[1 + (b & 1)], ctx);
        ac(block, &pNumLevels[b], ctx, scan);
    }
    return QV_STATUS_OK;
}

eQvStatus CMMESDecoder::DecodeSlice(uint32_t t, const uint8_t* pbSlice, size_t sliceSize,
                                    const int16_t* psUserMatrix, uint32_t& previousScale)
{
    CBitStreamReader reader;
    MPEG2_SLICE_HEADER slice;
    if (const eQvStatus s = StartNewSlice(reader, pbSlice, sliceSize, slice); s != QV_STATUS_OK)
        return s;
    const uint8_t* dataStart = reader.m_vlcCtx.pbSource - reader.m_vlcCtx.numBits / 8;
    const int64_t headerBits = bits_read(reader, dataStart);
    const int64_t sliceBits = int64_t(sliceSize - 4) * 8;
    if (headerBits > sliceBits)
        return QV_ERROR_BAD_STREAM;
    const int32_t dcReset = 1 << (7 + m_picCodExtension.intra_dc_precision);
    int32_t predictors[3] = {dcReset, dcReset, dcReset};
    const uint32_t increment = DecodeMacroblockAddressIncrement(reader);
    if (increment == 0 || increment - 1 >= m_mbWidth)
        return QV_ERROR_BAD_STREAM;
    uint32_t c = increment - 1;
    const uint32_t r = slice.slice_vertical_position - 1u;
    if (r >= m_slicesRows)
        return QV_ERROR_BAD_STREAM;
    if (m_rowClaims[r].exchange(1, std::memory_order_acq_rel) != 0)
        return QV_ERROR_BAD_STREAM;

    CMMESImageWriter& writer = *m_imageWriters[t];
    writer.BeginMbRow(r);
    for (uint32_t k = 0; k < c; ++k)
        writer.AdvanceMb();
    int16_t* scratch = m_threadCtx.Worker(t)->MCU();
    int16_t* blocks = scratch;
    int16_t* matrix = scratch + 64 * m_numBlocksInMCU;
    int16_t* reorder = scratch + 576;
    uint32_t numLevels[MPEG2_MB_NUM_BLOCKS] = {};
    MPEG2_MACROBLOCK_HEADER mb{1, slice.quantiser_scale_code};
    eQvStatus status = QV_STATUS_OK;
    for (;;) {
        DecodeMb(reader, mb, predictors, blocks, numLevels);
        if (bits_read(reader, dataStart) > sliceBits) {
            status = QV_ERROR_BAD_STREAM; // the slice's data ran out inside this macroblock
            break;
        }
        const uint32_t scale = DecQuantiserScales[m_picCodExtension.q_scale_type & 1][mb.quantiser_scale_code & 31];
        if (scale != previousScale) {
            qvPrepareInverseQuantizingMatrix_MPEG2_16s(matrix, psUserMatrix, m_picCodExtension.intra_dc_precision,
                                                       scale);
            previousScale = scale;
        }
        const QV_INVERSE_QUANTIZING_PARAMETERS iq{blocks, matrix, numLevels, m_numBlocksInMCU};
        qvInverseQuantizeBlocks_16s(&iq);
        const QV_IDCT_MCU idct{blocks, numLevels, m_numBlocksInMCU, 0};
        qvDo8x8IDCTScaled4Bits_16s(&idct);
        writer.SaveMb(blocks, mb.dct_type, reorder);
        ++c;
        if (c >= m_mbWidth)
            break;
        const int64_t left = sliceBits - bits_read(reader, dataStart);
        const uint32_t n = static_cast<uint32_t>(std::clamp<int64_t>(left, 0, 23));
        if (n == 0 || reader.PeekBits(n) == 0)
            break;
        reader.SkipBits(1);
    }
    writer.FinishMbRow();
    return status;
}

eQvStatus CMMESDecoder::DecodeSegment(uint32_t t)
{
    CMMESImageWriter& writer = *m_imageWriters[t];
    writer.m_chromaFormat = static_cast<eChromaFormat>(m_seqExtension.chroma_format);
    if (const eQvStatus s = writer.SetDestination(m_dstImage, 0, m_decParams.flags); s != QV_STATUS_OK)
        return s;
    const int16_t* userMatrix = m_seqHeader.load_intra_quantiser_matrix ? m_psPrivateQuantisingMatrix.get() : nullptr;
    uint32_t previousScale = 0;
    eQvStatus status = QV_STATUS_OK;
    const uint8_t* p = m_pbSrc[t];
    const uint8_t* const end = p + m_srcSize[t];
    p = next_start_code(p, end);
    while (p < end) {
        const uint8_t* next = next_start_code(p + 3, end);
        if (end - p >= 4 && p[3] == MPEG2_SEQUENCE_END_CODE)
            break;
        status = qvFirstFailure(status, DecodeSlice(t, p, static_cast<size_t>(next - p), userMatrix, previousScale));
        p = next;
    }
    return status;
}

void* CMMESDecoder::MMESDecodingThreadRoutine(void* pContext)
{
    qvRunCodecWorker(static_cast<workers_t::context_t*>(pContext),
                     [](workers_t::context_t& ctx) { return ctx.Owner().DecodeSegment(ctx.Idx()); });
    return nullptr;
}

eQvStatus CMMESDecoder::Decode(IVideoSample* pDestination, IMediaSample* pSource)
{
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    const IMAGE& image = pDestination->GetImage();
    if (const eQvStatus s = IsDecodingPossible(m_streamInfo, &image.format); s != QV_STATUS_OK)
        return s;
    if (image.pvPlane[0] == nullptr)
        return QV_ERROR_NULL_POINTER;
    m_dstImage = image;
    m_activeThreads = m_threadCtx.Threads();
    if (m_activeThreads == 0)
        return QV_ERROR_NOT_INITIALIZED;
    if (const eQvStatus s = ParseSource(pSource); s != QV_STATUS_OK)
        return s;
    const eQvStatus status =
        m_threadCtx.Run(m_activeThreads, [this](workers_t::context_t&) { return DecodeSegment(0); });
    m_lastPriority = m_threadCtx.LastPriority();
    if (status != QV_STATUS_OK)
        return status;
    if (const eQvStatus s = pDestination->IncreaseDataSize(pDestination->GetRemainBufferSize()); s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    if (m_seqExtension.progressive_sequence)
        pDestination->SetPictureStructure(QV_PIC_PROGRESSIVE);
    else
        pDestination->SetPictureStructure(m_picCodExtension.top_field_first ? QV_PIC_INTERLACED_TFF
                                                                            : QV_PIC_INTERLACED_BFF);
    const uint32_t ar = m_seqHeader.aspect_ratio_information;
    pDestination->SetAspectRatio(kAspectRatios[ar <= 4 ? ar : 0]);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware

QuovantSoftware::IBasicInterface* qvCreateMMESDecoder()
{
    return new (std::nothrow) QuovantSoftware::CMMESDecoder();
}
