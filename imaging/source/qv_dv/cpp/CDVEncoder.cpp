// The DV, DVCPRO and DVCPRO50 encoders and their quantiser choice.
#include "qv_dv/CDVEncoder.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_codec/qv_codec.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_tables.h"
#include "qv_services/qv_image_resize.h"

#include <cstring>
#include <initializer_list>

namespace QuovantSoftware {

namespace {

// Turns a 720-pixel-wide picture into one frame of DIF sequences, sharing the video segments out
// among threads. Initialize has to succeed before Encode, because it builds the quantiser tables,
// the workers and the stream description that Encode checks. Encode fixes the frame geometry,
// swaps the fields through an intermediate picture if asked to, then has each thread run
// EncodeSegment on its own share. For each segment EncodeMCU loads five macroblocks, transforms
// and classifies their blocks, searches for quantisers that keep them within the bit limit and
// writes the codes. Threads share the frame state that Encode sets beforehand, and each works in
// its own scratch area.
constexpr uint32_t kSegmentsPerSequence = DV_NUM_VIDEO_SEQ_IN_DIF_SEQ;

// Largest AC level of classes 0, 1 and 2 by block type; above t2, class 3.
constexpr uint32_t classMaxACLevels[3][3] = {{0, 0, 4080}, {0, 0, 16}, {0, 0, 16}};

// Each row holds the divisors of the four frequency zones. They are all powers of two up to 32, so
// InitializeQuantTables can turn them into multipliers by dividing 2048 without a remainder.
constexpr DV_QUANT_STEPS kQuantSteps[13] = {
    {{1, 1, 1, 1}}, {{1, 1, 1, 2}}, {{1, 1, 2, 2}}, {{1, 2, 2, 4}},   {{2, 2, 4, 4}},
    {{2, 4, 4, 8}}, {{4, 4, 8, 8}}, {{4, 8, 8, 16}}, {{8, 8, 16, 16}}, {{2, 2, 2, 2}},
    {{2, 2, 2, 4}}, {{8, 16, 16, 32}}, {{16, 16, 32, 32}},
};

// Row of kQuantSteps by class and QNO.
constexpr uint8_t kQuantIndex[4][16] = {
    {5, 5, 4, 4, 3, 3, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0},
    {7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 0, 0, 0, 0},
    {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 0},
    {12, 11, 11, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 10, 9, 9},
};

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
    return slot->Initialize(qvConvertToUYVYImage);
}

uint8_t* segment_of(DIF_SEQUENCE* frame, uint32_t i, uint32_t k)
{
    // The address is worked out in bytes, since a segment starts part-way through a sequence: i
    // whole sequences, then the offset of segment k within one.
    return reinterpret_cast<uint8_t*>(frame) + size_t{i} * DV_DIF_SEQUENCE_SIZE + qvDVSegmentOffset(k);
}

// FIFO of the refinement's working records: at most five are queued.
struct DV_MB_QUANT_PARAM {
    // A working copy: trial QNOs are made here, and the caller's header changes only if a raise
    // was accepted.
    DV_MBLOCK_HEADER header;
    // Size at the last accepted QNO. It must be part of the segment total, so that subtracting it
    // from the unsigned total cannot wrap.
    uint32_t bitSize;
    uint32_t tuned;
    uint32_t mb; // 0-4 in the segment
};

// The rows of the QNO table repeat in pairs for every class, so that raising
// or lowering a macroblock's QNO by one often leaves a block's step table
// as it was; the search and the refinement would then quantise and size it
// again to the same levels. A segment's blocks keep the table their
// quantised levels were made with, the level count and, once measured, the
// coded size.
class BlockMemo {
public:
    struct Entry {
        // Null until the block is first quantised, so the first comparison with a real table fails
        // and the work is done.
        const int16_t* table = nullptr;
        uint32_t numLevels = 0;
        uint32_t bits = 0;
        // Kept apart from the table because a raise that is undone quantises the block again
        // without sizing it; the size is then made only if it is asked for.
        bool measured = false;
    };
    Entry& at(uint32_t mb, uint32_t block) { return m_entries[mb][block]; }

private:
    Entry m_entries[DV_NUM_MB_IN_VIDEO_SEQ][6];
};

// A ring with no checks of its own. It cannot overflow while each record is pushed once at the
// start and again only after being popped; pop needs a queue that is not empty.
class RecordQueue {
public:
    bool empty() const { return m_count == 0; }
    void push(DV_MB_QUANT_PARAM* p)
    {
        // The slot wraps round: with the head at 3 and two records queued, the next goes to (3 +
        // 2) % 5 = 0.
        m_items[(m_head + m_count) % kSize] = p;
        ++m_count;
    }
    DV_MB_QUANT_PARAM* pop()
    {
        DV_MB_QUANT_PARAM* p = m_items[m_head];
        m_head = (m_head + 1) % kSize;
        --m_count;
        return p;
    }

private:
    static constexpr uint32_t kSize = DV_NUM_MB_IN_VIDEO_SEQ;
    DV_MB_QUANT_PARAM* m_items[kSize] = {};
    uint32_t m_head = 0, m_count = 0;
};

} // namespace

// The two block counts may add up to at most six, the number of entries BlockMemo keeps per
// macroblock, and EncodeMCU relies on exactly two chroma blocks.
CDVEncoder::CDVEncoder(eVideoFormat compression, uint32_t numLumaBlocks, uint32_t numChromaBlocks)
    : m_compression(compression), m_numLumaBlocks(numLumaBlocks), m_numBlocksInMB(numLumaBlocks + numChromaBlocks),
      m_numBlocksInMCU(DV_NUM_MB_IN_VIDEO_SEQ * (numLumaBlocks + numChromaBlocks))
{
    m_psQuantTablesBuffer.SetAlignment(64);
    m_pBuffer.SetAlignment(64);
}

CDVEncoder::~CDVEncoder()
{
    Close();
    m_pImageConverter[1].reset();
    m_pImageConverter[0].reset();
    // The workers are closed before the quantiser tables and the field buffer they use are
    // released.
    m_threadCtx.Close();
    m_psQuantTablesBuffer.Delete();
    m_imageReader.Close();
    m_pBuffer.Delete();
}

eQvStatus CDVEncoder::IsEncodingPossible(const IMAGE_FORMAT& sourceFormat, const QV_VIDEO_STREAM_INFO* pDestination) const
{
    const qvSize size = sourceFormat.dimension;
    if (size.width != 720 || (size.height != 480 && size.height != 576))
        return QV_ERROR_BAD_SIZE;
    if (!is_one_of(sourceFormat.colorFormat,
                   {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16}))
        return QV_ERROR_INVALID_FORMAT;
    // Without a destination only the source is judged, which is how GetStreamFormat uses this test
    // before any stream has been described.
    if (!pDestination)
        return QV_STATUS_OK;
    const qvSize d = pDestination->nativeFormat.dimension;
    if (d.width != 720 || d.height != size.height)
        return QV_ERROR_BAD_SIZE;
    if (pDestination->compression != m_compression)
        return QV_ERROR_INVALID_FORMAT;
    return QV_STATUS_OK;
}

eQvStatus CDVEncoder::IsEncodingPossible(const QV_VIDEO_STREAM_INFO& destinationStream) const
{
    const qvSize d = destinationStream.nativeFormat.dimension;
    if (d.width != 720 || (d.height != 480 && d.height != 576))
        return QV_ERROR_BAD_SIZE;
    if (destinationStream.compression != m_compression)
        return QV_ERROR_INVALID_FORMAT;
    const eChromaFormat c = destinationStream.chromaFormat;
    if (c != QV_CHROMA_FORMAT_DEFAULT) {
        // The default passes unexamined; an explicit chroma format has to be the one the
        // compression and line count dictate. For plain DV that is 4:2:0 with 576 lines and 4:1:1
        // with 480.
        const bool ok = m_compression == QV_VIDEO_DVCPRO50 ? c == QV_CHROMA_FORMAT_422
                        : m_compression == QV_VIDEO_DVCPRO ? c == QV_CHROMA_FORMAT_411
                        : d.height == 576                  ? c == QV_CHROMA_FORMAT_420
                                                           : c == QV_CHROMA_FORMAT_411;
        if (!ok)
            return QV_ERROR_INVALID_FORMAT;
    }
    if (destinationStream.streamStructure != QV_STRUCTURE_DEFAULT &&
        destinationStream.streamStructure != QV_INTERLACED_BFF)
        return QV_ERROR_INVALID_FORMAT;
    return QV_STATUS_OK;
}

eQvStatus CDVEncoder::GetStreamFormat(QV_VIDEO_STREAM_INFO& d, const IMAGE_FORMAT& sourceFormat) const
{
    if (const eQvStatus s = IsEncodingPossible(sourceFormat, nullptr); s != QV_STATUS_OK)
        return s;
    d = {};
    d.nativeFormat.dimension = sourceFormat.dimension;
    d.aspectRatio = {4, 3};
    d.streamStructure = QV_INTERLACED_BFF;
    d.compression = m_compression;
    const bool is625 = sourceFormat.dimension.height == 576;
    // Both rates share the scale 1001: 25025 / 1001 is exactly 25 frames a second, and 30000 /
    // 1001 is about 29.97.
    d.frameRate = is625 ? 25025 : 30000;
    d.frameRateScale = 1001;
    if (m_compression == QV_VIDEO_DVCPRO50) {
        d.nativeFormat.colorFormat = QV_FORMAT_UYVY;
        d.chromaFormat = QV_CHROMA_FORMAT_422;
    } else if (is625 && m_compression == QV_VIDEO_DV) {
        d.nativeFormat.colorFormat = QV_FORMAT_DV12;
        d.chromaFormat = QV_CHROMA_FORMAT_420;
    } else {
        d.nativeFormat.colorFormat = QV_FORMAT_Y41P;
        d.chromaFormat = QV_CHROMA_FORMAT_411;
    }
    // A sequence is 12000 bytes, so 12 sequences take 144000 and 10 take 120000. These figures
    // must agree with GetNumDIFSequences, which sets the size Encode really writes.
    d.fixedSampleSize = is625 ? 144000 : 120000;
    return QV_STATUS_OK;
}

eQvStatus CDVCPRO50Encoder::GetStreamFormat(QV_VIDEO_STREAM_INFO& d, const IMAGE_FORMAT& sourceFormat) const
{
    const eQvStatus s = CDVEncoder::GetStreamFormat(d, sourceFormat);
    // Twice the sequences per frame: 288000 bytes for 576 lines and 240000 for 480. On failure the
    // description is left alone.
    if (s == QV_STATUS_OK)
        d.fixedSampleSize *= 2;
    return s;
}

void CDVEncoder::Close()
{
    // Clearing the stream description is what shuts Encode off, as its zero width no longer passes
    // the size check. Buffers and workers stay; the destructor releases them.
    m_encParams = {};
    m_streamInfo = {};
}

eQvStatus CDVEncoder::InitializeQuantTables()
{
    if (m_psQuantTablesBuffer.Allocate(13 * 64) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    int16_t* t = m_psQuantTablesBuffer;
    for (uint32_t r = 0; r < 13; ++r) {
        // The first coefficient has the multiplier of a step of one in every table, whatever the
        // class or QNO.
        t[r * 64] = 2048;
        // One zone map serves both transforms, because ProcessBlock has already put 2-4-8
        // coefficients into the common order. A step of 1 gives 2048 and a step of 32 gives 64.
        for (uint32_t p = 1; p < 64; ++p)
            t[r * 64 + p] = static_cast<int16_t>(2048 / kQuantSteps[r].quantSteps[DVQuantZones[0][p]]);
    }
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t q = 0; q < 16; ++q)
            m_psQuantTables[c][q] = t + kQuantIndex[c][q] * 64;
    return QV_STATUS_OK;
}

eQvStatus CDVEncoder::Initialize(const QV_VIDEO_STREAM_INFO& destinationStream,
                                 const VIDEO_ENCODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = IsEncodingPossible(destinationStream); s != QV_STATUS_OK)
        return s;
    Close();
    // A half-made encoder must not look initialised to Encode.
    auto fail = [this](eQvStatus s) {
        Close();
        return s;
    };
    if (pParameters)
        m_encParams = *pParameters;
    if (const eQvStatus s = InitializeQuantTables(); s != QV_STATUS_OK)
        return fail(s);
    // The requested count is replaced by the resolved one, which Encode later uses as the number
    // of shares.
    const uint32_t threads = qvCodecThreadCount(qvCodecProcessors(m_encParams.numThreads), QV_DV_ENCODER_MAX_THREADS,
                                                m_encParams.numThreads);
    m_encParams.numThreads = threads;
    if (const eQvStatus s =
            m_threadCtx.Initialize(*this, threads, size_t{m_numBlocksInMCU} * 128, &DVEncodingThreadRoutine,
                                   threads > 1 ? &DVColorConversionThreadRoutine : nullptr);
        s != QV_STATUS_OK)
        return fail(s);
    if (const eQvStatus s = make_converter(m_pImageConverter[0]); s != QV_STATUS_OK)
        return fail(s);
    // The second converter belongs to the colour worker, which exists only with more than one
    // thread. Each thread needs its own because the two fields may be converted at the same time.
    if (threads > 1) {
        if (const eQvStatus s = make_converter(m_pImageConverter[1]); s != QV_STATUS_OK)
            return fail(s);
    } else {
        m_pImageConverter[1].reset();
    }
    // Stored last, so that Encode turns calls away until everything it needs has been made.
    m_streamInfo = destinationStream;
    return QV_STATUS_OK;
}

eQvStatus CDVEncoder::SetQuality(uint32_t)
{
    return QV_ERROR_UNSUPPORTED;
}

eQvStatus CDVEncoder::SetBitRate(uint32_t)
{
    return QV_ERROR_UNSUPPORTED;
}

void CDVEncoder::GetNumDIFSequences(uint32_t& numDIFSeq, size_t& sampleSize, const IMAGE_FORMAT& sourceFormat) const
{
    numDIFSeq = sourceFormat.dimension.height == 480 ? DV_NUM_DIF_SEQ_525 : DV_NUM_DIF_SEQ_625;
    sampleSize = numDIFSeq * DV_DIF_SEQUENCE_SIZE;
}

void CDVCPRO50Encoder::GetNumDIFSequences(uint32_t& numDIFSeq, size_t& sampleSize,
                                          const IMAGE_FORMAT& sourceFormat) const
{
    numDIFSeq = 2 * (sourceFormat.dimension.height == 480 ? DV_NUM_DIF_SEQ_525 : DV_NUM_DIF_SEQ_625);
    sampleSize = numDIFSeq * DV_DIF_SEQUENCE_SIZE;
}

eDVStreamType CDVEncoder::StreamType() const
{
    const bool is525 = m_numDIFSeqPerChannel == DV_NUM_DIF_SEQ_525;
    if (m_compression == QV_VIDEO_DVCPRO50)
        return is525 ? DV50_525i30 : DV50_625i25;
    if (m_compression == QV_VIDEO_DVCPRO)
        return is525 ? DV25_525i30 : DV25_625i25;
    return is525 ? DV_525i30 : DV_625i25;
}

DV_HEADER_PARAMETERS CDVEncoder::HeaderParameters() const
{
    return {StreamType(), 0, m_srcImage.format.dimension.height, m_disp};
}

void CDVEncoder::GetDIFSequenceId(DIF_ID_DATA& id, uint32_t i) const
{
    auto* b = reinterpret_cast<uint8_t*>(&id);
    b[0] = 0;
    b[1] = qvDVSequenceIdByte(StreamType(), i, 0);
    b[2] = 0;
}

void CDVCPRO50Encoder::GetDIFSequenceId(DIF_ID_DATA& id, uint32_t i) const
{
    CDVEncoder::GetDIFSequenceId(id, i);
}

eQvStatus CDVEncoder::SetSource(IVideoSample* pSource)
{
    // Only the description is copied, not the pixels. Without the field swap the reader works
    // straight from the source picture, which must therefore stay valid until the frame is
    // encoded.
    m_srcImage = pSource->GetImage();
    m_bUseInternalBuffer = (m_encParams.flags & QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER) != 0;
    if (!m_bUseInternalBuffer)
        return m_imageReader.Initialize(m_srcImage, m_compression, m_encParams.flags);
    // A line of 720 pixels at two bytes takes 1440 bytes; 1472 is the next multiple of 64, so
    // every line keeps the alignment of the buffer's start.
    constexpr ptrdiff_t kPitch = 1472;
    const uint32_t lines = m_streamInfo.nativeFormat.dimension.height;
    if (m_pBuffer.Allocate(size_t{lines} * kPitch) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    m_bufferStride = kPitch;
    m_tmpImage = {};
    m_tmpImage.format = m_srcImage.format;
    m_tmpImage.format.dimension = m_streamInfo.nativeFormat.dimension;
    m_tmpImage.format.colorFormat = QV_FORMAT_Y16;
    if (const eQvStatus s = qvSetUpImageByPitch(&m_tmpImage, m_pBuffer, kPitch); s != QV_STATUS_OK)
        return s;
    return m_imageReader.Initialize(m_tmpImage, m_compression, m_encParams.flags);
}

// For equal sizes the work goes to a direct conversion or copy, and Y16 is tested first, so a Y16
// source also goes through the Y16 conversion. For unequal sizes a matching format needs only a
// change of width, and anything else goes to the converter picked by threadIdx, which two threads
// must not share.
eQvStatus CDVEncoder::ConvertField(const IMAGE& destination, const IMAGE& source, uint32_t threadIdx)
{
    const qvSize d = destination.format.dimension, s = source.format.dimension;
    const eColorFormat df = destination.format.colorFormat, sf = source.format.colorFormat;
    if (d.width == s.width && d.height == s.height) {
        if (df == QV_FORMAT_Y16)
            return qvConvertToY16Image(&destination, &source);
        if (df == sf)
            return qvCopyImage(&destination, &source);
        if (df == QV_FORMAT_UYVY)
            return qvConvertToUYVYImage(&destination, &source);
        return QV_ERROR_INVALID_FORMAT;
    }
    if (df == sf)
        return qvResizeImageWidth(&destination, &source);
    IImageConverter* converter = m_pImageConverter[threadIdx].get();
    if (!converter)
        return QV_ERROR_NOT_INITIALIZED;
    // ConvertImage is given a copy of the description, so the caller's constant one cannot be
    // altered.
    IMAGE out = destination;
    return converter->ConvertImage(out, source);
}

eQvStatus CDVEncoder::InputField(eFieldPosition fieldPos, uint32_t threadIdx)
{
    try {
        IMAGE dst{}, src{};
        if (const eQvStatus s = qvGetImageField(&dst, &m_tmpImage, fieldPos); s != QV_STATUS_OK)
            return s;
        if (!(m_encParams.flags & QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER)) {
            if (const eQvStatus s = qvGetImageField(&src, &m_srcImage, fieldPos); s != QV_STATUS_OK)
                return s;
            return ConvertField(dst, src, threadIdx);
        }
        const eFieldPosition other = fieldPos == QV_TOP_FIELD ? QV_BOTTOM_FIELD : QV_TOP_FIELD;
        if (const eQvStatus s = qvGetImageField(&src, &m_srcImage, other); s != QV_STATUS_OK)
            return s;
        if (fieldPos == QV_TOP_FIELD)
            return ConvertField(dst, src, threadIdx);
        // Bottom field: lines 0 to h-3 from top-field lines 1 to h-2, then
        // the top field's last line and its first.
        const uint32_t w = dst.format.dimension.width, h = dst.format.dimension.height;
        IMAGE d1 = dst, s1 = src;
        if (const eQvStatus s = qvSetImageRegion(&d1, qvPoint{0, 0}, qvSize{w, h - 2}); s != QV_STATUS_OK)
            return s;
        // The source keeps its own width: it may be scaled into the field.
        if (const eQvStatus s = qvSetImageRegion(&s1, qvPoint{0, 1}, qvSize{src.format.dimension.width, h - 2});
            s != QV_STATUS_OK)
            return s;
        if (const eQvStatus s = ConvertField(d1, s1, threadIdx); s != QV_STATUS_OK)
            return s;
        IMAGE d2 = dst, s2 = src;
        if (const eQvStatus s = qvSetImageRegion(&d2, qvPoint{0, static_cast<int32_t>(h - 2)}, qvSize{w, 2});
            s != QV_STATUS_OK)
            return s;
        // Stored row h-1 then stored row 0: the last line then the first in
        // a top-down picture, and just as well in a bottom-up one (BGR,
        // BGRA), which reads its two rows the other way round.
        s2.format.dimension.height = 2;
        for (uint32_t p = 0; p < 3; ++p) {
            // The base moves to the last row and the stride becomes minus that distance. With h =
            // 240, row 0 of the pair lies 239 strides into the field and row 1 steps back 239
            // strides to its start.
            const ptrdiff_t back = static_cast<ptrdiff_t>(h - 1) * src.planeStride[p];
            if (s2.pvPlane[p])
                s2.pvPlane[p] = static_cast<uint8_t*>(s2.pvPlane[p]) + back;
            s2.planeStride[p] = -back;
        }
        return ConvertField(d2, s2, threadIdx);
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

void* CDVEncoder::DVColorConversionThreadRoutine(void* pContext)
{
    qvRunCodecWorker(static_cast<workers_t::context_t*>(pContext),
                     [](workers_t::context_t& c) { return c.Owner().InputField(QV_BOTTOM_FIELD, 1); });
    return nullptr;
}

void CDVEncoder::EncodeHeaderBlocks(DIF_SEQUENCE& sequence, uint32_t i)
{
    qvDVWriteHeaderBlocks(sequence, i, HeaderParameters());
}

void CDVEncoder::ProcessBlock(DV_BLOCK_HEADER& blockHeader, int16_t* psBlock, eDVBlockType componentIdx) const
{
    alignas(64) int16_t scratch[64];
    uint32_t max248 = 0, max88 = 0;
    // This has to come first: it leaves the samples in psBlock intact, while the 8x8 transform
    // below overwrites them.
    qvDo2x4x8DCTScale_DV_16s(scratch, psBlock);
    qvWeightBlock15Bits_DV_16s(scratch, &max248, DV_2X4X8_MODE);
    const uint32_t sum248 = qvGetSumOfAbs8x8_16s(scratch);
    qvDo8x8DCTScale_16s(psBlock, 1);
    qvWeightBlock15Bits_DV_16s(psBlock, &max88, DV_8X8_MODE);
    const uint32_t sum88 = qvGetSumOfAbs8x8_16s(psBlock);
    uint32_t maxAC = max88;
    blockHeader.mo = DV_8X8_MODE;
    if (sum248 < sum88) {
        // Brings the 2-4-8 coefficients into the order the quantiser tables use, so later steps
        // need not treat the two modes differently.
        for (int p = 0; p < 64; ++p)
            psBlock[p] = scratch[DVReorderTable[2][p]];
        blockHeader.mo = DV_2X4X8_MODE;
        // The class has to follow the transform that was kept, so its maximum is taken along with
        // it.
        maxAC = max248;
    }
    blockHeader.c1c0 = ClassOf(maxAC, componentIdx);
    blockHeader.maxACLevel = static_cast<uint16_t>(maxAC);
}

uint8_t CDVEncoder::ClassOf(uint32_t maxAC, eDVBlockType type)
{
    const uint32_t* t = classMaxACLevels[type];
    // The first two limits are equal, so class 1 is never chosen here. A luma maximum of 0 gives
    // class 0, 100 gives 2 and 4081 gives 3; for chroma 16 still gives 2 and 17 gives 3.
    return static_cast<uint8_t>(maxAC <= t[0] ? 0 : maxAC <= t[1] ? 1 : maxAC <= t[2] ? 2 : 3);
}

void CDVEncoder::QuantizeMB(int16_t* psDstBlocks, const int16_t* psSrcBlocks, DV_MBLOCK_HEADER& header) const
{
    for (uint32_t k = 0; k < m_numBlocksInMB; ++k) {
        DV_BLOCK_HEADER& h = k < m_numLumaBlocks ? header.luma[k] : header.chroma[k - m_numLumaBlocks];
        qvQuantizeBlock11BitsAndDescale_16s(psDstBlocks + 64 * k, &h.numLevels, psSrcBlocks + 64 * k,
                                            QuantTable(h.c1c0, header.qno));
    }
}

void CDVEncoder::QuantizeMCU(int16_t* psDstBlocks, const int16_t* psSrcBlocks, DV_MBLOCK_HEADER (&headers)[5]) const
{
    const size_t step = size_t{m_numBlocksInMB} * 64;
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j)
        QuantizeMB(psDstBlocks + j * step, psSrcBlocks + j * step, headers[j]);
}

uint32_t CDVEncoder::GetMBSize(const int16_t* psBlocks, const DV_MBLOCK_HEADER& header) const
{
    uint32_t size = 0;
    qvGetMBSizeVLC_DV_16s(&size, psBlocks, header);
    return size;
}

uint32_t CDVCPRO50Encoder::GetMBSize(const int16_t* psBlocks, const DV_MBLOCK_HEADER& header) const
{
    uint32_t size = 0;
    qvGetMBSizeVLC_DVCPRO50_16s(&size, psBlocks, header);
    return size;
}

uint32_t CDVEncoder::FixedMBBits() const { return 0; }

// Bits counted once per macroblock on top of its blocks, so that sizes added up block by block in
// DoKestrixQuantizationMCU agree with those of GetMBSize.
uint32_t CDVCPRO50Encoder::FixedMBBits() const { return 32; }

uint32_t CDVEncoder::GetMCUSize(uint32_t (&mbSizes)[5], const int16_t* psBlocks,
                                const DV_MBLOCK_HEADER (&headers)[5]) const
{
    const size_t step = size_t{m_numBlocksInMB} * 64;
    uint32_t total = 0;
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j) {
        mbSizes[j] = GetMBSize(psBlocks + j * step, headers[j]);
        total += mbSizes[j];
    }
    return total;
}

// First finds one QNO for the whole segment, then raises single macroblocks while bits remain. The
// search starts from the previous segment's result, since neighbours often need similar values,
// and walks up or down one step at a time. On return psDst and the headers describe the same
// levels, and lastQno holds the common QNO from the search, not the refined ones.
void CDVEncoder::DoKestrixQuantizationMCU(int16_t* psDst, DV_MBLOCK_HEADER (&headers)[5], const int16_t* psSrc,
                                          unsigned long& lastQno)
{
    const size_t step = size_t{m_numBlocksInMB} * 64;
    BlockMemo memo;
    // QuantizeMB and GetMBSize of macroblock j, through the memo.
    auto quantize_mb = [&](uint32_t j, DV_MBLOCK_HEADER& header) {
        for (uint32_t k = 0; k < m_numBlocksInMB; ++k) {
            DV_BLOCK_HEADER& h = k < m_numLumaBlocks ? header.luma[k] : header.chroma[k - m_numLumaBlocks];
            const int16_t* table = QuantTable(h.c1c0, header.qno);
            BlockMemo::Entry& e = memo.at(j, k);
            // The address of the table is the key. Forcing class 3 at QNO 0 selects row 12, which
            // no other class uses, so blocks changed in that way are always quantised and sized
            // afresh.
            if (e.table != table) {
                qvQuantizeBlock11BitsAndDescale_16s(psDst + j * step + 64 * k, &e.numLevels, psSrc + j * step + 64 * k,
                                                    table);
                e.table = table;
                e.measured = false;
            }
            // Copied even when nothing was quantised, because the header may be a working copy
            // whose count comes from another trial.
            h.numLevels = e.numLevels;
        }
    };
    auto mb_size = [&](uint32_t j, const DV_MBLOCK_HEADER& header) {
        uint32_t size = FixedMBBits();
        for (uint32_t k = 0; k < m_numBlocksInMB; ++k) {
            BlockMemo::Entry& e = memo.at(j, k);
            if (!e.measured) {
                const DV_BLOCK_HEADER& h = k < m_numLumaBlocks ? header.luma[k] : header.chroma[k - m_numLumaBlocks];
                qvGetBlockSizeVLC_DV_16s(&e.bits, psDst + j * step + 64 * k, h);
                e.measured = true;
            }
            size += e.bits;
        }
        return size;
    };
    uint32_t mbSizes[5];
    auto quantize_all = [&](uint32_t q) {
        uint32_t total = 0;
        for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j) {
            headers[j].qno = static_cast<uint8_t>(q);
            quantize_mb(j, headers[j]);
            mbSizes[j] = mb_size(j, headers[j]);
            total += mbSizes[j];
        }
        return total;
    };
    uint32_t q = static_cast<uint32_t>(lastQno & 15);
    uint32_t size = quantize_all(q);
    bool down = false;
    // The smallest possible size says nothing about the right QNO, so the finest one is tried at
    // once instead of climbing to it. If the size is still minimal, lastQno keeps its value and an
    // empty segment does not disturb the start of the next.
    if (size == DV_MIN_MCU_SIZE) {
        if (q != DV_MAX_QNO) {
            q = DV_MAX_QNO;
            size = quantize_all(q);
        }
        if (size <= DV_MCU_BIT_SIZE) {
            if (size != DV_MIN_MCU_SIZE)
                lastQno = DV_MAX_QNO;
            return;
        }
        down = true;
    } else if (q == DV_MAX_QNO) {
        if (size <= DV_MCU_BIT_SIZE) {
            lastQno = DV_MAX_QNO;
            return;
        }
        down = true;
    } else if (size <= DV_MCU_BIT_SIZE) {
        uint32_t next = q + 1;
        for (; next <= DV_MAX_QNO; ++next) {
            const uint32_t s = quantize_all(next);
            if (s > DV_MCU_BIT_SIZE) {
                // The failed trial has overwritten the levels, so the last QNO that fitted is
                // applied again. Starting at 8, if 9 fits and 10 does not, this restores 9 and q
                // ends as 9.
                size = quantize_all(next - 1);
                break;
            }
            size = s;
        }
        q = next - 1;
    } else {
        down = true;
    }
    if (down) {
        for (;;) {
            // No coarser QNO is left, so every block is moved to class 3, whose first row has the
            // largest steps. This is the last resort, and its result is accepted whatever its
            // size.
            if (q == DV_MIN_QNO) {
                for (DV_MBLOCK_HEADER& h : headers) {
                    for (uint32_t k = 0; k < m_numBlocksInMB; ++k)
                        (k < m_numLumaBlocks ? h.luma[k] : h.chroma[k - m_numLumaBlocks]).c1c0 = 3;
                }
                size = quantize_all(0);
                break;
            }
            --q;
            size = quantize_all(q);
            if (size <= DV_MCU_BIT_SIZE)
                break;
        }
    }

    // Refinement: finer quantisers for single macroblocks, round-robin.
    lastQno = q;
    // Raising a QNO costs bits, so a segment that already reaches the budget is left as it is.
    if (size >= DV_MCU_BIT_BUDGET)
        return;
    DV_MB_QUANT_PARAM records[5];
    RecordQueue queue;
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j) {
        records[j] = {headers[j], mbSizes[j], 0, j};
        if (headers[j].qno < DV_MAX_QNO)
            queue.push(&records[j]);
    }
    while (!queue.empty()) {
        DV_MB_QUANT_PARAM* r = queue.pop();
        ++r->header.qno;
        quantize_mb(r->mb, r->header);
        const uint32_t newSize = mb_size(r->mb, r->header);
        // Only this macroblock has changed, so its old size is swapped for the new one. With a
        // total of 2400, going from 450 to 500 gives 2450.
        const uint32_t total = size - r->bitSize + newSize;
        if (total > DV_MCU_BIT_SIZE) {
            // The raise is undone in the levels as well as in the header, since psDst is what gets
            // coded. The record is not queued again, so each turn either raises a QNO or drops a
            // macroblock, and the loop must end.
            --r->header.qno;
            quantize_mb(r->mb, r->header);
            continue;
        }
        r->bitSize = newSize;
        r->tuned = 1;
        size = total;
        // Going to the back of the queue gives the others their turn before this macroblock gets
        // another step.
        if (r->header.qno < DV_MAX_QNO)
            queue.push(r);
        if (size >= DV_MCU_BIT_BUDGET)
            break;
    }
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j)
        if (records[j].tuned)
            headers[j] = records[j].header;
}

void CDVEncoder::EncodeHuffman(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                               const DV_MBLOCK_HEADER (&headers)[5])
{
    qvEncodeMCUVLC_DV_16s(segment, psBlocks, headers);
}

void CDVCPRO50Encoder::EncodeHuffman(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                                     const DV_MBLOCK_HEADER (&headers)[5])
{
    qvEncodeMCUVLC_DVCPRO50_16s(segment, psBlocks, headers);
}

void CDVEncoder::EncodeMCU(DIF_VIDEO_BLOCK (&segment)[5], uint32_t i, uint32_t k, unsigned long& lastQno,
                           uint32_t threadIdx)
{
    int16_t* src = Scratch(threadIdx);
    // The scratch area holds the segment's coefficients and, after them, the quantised levels.
    // With six blocks to a macroblock that is 30 blocks, so the levels start at element 1920. Both
    // are needed, because each trial quantises from the untouched coefficients.
    int16_t* dst = src + size_t{m_numBlocksInMCU} * 64;
    m_imageReader.LoadMCU(src, i, k);
    DV_MBLOCK_HEADER headers[5]{};
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j) {
        int16_t* mb = src + size_t{j} * m_numBlocksInMB * 64;
        for (uint32_t b = 0; b < m_numLumaBlocks; ++b)
            ProcessBlock(headers[j].luma[b], mb + 64 * b, DV_LUMA_BLOCK);
        // The Cr block comes before the Cb block, and the headers must keep this order.
        ProcessBlock(headers[j].chroma[0], mb + 64 * m_numLumaBlocks, DV_CR_BLOCK);
        ProcessBlock(headers[j].chroma[1], mb + 64 * (m_numLumaBlocks + 1), DV_CB_BLOCK);
    }
    DoKestrixQuantizationMCU(dst, headers, src, lastQno);
    qvDVWriteVideoBlockIDs(m_pDestination[i], i, k, HeaderParameters());
    EncodeHuffman(segment, dst, headers);
}

void CDVEncoder::ShareOf(uint32_t t, uint32_t& begin, uint32_t& end) const
{
    const uint32_t n = kSegmentsPerSequence * m_numDIFSeq;
    // The end of one share is computed as the start of the next, so the shares meet without a gap
    // or an overlap.
    begin = qvShareBegin(t, n, m_numActiveThreads);
    end = qvShareBegin(t + 1, n, m_numActiveThreads);
}

eQvStatus CDVEncoder::EncodeSegment(uint32_t threadIdx)
{
    uint32_t begin, end;
    ShareOf(threadIdx, begin, end);
    // Only a starting point for the first search. It is local to the thread, so shares do not
    // depend on each other's progress.
    unsigned long lastQno = 8;
    const DV_HEADER_PARAMETERS params = HeaderParameters();
    for (uint32_t g = begin; g < end; ++g) {
        // Segments are numbered through the whole frame, so a share may begin or end inside a
        // sequence. With 27 segments to a sequence, segment 30 is sequence 1, segment 3.
        const uint32_t i = g / kSegmentsPerSequence, k = g % kSegmentsPerSequence;
        // Tying these blocks to a segment number has them written once, by whichever thread owns
        // that segment, even when two threads meet in one sequence. Segments 0, 3 and 6 bring
        // audio blocks 0, 1 and 2.
        if (k == 0)
            EncodeHeaderBlocks(m_pDestination[i], i);
        if (k % 3 == 0)
            qvDVWriteAudioBlock(m_pDestination[i], i, k / 3, params);
        EncodeMCU(*reinterpret_cast<DIF_VIDEO_BLOCK(*)[5]>(segment_of(m_pDestination, i, k)), i, k, lastQno,
                  threadIdx);
    }
    qvResetCpuState();
    return QV_STATUS_OK;
}

void* CDVEncoder::DVEncodingThreadRoutine(void* pContext)
{
    qvRunCodecWorker(static_cast<workers_t::context_t*>(pContext),
                     [](workers_t::context_t& c) { return c.Owner().EncodeSegment(c.Idx()); });
    return nullptr;
}

eQvStatus CDVEncoder::Encode(IMediaSample* pDestination, IVideoSample* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    const IMAGE& source = pSource->GetImage();
    // Not initialised: the empty stream description fails the size check.
    if (const eQvStatus s = IsEncodingPossible(source.format, &m_streamInfo); s != QV_STATUS_OK)
        return s;
    GetNumDIFSequences(m_numDIFSeq, m_sampleSize, source.format);
    // DVCPRO50 has two channels, so the total may be doubled: 10 and 20 sequences mean 525 lines,
    // while 12 and 24 leave a remainder and mean 625. StreamType depends on this value.
    m_numDIFSeqPerChannel = m_numDIFSeq % 10 == 0 ? DV_NUM_DIF_SEQ_525 : DV_NUM_DIF_SEQ_625;
    const qvAspectRatio aspect = pSource->GetAspectRatio();
    // Compares the ratio with 4:3 by cross-multiplying in 64 bits, which avoids division and
    // overflow. For 16:9, 36 < 48 selects wide; for 4:3, 12 < 12 is false, and so is 0 < 0 for an
    // unset ratio.
    m_disp = 4ull * aspect.height < 3ull * aspect.width ? VAUX_DISP_16_9 : VAUX_DISP_4_3;
    // Tested before the source is consumed, so the caller can come back with a larger buffer and
    // the same picture.
    if (pDestination->GetBufferSize() < m_sampleSize)
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    m_pDestination = reinterpret_cast<DIF_SEQUENCE*>(pDestination->GetBufferPointer());
    // A sample that only describes a picture has no data to consume.
    if (pSource->GetDataPointer()) {
        if (const eQvStatus s = pSource->MoveDataPointer(pSource->GetDataSize()); s != QV_STATUS_OK)
            return s;
    }
    if (const eQvStatus s = SetSource(pSource); s != QV_STATUS_OK)
        return s;
    const uint32_t threads = m_encParams.numThreads;
    m_numActiveThreads = threads < 1 ? 1 : threads;
    if (m_bUseInternalBuffer) {
        eQvStatus top, bottom;
        if (m_numActiveThreads == 1) {
            top = InputField(QV_TOP_FIELD, 0);
            bottom = InputField(QV_BOTTOM_FIELD, 0);
        } else {
            m_threadCtx.StartColourWorker();
            top = InputField(QV_TOP_FIELD, 0);
            // Waited for even if the top field failed, since the worker is still writing to the
            // intermediate picture. Both fields must be complete before encoding, because a
            // segment gathers its macroblocks from distant parts of the frame.
            bottom = m_threadCtx.WaitColourWorker();
        }
        if (bottom != QV_STATUS_OK)
            return bottom;
        if (top != QV_STATUS_OK)
            return top;
    }
    eQvStatus status;
    if (m_numActiveThreads == 1)
        status = qvRunCodecShare([this] { return EncodeSegment(0); });
    else
        status = m_threadCtx.Run(m_numActiveThreads, [this](workers_t::context_t&) { return EncodeSegment(0); });
    if (status != QV_STATUS_OK)
        return status;
    // The size and the time are set only after every share has succeeded, so a failed frame is not
    // announced as data.
    if (const eQvStatus s = pDestination->IncreaseDataSize(m_sampleSize); s != QV_STATUS_OK)
        return s;
    pDestination->SetTime(pSource->GetTime());
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
