// Frames: buffer layout, field views, readiness, ordinals.
#include "qv_h264_decoder/pictures/CH264Frame.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "qv_h264_decoder/pictures/CH264Slice.h"

// Lays out one sample buffer and one record array that a frame and its two fields share as
// interleaved views, and reports how much of that memory is final. The parameter sets must be in
// place before Initialize, which takes the dimensions from them, and slices already attached are
// bound to the new planes at its end. The grey fill runs inside Initialize or later, band by band;
// while a band is unfilled, the reference queries answer 0 rows and IsReady is false. Slices sit
// either with the frame picture or with its fields, and m_picStructure decides which are asked.
void ResetMacroBlockRecord(H264_MB_INFO& mb) {
    std::memset(&mb, 0, sizeof(mb));
    mb.mb_type = I_16x16;
    mb.mb_skip_type = Mb_Regular;
    // Must follow the zeroing: 0 is a valid reference index, so a cleared record would name the
    // first reference. Bytes of 0xFF read as -1 in a signed field.
    std::memset(mb.refIdx, 0xFF, sizeof(mb.refIdx));
    std::memset(mb.refNum, 0xFF, sizeof(mb.refNum));
}

// The fields point back at the frame so that the reference queries can get from a field view to
// the grey counts and the frame's structure.
CH264Frame::CH264Frame() {
    m_pBuffer.SetAlignment(64);
    m_pMbInfoAllocated.SetAlignment(64);
    SetOwningFrame(this);
    m_fields[H264_TOP_FIELD].SetOwningFrame(this);
    m_fields[H264_BOTTOM_FIELD].SetOwningFrame(this);
    Reset();
}

CH264Frame::~CH264Frame() = default;

// Clears state only: the buffers, slice lists, parameter sets and plane pointers stay as they were
// until they are set again.
void CH264Frame::Reset() {
    m_picStructure = m_frameStructure = H264_UNKNOWN_STRUCTURE;
    m_fields[H264_TOP_FIELD].m_picStructure = H264_PIC_UPPER_FIELD;
    m_fields[H264_BOTTOM_FIELD].m_picStructure = H264_PIC_LOWER_FIELD;
    m_refType = m_fields[0].m_refType = m_fields[1].m_refType = UNUSED_FOR_REFERENCE;
    m_dPicTime = {-1.0, -1.0};
    PicOrderCnt = m_fields[0].PicOrderCnt = m_fields[1].PicOrderCnt = 2147483647;
    m_firstFieldIdx = H264_TOP_FIELD;
    m_numFields = 0;
    m_isShown = 0;
    m_isIDR = 0;
    m_isLoneField = 0;
    m_greyLater = false;
    // A count left above zero would hold the reference queries at 0 rows and keep IsReady false.
    m_greyBandsUnclaimed = m_greyBandsUnfilled = 0;
}

// Keeps the frame number in 0..127 and the field numbers in 0..255, unique to each field. For n =
// 130, k is 2 and the fields get 4 and 5.
void CH264Frame::SetOrdinalNumber(uint32_t n) {
    const uint32_t k = n % 128;
    m_ordinalFrameNum = k;
    m_fields[H264_TOP_FIELD].m_ordinalFrameNum = 2 * k;
    m_fields[H264_BOTTOM_FIELD].m_ordinalFrameNum = 2 * k + 1;
}

// An MBAFF frame sets up both fields in full, a plain frame only copies its parameter sets to
// them, and a field picture leaves them alone here. The first error is returned, but the second
// field is still set up after it.
eQvStatus CH264Frame::SetPictureParameters(const H264_SEQ_PARAM_SET_EXT& sps, const H264_PIC_PARAM_SET_EXT& pps,
                                           const H264_PARTIAL_SLICE_HEADER& hdr) {
    eQvStatus r = CH264Picture::SetPictureParameters(sps, pps, hdr);
    if (hdr.mbaff_pic_flag) {
        for (uint32_t i = 0; i < 2; ++i) {
            const eQvStatus f = m_fields[i].SetPictureParameters(sps, pps, hdr);
            if (r == QV_STATUS_OK)
                r = f;
            // Set after the call above, which is given the frame's header, so that each view ends
            // up with its own parity.
            m_fields[i].m_picStructure = i == 0 ? H264_PIC_UPPER_FIELD : H264_PIC_LOWER_FIELD;
            m_fields[i].m_frameStructure = H264_PIC_FRAME_MBAFF;
        }
    } else if (!hdr.field_pic_flag) {
        // Field pictures that come later refer to the fields of this frame.
        for (CH264Picture& field : m_fields) {
            field.m_frameStructure = H264_PIC_FRAME;
            field.m_seqParamSet = m_seqParamSet;
            field.m_picParamSet = m_picParamSet;
        }
    }
    return r;
}

eQvStatus CH264Frame::UpdateHeaderInfo(const H264_SLICE_HEADER& hdr) {
    CH264Picture::UpdateHeaderInfo(hdr);
    if (hdr.mbaff_pic_flag) {
        m_fields[0].UpdateHeaderInfo(hdr);
        m_fields[1].UpdateHeaderInfo(hdr);
    }
    return QV_STATUS_OK;
}

// The fields take alternate record rows. With a stride of 121, top rows start at records 0, 242,
// 484 and bottom rows at 121, 363, 605.
void CH264Frame::SetMbInfoPointer(H264_MB_INFO* p, ptrdiff_t stride) {
    CH264Picture::SetMbInfoPointer(p, stride);
    m_fields[H264_TOP_FIELD].SetMbInfoPointer(p, 2 * stride);
    m_fields[H264_BOTTOM_FIELD].SetMbInfoPointer(p + stride, 2 * stride);
}

// For a field pair, frame rows are final only as far as the slower field has come: 64 top rows and
// 48 bottom rows give 2 * 48 = 96.
uint32_t CH264Frame::GetReadiness() const {
    if (m_picStructure == H264_PIC_FRAME)
        return CH264Picture::GetReadiness();
    return 2 * std::min(m_fields[0].GetReadiness(), m_fields[1].GetReadiness());
}

uint32_t CH264Frame::GetParsedRows() const {
    if (m_picStructure == H264_PIC_FRAME)
        return CH264Picture::GetParsedRows();
    return 2 * std::min(m_fields[0].GetParsedRows(), m_fields[1].GetParsedRows());
}

// A field of a frame picture has half the frame's rows, since the frame holds the slices: 96
// parsed frame rows answer 48. Unfilled grey comes first, because a later fill would overwrite
// samples.
uint32_t H264ReferenceParsedRows(const CH264Picture& picture) {
    const CH264Frame* frame = picture.GetOwningFrame();
    if (frame != nullptr && frame->m_greyBandsUnfilled != 0)
        return 0;
    if (frame == nullptr || frame == &picture)
        return picture.GetParsedRows();
    if (frame->m_picStructure == H264_PIC_FRAME)
        return frame->GetParsedRows() / 2;
    return picture.GetParsedRows();
}

uint32_t H264ReferenceReadiness(const CH264Picture& picture) {
    const CH264Frame* frame = picture.GetOwningFrame();
    if (frame != nullptr && frame->m_greyBandsUnfilled != 0)
        return 0;
    if (frame == nullptr || frame == &picture)
        return picture.GetReadiness();
    // A field of a frame picture: its rows are final where both fields' are, every other frame
    // row. A field of a field pair keeps its own slices.
    if (frame->m_picStructure == H264_PIC_FRAME)
        return frame->GetReadiness() / 2;
    return picture.GetReadiness();
}

namespace {

// Sixteen bytes a store: std::fill stored one sample at a time, and a tenth of a 10-bit 4:2:2
// intra picture's decoding went to it.
void FillSamples(uint16_t* p, uint16_t value, size_t count) {
    uint16_t run[8];
    std::fill(std::begin(run), std::end(run), value);
    size_t i = 0;
    // Testing i + 8 rather than count - 8 keeps a count below 8 from wrapping around. A count of
    // 20 copies two runs and leaves four samples to the fill below.
    for (; i + 8 <= count; i += 8)
        std::memcpy(p + i, run, sizeof(run));
    std::fill(p + i, p + count, value);
}

}  // namespace

// Neighbouring bands compute the same boundary, so rounding leaves no gap or overlap, and the last
// band ends exactly at m_greySamples.
void CH264Frame::FillGreyBand(uint32_t band) const {
    const size_t from = m_greySamples * band / kGreyBands;
    const size_t to = m_greySamples * (band + 1) / kGreyBands;
    // Luma fills up to split, chroma from there on; a band wholly on one side gets an empty other
    // part. At 1920x1088 in 4:2:0 with stride 1984, band 10 covers samples 2023680 to 2226048 and
    // luma ends at 2158592, inside it.
    const size_t split = std::clamp(m_greyLumaSamples, from, to);
    if (m_greyWide) {
        uint16_t* p = reinterpret_cast<uint16_t*>(m_pBuffer.get());
        FillSamples(p + from, m_greyLuma, split - from);
        FillSamples(p + split, m_greyChroma, to - split);
    } else {
        // With 8-bit samples both greys are 128 and a sample is a byte, so no split is needed.
        std::memset(m_pBuffer.get() + from, 128, to - from);
    }
}

// Tests for empty slice lists, so a second field that never got a slice does not hold the frame
// back.
bool CH264Frame::IsReady() const {
    if (m_greyBandsUnfilled != 0)
        return false;
    if (m_picStructure == H264_PIC_FRAME)
        return m_slices.empty();
    return m_fields[0].m_slices.empty() && m_fields[1].m_slices.empty();
}

void CH264Frame::FillLoneFieldLines() const {
    // Field pictures carry their parameter sets in the field, so the sample size comes from the
    // field that is present.
    const H264_SEQ_PARAM_SET& sps = m_fields[m_firstFieldIdx].m_seqParamSet;
    const size_t bytes = (sps.bit_depth_luma_minus8 || sps.bit_depth_chroma_minus8) ? 2 : 1;
    const ptrdiff_t stride = GetPlaneStride() * ptrdiff_t(bytes);
    // A top field fills line 2k + 1 from 2k, a bottom field 2k from 2k + 1.
    const ptrdiff_t from = m_firstFieldIdx == H264_TOP_FIELD ? 0 : 1;
    for (size_t p = 0; p < 3; ++p) {
        const qvSize dim = p ? m_chromaDim : m_lumaDim;
        if (dim.width <= 0 || GetPlane(p) == nullptr)
            continue;
        auto* base = static_cast<uint8_t*>(GetPlane(p));
        for (ptrdiff_t y = 0; y + 1 < ptrdiff_t(dim.height); y += 2)
            std::memcpy(base + (y + 1 - from) * stride, base + (y + from) * stride, size_t(dim.width) * bytes);
    }
}

eQvStatus CH264Frame::AllocateFrameBuffer(size_t bytes) { return m_pBuffer.Allocate(bytes); }
eQvStatus CH264Frame::AllocateMbInfo(size_t count) { return m_pMbInfoAllocated.Allocate(count); }

// Sizes and allocates the buffers, sets the grey, points the three views at the samples and
// records, and binds the slices last, as they take those pointers. A failure returns at once and
// leaves the earlier steps done.
eQvStatus CH264Frame::Initialize() {
    const CH264Picture& source = m_picStructure == H264_PIC_FRAME ? *this : m_fields[m_firstFieldIdx];
    const H264_SEQ_PARAM_SET& sps = source.m_seqParamSet;
    const uint32_t widthMbs = sps.pic_width_in_mbs_minus1 + 1;
    // Without frame_mbs_only_flag a map unit spans two macroblock rows of the frame: 34 units give
    // 68 rows, or 1088 lines.
    const uint32_t heightMbs = (2 - sps.frame_mbs_only_flag) * (sps.pic_height_in_map_units_minus1 + 1);
    const uint32_t width = 16 * widthMbs;
    const uint32_t height = 16 * heightMbs;
    const uint32_t stride = PlaneStride(width);
    const eH264ChromaFormatIdc chroma = sps.chroma_format_idc;
    qvSize chromaDim{};
    uint64_t samples = 0;
    switch (chroma) {
        // Cb and Cr lie side by side, each half a stride wide, so 4:2:0 chroma adds half the luma
        // size. The 64-bit product keeps large dimensions from overflowing.
        case H264_CHROMA_FORMAT_IDC_420: chromaDim = {width / 2, height / 2}; samples = uint64_t(stride) * height * 3 / 2; break;
        case H264_CHROMA_FORMAT_IDC_422: chromaDim = {width / 2, height}; samples = uint64_t(stride) * height * 2; break;
        case H264_CHROMA_FORMAT_IDC_444: chromaDim = {width, height}; samples = uint64_t(stride) * height * 3; break;
        case H264_CHROMA_FORMAT_IDC_400: samples = uint64_t(stride) * height; break;
        default: return QV_ERROR_INVALID_FORMAT;
    }
    // One component above 8 bits makes both 16-bit, yet each keeps its own grey: 8-bit luma with
    // 10-bit chroma gives 128 and 512.
    const bool wide = sps.bit_depth_luma_minus8 != 0 || sps.bit_depth_chroma_minus8 != 0;
    const uint64_t bytes = samples * (wide ? 2 : 1);
    if (AllocateFrameBuffer(size_t(bytes)) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    m_bufferBytes = size_t(bytes);
    // Mid-grey, so that areas no slice reaches show no stale picture.
    m_greyWide = wide;
    m_greySamples = size_t(samples);
    m_greyLumaSamples = size_t(stride) * height;
    m_greyLuma = uint16_t(128u << (wide ? sps.bit_depth_luma_minus8 : 0));
    m_greyChroma = uint16_t(128u << (wide ? sps.bit_depth_chroma_minus8 : 0));
    if (m_greyLater) {
        // Both counts are set before the frame is handed on, so it cannot pass for final before
        // its fill.
        m_greyBandsUnclaimed = m_greyBandsUnfilled = kGreyBands;
    } else {
        for (uint32_t b = 0; b < kGreyBands; ++b)
            FillGreyBand(b);
    }

    const qvSize lumaDim{width, height};
    const qvSize fieldLuma{width, height / 2};
    const qvSize fieldChroma{chromaDim.width, chromaDim.height / 2};
    if (wide) {
        uint16_t* base = reinterpret_cast<uint16_t*>(m_pBuffer.get());
        SetPlanePointers(base, stride, lumaDim, chromaDim, chroma, H264_PIC_FRAME);
        m_fields[0].SetPlanePointers(base, 2 * ptrdiff_t(stride), fieldLuma, fieldChroma, chroma, H264_PIC_UPPER_FIELD);
        // The bottom field starts one line down. Half the height at twice the stride spans the
        // same distance as the frame's luma, so its chroma pointer lands on the second chroma
        // line.
        m_fields[1].SetPlanePointers(base + stride, 2 * ptrdiff_t(stride), fieldLuma, fieldChroma, chroma, H264_PIC_LOWER_FIELD);
    } else {
        uint8_t* base = m_pBuffer.get();
        SetPlanePointers(base, stride, lumaDim, chromaDim, chroma, H264_PIC_FRAME);
        m_fields[0].SetPlanePointers(base, 2 * ptrdiff_t(stride), fieldLuma, fieldChroma, chroma, H264_PIC_UPPER_FIELD);
        m_fields[1].SetPlanePointers(base + stride, 2 * ptrdiff_t(stride), fieldLuma, fieldChroma, chroma, H264_PIC_LOWER_FIELD);
    }

    // Rounds the record stride up to an odd number: 120 macroblocks give 121, while 121 stays.
    // Code that steps between rows must use this stride, not the width.
    const uint32_t recordStride = widthMbs | 1u;
    const size_t count = size_t(recordStride) * heightMbs;
    if (const eQvStatus r = AllocateMbInfo(count); r != QV_STATUS_OK)
        return r;
    // Records no slice writes are read by deblocking, direct prediction and the export.
    for (size_t i = 0; i < count; ++i)
        ResetMacroBlockRecord(m_pMbInfoAllocated.get()[i]);
    SetMbInfoPointer(m_pMbInfoAllocated.get(), recordStride);

    // Without stored slice data there is nothing to bind, and the layout alone is complete.
    if (m_memPieces.empty())
        return QV_STATUS_OK;
    auto bind = [](CH264Picture& pic) -> eQvStatus {
        for (auto& s : pic.m_slices) {
            const eQvStatus r = s->SetPlanes(pic.m_pPlanes, pic.m_planeStride, pic.m_pMbInfo, pic.m_mbInfoStride);
            if (r != QV_STATUS_OK)
                return r;
        }
        return QV_STATUS_OK;
    };
    if (m_picStructure == H264_PIC_FRAME)
        return bind(*this);
    if (const eQvStatus r = bind(m_fields[m_firstFieldIdx]); r != QV_STATUS_OK)
        return r;
    // If the other field has no slices yet, its loop does nothing and returns success.
    return bind(m_fields[1 - m_firstFieldIdx]);
}
