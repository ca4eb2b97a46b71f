// The DV, DVCPRO and DVCPRO50 decoders.
#include "qv_dv/CDVDecoder.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_codec/qv_codec.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_services/qv_image_resize.h"

#include <cstring>
#include <new>

namespace QuovantSoftware {

namespace {

constexpr uint32_t kSegmentsPerSequence = DV_NUM_VIDEO_SEQ_IN_DIF_SEQ;
// A row of the widest destination a 4:2:0 band is converted into (BGRA),
// and a thread's share of the scratch: four rows, their pitch off 16 bytes
// so that the conversion writes them through the cache rather than
// streaming them to memory just before they are read back; on lines of
// their own.
constexpr size_t kBandRowBytes = 720 * 4;
constexpr size_t kBandPitch = kBandRowBytes + 8;
constexpr size_t kBandScratchBytes = (4 * kBandPitch + 63) / 64 * 64;

const DIF_VIDEO_BLOCK (&segment_of(const DIF_SEQUENCE* frame, uint32_t s, uint32_t k))[5]
{
    const auto* p = reinterpret_cast<const uint8_t*>(frame) + size_t{s} * DV_DIF_SEQUENCE_SIZE + 560 +
                    (k / 3) * 1280 + (k % 3) * 400;
    return *reinterpret_cast<const DIF_VIDEO_BLOCK(*)[5]>(p);
}

uint8_t byte_of(const DIF_VIDEO_BLOCK& vb, uint32_t i)
{
    return reinterpret_cast<const uint8_t*>(&vb)[i];
}

// Whether jobs of half a sequence end a picture sooner than whole ones on
// this many threads: the rounds of jobs the busiest thread takes, in halves.
// Twelve sequences on five threads take three rounds of whole ones but five
// of halves, two and a half sequences' time; counts that share out evenly
// keep whole sequences.
bool jobs_in_halves(uint32_t sequences, uint32_t threads)
{
    const uint32_t whole = (sequences + threads - 1) / threads;
    const uint32_t halves = (2 * sequences + threads - 1) / threads;
    return halves < 2 * whole;
}

bool is_one_of(eColorFormat f, std::initializer_list<eColorFormat> list)
{
    for (eColorFormat g : list)
        if (f == g)
            return true;
    return false;
}

eQvStatus make_converter(std::shared_ptr<IImageConverter>& slot)
{
    slot = QueryInterface<IImageConverter>(TakeOwnership(qvCreateImageConverter()));
    if (!slot)
        return QV_ERROR_ALLOCATION;
    return slot->Initialize(qvConvertUYVYImage);
}

} // namespace

CDVDecoder::CDVDecoder(eVideoFormat compression, size_t mcuSize) : m_compression(compression), m_mcuSize(mcuSize)
{
    m_pBuffer.SetAlignment(64);
    m_bandScratch.SetAlignment(64);
}

CDVDecoder::~CDVDecoder()
{
    Close();
    m_pImageConverter[1].reset();
    m_pImageConverter[0].reset();
    m_threadCtx.Close();
    m_imageWriter.Close();
}

eQvStatus CDVDecoder::IsDecodingPossible(const QV_VIDEO_STREAM_INFO& source, const IMAGE_FORMAT* pDestination) const
{
    const qvSize size = source.nativeFormat.dimension;
    if (size.width != 720 || (size.height != 480 && size.height != 576))
        return QV_ERROR_BAD_SIZE;
    if (source.compression != m_compression)
        return QV_ERROR_BAD_FORMAT;
    if (!pDestination || pDestination->colorFormat == QV_FORMAT_NONE)
        return QV_STATUS_OK;
    if (pDestination->dimension.width != size.width || pDestination->dimension.height != size.height)
        return QV_ERROR_BAD_SIZE;
    if (!is_one_of(pDestination->colorFormat,
                   {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16}))
        return QV_ERROR_BAD_FORMAT;
    return QV_STATUS_OK;
}

void CDVDecoder::Close()
{
    m_decParams = {};
    m_lastPriority = 0;
    m_streamInfo = {};
}

eQvStatus CDVDecoder::Initialize(const QV_VIDEO_STREAM_INFO& source, const VIDEO_DECODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsDecodingPossible(source, nullptr); s != QV_STATUS_OK)
        return s;
    Close();
    // A half-made decoder must not look initialised to Decode.
    auto fail = [this](eQvStatus s) {
        Close();
        return s;
    };
    if (pParameters)
        m_decParams = *pParameters;
    const uint32_t threads = qvCodecThreadCount(qvCodecProcessors(m_decParams.numThreads), QV_DV_DECODER_MAX_THREADS,
                                                m_decParams.numThreads);
    m_decParams.numThreads = threads;
    if (const eQvStatus s = m_threadCtx.Initialize(*this, threads, m_mcuSize, &DVDecodingThreadRoutine,
                                                   threads > 1 ? &DVColorConversionThreadRoutine : nullptr);
        s != QV_STATUS_OK)
        return fail(s);
    m_lastPriority = m_threadCtx.LastPriority();
    if (const eQvStatus s = make_converter(m_pImageConverter[0]); s != QV_STATUS_OK)
        return fail(s);
    if (threads > 1) {
        if (const eQvStatus s = make_converter(m_pImageConverter[1]); s != QV_STATUS_OK)
            return fail(s);
        if (m_bandScratch.Allocate(threads * kBandScratchBytes) != QV_STATUS_OK)
            return fail(QV_ERROR_ALLOCATION);
    } else {
        m_pImageConverter[1].reset();
    }
    m_streamInfo = source;
    return QV_STATUS_OK;
}

void CDVDecoder::GetNumDIFSequences(uint32_t& count, size_t& sampleSize, const DIF_SEQUENCE&) const
{
    count = m_streamInfo.nativeFormat.dimension.height == 480 ? DV_NUM_DIF_SEQ_525 : DV_NUM_DIF_SEQ_625;
    sampleSize = count * DV_DIF_SEQUENCE_SIZE;
}

void CDVCPRO50Decoder::GetNumDIFSequences(uint32_t& count, size_t& sampleSize, const DIF_SEQUENCE&) const
{
    count = 2 * (m_streamInfo.nativeFormat.dimension.height == 480 ? DV_NUM_DIF_SEQ_525 : DV_NUM_DIF_SEQ_625);
    sampleSize = count * DV_DIF_SEQUENCE_SIZE;
}

eQvStatus CDVDecoder::ParseSource(IMediaSample* pSource)
{
    const uint8_t* data = pSource->GetDataPointer();
    const size_t size = pSource->GetDataSize();
    QV_VIDEO_STREAM_INFO info{};
    if (const eQvStatus s = qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(data), size);
        s != QV_STATUS_OK)
        return s;
    m_streamInfo.aspectRatio = info.aspectRatio;
    size_t frameSize = 0;
    GetNumDIFSequences(m_numDIFSeq, frameSize, *reinterpret_cast<const DIF_SEQUENCE*>(data));
    if (size < frameSize) {
        if (const eQvStatus s = pSource->MoveDataPointer(size); s != QV_STATUS_OK)
            return s;
        return QV_STATUS_DATA_ISNT_ENOUGH;
    }
    if (const eQvStatus s = pSource->MoveDataPointer(frameSize); s != QV_STATUS_OK)
        return s;
    m_pSource = reinterpret_cast<const DIF_SEQUENCE*>(data);
    return QV_STATUS_OK;
}

eQvStatus CDVDecoder::SetUpInternalPicture(eColorFormat format, ptrdiff_t pitch, size_t bytes)
{
    if (m_pBuffer.Allocate(bytes) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    m_bufferStride = pitch;
    m_tmpImage = {};
    m_tmpImage.format = m_streamInfo.nativeFormat;
    m_tmpImage.format.colorFormat = format;
    if (const eQvStatus s = qvSetUpImageByPitch(&m_tmpImage, m_pBuffer, pitch); s != QV_STATUS_OK)
        return s;
    return m_imageWriter.Initialize(m_tmpImage, m_compression, m_decParams.flags);
}

eQvStatus CDVDecoder::SetDestination(IVideoSample* pDestination)
{
    m_dstImage = pDestination->GetImage();
    const eColorFormat f = m_dstImage.format.colorFormat;
    const size_t lines = m_streamInfo.nativeFormat.dimension.height;
    if (m_compression == QV_VIDEO_DVCPRO50) {
        m_bUseInternalBuffer = is_one_of(f, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_NONE}) ||
                               (m_decParams.flags & QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER) != 0;
        if (!m_bUseInternalBuffer)
            return m_imageWriter.Initialize(m_dstImage, m_compression, m_decParams.flags);
        return SetUpInternalPicture(QV_FORMAT_UYVY, 1472, lines * 1472);
    }
    m_bUseInternalBuffer = true;
    if (m_compression == QV_VIDEO_DV && lines == 576)
        return SetUpInternalPicture(QV_FORMAT_DV12, 832, lines * 1248);
    return SetUpInternalPicture(QV_FORMAT_Y41P, 1088, lines * 1088);
}

// Decodes the segment's blocks (blocksPerMB a macroblock, the class and
// mode of each from byte 1 of its area) and saves each macroblock.
template <uint32_t BlocksPerMB, void (*DecodeVLC)(int16_t*, uint32_t*, const DIF_VIDEO_BLOCK*)>
void CDVDecoder::DecodeSegment(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], int16_t* mcu,
                               const uint32_t (&headerByte)[BlocksPerMB])
{
    constexpr uint32_t kBlocks = DV_NUM_MB_IN_VIDEO_SEQ * BlocksPerMB;
    std::memset(mcu, 0, kBlocks * 64 * sizeof(int16_t));
    uint32_t levels[kBlocks];
    uint8_t modes[kBlocks];
    DecodeVLC(mcu, levels, segment);
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j) {
        const uint32_t qno = byte_of(segment[j], 3) & 15;
        for (uint32_t b = 0; b < BlocksPerMB; ++b) {
            const uint32_t i = j * BlocksPerMB + b;
            const uint8_t h = byte_of(segment[j], headerByte[b]);
            modes[i] = static_cast<uint8_t>((h >> 6) & 1);
            qvInverseQuantizeBlock_DV_16s(mcu + i * 64, levels[i], qno, (h >> 4) & 3, modes[i]);
        }
    }
    // The segment's blocks are contiguous: each run of 8-8 blocks goes
    // through the many-block IDCT, whose wide rows take blocks two or four
    // a pass (the same values as one at a time); 2-4-8 blocks one by one.
    for (uint32_t i = 0; i < kBlocks;) {
        if (modes[i] == DV_2X4X8_MODE) {
            qvDo2x4x8IDCTBlock_DV_16s(mcu + i * 64, levels[i]);
            ++i;
            continue;
        }
        uint32_t end = i + 1;
        while (end < kBlocks && modes[end] != DV_2X4X8_MODE)
            ++end;
        const QV_IDCT_MCU run{mcu + size_t{i} * 64, levels + i, end - i, 0};
        qvDo8x8IDCT_16s(&run);
        i = end;
    }
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j)
        m_imageWriter.SaveMB(mcu + j * BlocksPerMB * 64, s, k, j);
}

void CDVDecoder::DecodeMCU(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx)
{
    static constexpr uint32_t kHeaderByte[6] = {5, 19, 33, 47, 61, 71};
    DecodeSegment<6, qvDecodeMCUVLC_DV_16s>(s, k, segment, Scratch(threadIdx), kHeaderByte);
}

void CDVCPRO50Decoder::DecodeMCU(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx)
{
    // Y0, Y1, Cr, Cb from areas 0, 2, 4 and 5.
    static constexpr uint32_t kHeaderByte[4] = {5, 33, 61, 71};
    DecodeSegment<4, qvDecodeMCUVLC_DVCPRO50_16s>(s, k, segment, Scratch(threadIdx), kHeaderByte);
}

// The segments go out in jobs of a whole sequence, each to whichever
// thread asks next: a thread that lost its processor for a while holds up
// only its current job, not a fixed share of the picture. Every segment
// writes its own macroblocks, so the order is free. Smaller jobs balance
// better but mostly cost more than they win: a sequence's macroblocks share
// cache lines of the picture, and jobs of a third of one put those lines on
// different processors (the 4:2:0 save took twice its one-thread share
// of the time on all workers). Halves are taken only where whole sequences
// leave threads idle for a round (jobs_in_halves): twelve DV sequences on
// five threads, on a loaded machine, gave 2 to 9 per cent more pictures a
// second in halves (the mean of four series).
eQvStatus CDVDecoder::DecodeShare(uint32_t t, uint32_t& taken)
{
    const uint32_t parts = m_partsPerSequence;
    for (;;) {
        const uint32_t job = m_nextJob.fetch_add(1, std::memory_order_relaxed);
        const uint32_t s = job / parts;
        if (s >= m_numDIFSeq)
            break;
        ++taken;
        const uint32_t part = job % parts;
        const uint32_t end = (part + 1) * kSegmentsPerSequence / parts;
        for (uint32_t k = part * kSegmentsPerSequence / parts; k < end; ++k)
            DecodeMCU(s, k, segment_of(m_pSource, s, k), t);
    }
    return QV_STATUS_OK;
}

// The conversion in bands follows the decode in the same hand-over, so that
// a picture wakes its workers once: each thread, done with the segments it
// took, waits until every job is done (the last one to finish wakes the
// others), then takes bands. A thread's jobs count as done when it leaves
// them, by an exception too, so that nobody waits for a job that will never
// end; the jobs it did not take are taken by the others.
eQvStatus CDVDecoder::DecodeThenOutput(uint32_t t)
{
    const uint32_t jobs = m_numDIFSeq * m_partsPerSequence;
    eQvStatus status;
    {
        struct Done {
            std::atomic<uint32_t>& done;
            uint32_t jobs;
            uint32_t taken = 0;
            ~Done()
            {
                if (done.fetch_add(taken, std::memory_order_acq_rel) + taken == jobs)
                    done.notify_all();
            }
        } mine{m_jobsDone, jobs};
        status = DecodeShare(t, mine.taken);
    }
    if (!m_bandsAfterDecode)
        return status;
    for (uint32_t seen = m_jobsDone.load(std::memory_order_acquire); seen < jobs;
         seen = m_jobsDone.load(std::memory_order_acquire))
        m_jobsDone.wait(seen, std::memory_order_acquire);
    return qvFirstFailure(status, OutputBands(t));
}

void* CDVDecoder::DVDecodingThreadRoutine(void* pContext)
{
    qvRunCodecWorker(static_cast<workers_t::context_t*>(pContext),
                     [](workers_t::context_t& c) { return c.Owner().DecodeThenOutput(c.Idx()); });
    return nullptr;
}

// A conversion whose every output row is made from its own source row
// alone (4:2:2 and 4:1:1 sources, at the coded size, fields in place) gives
// the same bytes however the rows are split, so it goes out in bands to
// every worker rather than a field to each of two threads. So does 4:2:0
// into a one-plane destination, whose rows read the chroma rows next to
// their own: the two rows at each inner band edge are made apart (see
// OutputBand).
bool CDVDecoder::ConvertsInBands() const
{
    const eColorFormat f = m_tmpImage.format.colorFormat;
    const bool rowByRow = f == QV_FORMAT_UYVY || f == QV_FORMAT_Y41P;
    const bool withEdges = f == QV_FORMAT_DV12 && qvGetImageNumberOfPlanes(&m_dstImage) == 1 &&
                           qvGetImagePlaneWidth(&m_dstImage, 0) <= kBandRowBytes;
    return (rowByRow || withEdges) && (m_decParams.flags & QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER) == 0 &&
           m_dstImage.format.dimension.width == m_tmpImage.format.dimension.width &&
           m_dstImage.format.dimension.height == m_tmpImage.format.dimension.height;
}

// Bands of the two fields, taken by whichever worker asks next; band
// edges on even rows. 4:2:0 bands are fewer: each inner edge costs eight
// rows more.
eQvStatus CDVDecoder::OutputBands(uint32_t t)
{
    const uint32_t bandsPerField = m_tmpImage.format.colorFormat == QV_FORMAT_DV12 ? 6 : 12;
    eQvStatus status = QV_STATUS_OK;
    for (;;) {
        const uint32_t job = m_nextBand.fetch_add(1, std::memory_order_relaxed);
        if (job >= 2 * bandsPerField)
            break;
        const eFieldPosition field = job < bandsPerField ? QV_TOP_FIELD : QV_BOTTOM_FIELD;
        const uint32_t band = job % bandsPerField;
        IMAGE src{}, dst{};
        eQvStatus s = qvGetImageField(&src, &m_tmpImage, field);
        if (s == QV_STATUS_OK)
            s = qvGetImageField(&dst, &m_dstImage, field);
        if (s == QV_STATUS_OK) {
            const uint32_t h = src.format.dimension.height;
            const auto y0 = static_cast<int32_t>((band * h / bandsPerField) & ~1u);
            const auto y1 =
                static_cast<int32_t>(band + 1 == bandsPerField ? h : ((band + 1) * h / bandsPerField) & ~1u);
            if (y1 > y0)
                s = OutputBand(src, dst, y0, y1, t);
        }
        status = qvFirstFailure(status, s);
    }
    return status;
}

// Rows [y0, y1) of a field. A 4:2:0 row between two chroma rows takes
// their mean, and the conversion takes the first and last rows it is given
// for the field's edges: converted alone, the band's first row would miss
// the chroma row above and its last the one below. Those two rows come from
// four-row windows around each edge converted into the thread's scratch,
// in which they are inner rows, and are copied over the band's.
eQvStatus CDVDecoder::OutputBand(const IMAGE& source, const IMAGE& destination, int32_t y0, int32_t y1, uint32_t t)
{
    const auto w = static_cast<int32_t>(source.format.dimension.width);
    const auto h = static_cast<int32_t>(source.format.dimension.height);
    auto region = [](const IMAGE& im, int32_t y, int32_t rows, IMAGE& out) {
        out = im;
        return qvSetImageRegion(&out, qvRegion{0, y, static_cast<int32_t>(im.format.dimension.width), rows});
    };
    IMAGE src{}, dst{};
    eQvStatus s = region(source, y0, y1 - y0, src);
    if (s == QV_STATUS_OK)
        s = region(destination, y0, y1 - y0, dst);
    if (s == QV_STATUS_OK)
        s = ConvertSameSize(dst, src);
    if (s != QV_STATUS_OK || source.format.colorFormat != QV_FORMAT_DV12)
        return s;
    uint8_t* scratch = m_bandScratch.get() + size_t{t} * kBandScratchBytes;
    // The window of rows [top, top + 4), of which row `row` is wanted.
    auto edge = [&](int32_t top, int32_t row) {
        IMAGE window{};
        window.format = destination.format;
        window.format.dimension = {static_cast<uint32_t>(w), 4};
        IMAGE from{}, into{}, got{};
        eQvStatus e = qvSetUpImageByPitch(&window, scratch, static_cast<ptrdiff_t>(kBandPitch));
        if (e == QV_STATUS_OK)
            e = region(source, top, 4, from);
        if (e == QV_STATUS_OK)
            e = ConvertSameSize(window, from);
        if (e == QV_STATUS_OK)
            e = region(window, row - top, 1, got);
        if (e == QV_STATUS_OK)
            e = region(destination, row, 1, into);
        return e == QV_STATUS_OK ? qvCopyImage(&into, &got) : e;
    };
    if (y0 > 0)
        s = edge(y0 - 2, y0);
    if (s == QV_STATUS_OK && y1 < h)
        s = edge(y1 - 2, y1 - 1);
    return s;
}

void* CDVDecoder::DVColorConversionThreadRoutine(void* pContext)
{
    qvRunCodecWorker(static_cast<workers_t::context_t*>(pContext),
                     [](workers_t::context_t& c) { return c.Owner().OutputField(QV_BOTTOM_FIELD, 1); });
    return nullptr;
}

eQvStatus CDVDecoder::ConvertSameSize(IMAGE& destination, const IMAGE& source)
{
    switch (source.format.colorFormat) {
    case QV_FORMAT_UYVY: return qvConvertUYVYImage(&destination, &source);
    case QV_FORMAT_Y41P: return qvConvertY41PImage(&destination, &source);
    case QV_FORMAT_DV12: return qvConvertDV12Image(&destination, &source);
    // An internal picture in the destination's own packed format (the
    // field order changed at the coded size): the lines are copied.
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
        if (destination.format.colorFormat == source.format.colorFormat)
            return qvCopyImage(&destination, &source);
        return QV_ERROR_BAD_FORMAT;
    default: return QV_ERROR_BAD_FORMAT;
    }
}

eQvStatus CDVDecoder::ConvertField(IMAGE& destination, const IMAGE& source, IImageConverter& converter)
{
    const qvSize d = destination.format.dimension, s = source.format.dimension;
    if (d.width == s.width && d.height == s.height)
        return ConvertSameSize(destination, source);
    if (destination.format.colorFormat == source.format.colorFormat)
        return qvResizeImageWidth(&destination, &source);
    return converter.ConvertImage(destination, source);
}

eQvStatus CDVDecoder::OutputField(eFieldPosition field, uint32_t converterIdx)
{
    try {
        IImageConverter* converter = m_pImageConverter[converterIdx].get();
        if (!converter)
            return QV_ERROR_NOT_INITIALIZED;
        const bool swap = (m_decParams.flags & QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER) != 0;
        IMAGE src{}, dst{};
        if (const eQvStatus s = qvGetImageField(&src, &m_tmpImage, field); s != QV_STATUS_OK)
            return s;
        const eFieldPosition dstField = swap ? (field == QV_TOP_FIELD ? QV_BOTTOM_FIELD : QV_TOP_FIELD) : field;
        if (const eQvStatus s = qvGetImageField(&dst, &m_dstImage, dstField); s != QV_STATUS_OK)
            return s;
        if (!swap || field != QV_BOTTOM_FIELD)
            return ConvertField(dst, src, *converter);

        // The bottom field moves down a line in the other field's place:
        // source line y lands on destination line (y + 1) mod h.
        // The destination may be wider than the field (widened on output).
        const int32_t w = static_cast<int32_t>(src.format.dimension.width);
        const int32_t dw = static_cast<int32_t>(dst.format.dimension.width);
        const int32_t h = static_cast<int32_t>(src.format.dimension.height);
        IMAGE srcBody = src, dstBody = dst;
        if (const eQvStatus s = qvSetImageRegion(&srcBody, qvRegion{0, 0, w, h - 2}); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = qvSetImageRegion(&dstBody, qvRegion{0, 1, dw, h - 2}); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = ConvertField(dstBody, srcBody, *converter); s != QV_STATUS_OK)
            return s;
        // The last two source lines: a two-line destination whose first
        // line is the field's last and whose second is the field's first.
        // Which of them is stored first follows the format's row order
        // (BGR and BGRA store the bottom row first).
        IMAGE srcTail = src, last = dst, first = dst, second = dst;
        if (const eQvStatus s = qvSetImageRegion(&srcTail, qvRegion{0, h - 2, w, 2}); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = qvSetImageRegion(&last, qvRegion{0, h - 1, dw, 1}); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = qvSetImageRegion(&first, qvRegion{0, 0, dw, 1}); s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = qvSetImageRegion(&second, qvRegion{0, 1, dw, 1}); s != QV_STATUS_OK)
            return s;
        const auto at = [](const IMAGE& im, uint32_t p) { return static_cast<const uint8_t*>(im.pvPlane[p]); };
        const bool topDown = at(second, 0) - at(first, 0) == dst.planeStride[0];
        IMAGE dstWrap = topDown ? last : first;
        dstWrap.format.dimension.height = 2;
        for (uint32_t p = 0; p < NUMBER_OF_PLANES; ++p)
            if (last.pvPlane[p])
                dstWrap.planeStride[p] = topDown ? at(first, p) - at(last, p) : at(last, p) - at(first, p);
        return ConvertField(dstWrap, srcTail, *converter);
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus CDVDecoder::Decode(IVideoSample* pDestination, IMediaSample* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    // Not initialised: the empty stream description fails the size check.
    if (const eQvStatus s = IsDecodingPossible(m_streamInfo, &pDestination->GetImage().format); s != QV_STATUS_OK)
        return s;
    if (const eQvStatus s = ParseSource(pSource); s != QV_STATUS_OK)
        return s;
    if (const eQvStatus s = SetDestination(pDestination); s != QV_STATUS_OK)
        return s;

    const uint32_t threads = m_decParams.numThreads;
    m_numActiveThreads = m_numDIFSeq < threads ? m_numDIFSeq : threads;
    const bool convert = m_bUseInternalBuffer && m_dstImage.format.colorFormat != QV_FORMAT_NONE;
    // Published to the workers by their start events.
    m_nextJob.store(0, std::memory_order_relaxed);
    eQvStatus status;
    if (m_numActiveThreads <= 1) {
        m_numActiveThreads = 1;
        m_partsPerSequence = 1;
        status = qvRunCodecShare([this] {
            uint32_t taken = 0;
            return DecodeShare(0, taken);
        });
        if (status == QV_STATUS_OK && convert) {
            const eQvStatus top = OutputField(QV_TOP_FIELD, 0);
            const eQvStatus bottom = OutputField(QV_BOTTOM_FIELD, 0);
            status = qvFirstFailure(bottom, top);
        }
    } else {
        // The hand-over's inputs reach the workers through their start
        // events.
        m_bandsAfterDecode = convert && ConvertsInBands();
        m_jobsDone.store(0, std::memory_order_relaxed);
        m_partsPerSequence = jobs_in_halves(m_numDIFSeq, m_numActiveThreads) ? 2 : 1;
        m_nextBand.store(0, std::memory_order_relaxed);
        status = m_threadCtx.Run(m_numActiveThreads, [this](workers_t::context_t&) { return DecodeThenOutput(0); });
        if (status == QV_STATUS_OK && convert && !m_bandsAfterDecode) {
            m_threadCtx.StartColourWorker();
            const eQvStatus top = OutputField(QV_TOP_FIELD, 0);
            const eQvStatus bottom = m_threadCtx.WaitColourWorker();
            status = qvFirstFailure(bottom, top);
        }
        m_lastPriority = m_threadCtx.LastPriority();
    }
    if (status != QV_STATUS_OK)
        return status;

    if (m_bUseInternalBuffer && m_dstImage.format.colorFormat == QV_FORMAT_NONE)
        pDestination->GetImage() = m_tmpImage;
    if (const eQvStatus s = pDestination->IncreaseDataSize(pDestination->GetRemainBufferSize()); s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    pDestination->SetPictureStructure(QV_PIC_INTERLACED_BFF);
    pDestination->SetAspectRatio(m_streamInfo.aspectRatio);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
