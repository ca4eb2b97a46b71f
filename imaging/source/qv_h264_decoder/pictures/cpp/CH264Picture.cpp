// Pictures: parameter copies, header summary, dequantisation scales, readiness.
#include "qv_h264_decoder/pictures/CH264Picture.h"

#include <algorithm>
#include <cstring>

#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"

// ITU-T H.264 equation 8-315: v(m, 0..2) laid out per position parity.
const uint8_t normAdjust4x4[6][4] = {
    {10, 13, 13, 16}, {11, 14, 14, 18}, {13, 16, 16, 20}, {14, 18, 18, 23}, {16, 20, 20, 25}, {18, 23, 23, 29},
};

namespace {
// Equation 8-318: v(m, 0..5), expanded over (row % 4) + 4 * (column % 4).
constexpr uint8_t kV8x8[6][6] = {
    {20, 18, 32, 19, 25, 24}, {22, 19, 35, 21, 28, 26}, {26, 23, 42, 24, 33, 31},
    {28, 25, 45, 26, 35, 33}, {32, 28, 51, 30, 40, 38}, {36, 32, 58, 34, 46, 43},
};
constexpr int Class8x8(int r, int c) {
    if (r % 4 == 0 && c % 4 == 0) return 0;
    if (r % 2 == 1 && c % 2 == 1) return 1;
    if (r % 4 == 2 && c % 4 == 2) return 2;
    if ((r % 4 == 0 && c % 2 == 1) || (r % 2 == 1 && c % 4 == 0)) return 3;
    if ((r % 4 == 0 && c % 4 == 2) || (r % 4 == 2 && c % 4 == 0)) return 4;
    return 5;
}
struct Norm8x8 {
    uint8_t v[6][16];
};
constexpr Norm8x8 BuildNorm8x8() {
    Norm8x8 n{};
    for (int m = 0; m < 6; ++m)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                n.v[m][r + 4 * c] = kV8x8[m][Class8x8(r, c)];
    return n;
}
constexpr Norm8x8 kNorm8x8 = BuildNorm8x8();
}  // namespace

const uint8_t normAdjust8x8[6][16] = {
#define QV_ROW(m) {kNorm8x8.v[m][0], kNorm8x8.v[m][1], kNorm8x8.v[m][2], kNorm8x8.v[m][3], kNorm8x8.v[m][4], \
    kNorm8x8.v[m][5], kNorm8x8.v[m][6], kNorm8x8.v[m][7], kNorm8x8.v[m][8], kNorm8x8.v[m][9], kNorm8x8.v[m][10], \
    kNorm8x8.v[m][11], kNorm8x8.v[m][12], kNorm8x8.v[m][13], kNorm8x8.v[m][14], kNorm8x8.v[m][15]}
    QV_ROW(0), QV_ROW(1), QV_ROW(2), QV_ROW(3), QV_ROW(4), QV_ROW(5),
#undef QV_ROW
};

CH264Picture::CH264Picture() {
    m_pScaleMatrices4x4.SetAlignment(64);
    m_pScaleMatrices8x8.SetAlignment(64);
}

CH264Picture::~CH264Picture() = default;

eQvStatus CH264Picture::SetPictureParameters(const H264_SEQ_PARAM_SET_EXT& sps, const H264_PIC_PARAM_SET_EXT& pps,
                                             const H264_PARTIAL_SLICE_HEADER& hdr) {
    m_seqParamSet = sps;
    m_picParamSet = pps;
    m_slcHeaderInfo = {};
    m_slcHeaderInfo.IdrPicFlag = hdr.IdrPicFlag;
    m_slcHeaderInfo.nal_ref_idc = hdr.nal_ref_idc;
    m_slcHeaderInfo.frame_num = hdr.frame_num;
    m_slcHeaderInfo.field_pic_flag = hdr.field_pic_flag;
    m_slcHeaderInfo.bottom_field_flag = hdr.bottom_field_flag;
    m_slcHeaderInfo.mbaff_pic_flag = hdr.mbaff_pic_flag;
    m_seiPicTimig = {};
    if (const eQvStatus r = SetScalingLists(pps.ScalingList4x4, pps.ScalingList8x8); r != QV_STATUS_OK)
        return r;
    if (hdr.field_pic_flag) {
        m_frameStructure = H264_PIC_FIELD_PAIR;
        m_picStructure = hdr.bottom_field_flag ? H264_PIC_LOWER_FIELD : H264_PIC_UPPER_FIELD;
    } else {
        m_picStructure = H264_PIC_FRAME;
        m_frameStructure = hdr.mbaff_pic_flag ? H264_PIC_FRAME_MBAFF : H264_PIC_FRAME;
    }
    return QV_STATUS_OK;
}

eQvStatus CH264Picture::UpdateHeaderInfo(const H264_SLICE_HEADER& hdr) {
    m_slcHeaderInfo.IdrPicFlag = hdr.IdrPicFlag;
    m_slcHeaderInfo.nal_ref_idc = hdr.nal_ref_idc;
    m_slcHeaderInfo.frame_num = hdr.frame_num;
    m_slcHeaderInfo.field_pic_flag = hdr.field_pic_flag;
    m_slcHeaderInfo.bottom_field_flag = hdr.bottom_field_flag;
    m_slcHeaderInfo.mbaff_pic_flag = hdr.mbaff_pic_flag;
    m_slcHeaderInfo.long_term_reference_flag = hdr.long_term_reference_flag;
    return QV_STATUS_OK;
}

void CH264Picture::SetMbInfoPointer(H264_MB_INFO* p, ptrdiff_t stride) {
    m_pMbInfo = p;
    m_mbInfoStride = stride;
}

uint32_t CH264Picture::GetReadiness() const {
    if (m_slices.empty())
        return m_picStructure == H264_PIC_FRAME ? 0xFFFFFFFFu : 0x7FFFFFFFu;
    // The oldest unfinished slice holds the first macroblock that is not final: not yet decoded,
    // or not yet filtered unless its slice has no filter. Filtering a row also rewrites the
    // three luma rows above it (four in MBAFF frames, whose field-mode top edges change two rows
    // of each field), across a slice boundary too, so those do not count yet.
    const CH264Slice& s = *m_slices.front();
    const uint32_t row = s.m_slcHeader.disable_deblocking_filter_idc == 1 ? s.m_recCtx.mbY : s.m_debCtx.mbY;
    const uint32_t rewritten = s.m_slcHeader.mbaff_pic_flag ? 4 : 3;
    return row == 0 ? 0 : 16 * row - rewritten;
}

uint32_t CH264Picture::GetParsedRows() const {
    // The first slice still parsing holds the first row not parsed; the slices before it have
    // all their rows parsed, whether constructed yet or not.
    for (const auto& s : m_slices)
        if (s->m_decCtx.mbAddr < s->m_decCtx.mbLast)
            return 16 * s->m_decCtx.mbY;
    return m_picStructure == H264_PIC_FRAME ? 0xFFFFFFFFu : 0x7FFFFFFFu;
}

eQvStatus CH264Picture::SetScalingLists(const int16_t (*lists4x4)[16], const int16_t (*lists8x8)[64]) {
    // Matrices are built for every picture that takes the High processors, whatever its
    // profile_idc; the processor decides whether the PPS's tools use them.
    if (!QuovantSoftware::H264UsesHighProcessor(m_seqParamSet, m_picParamSet))
        return QV_STATUS_OK;
    if (m_pScaleMatrices4x4.Allocate(576) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    int16_t* s4 = m_pScaleMatrices4x4.get();
    for (int m = 0; m < 6; ++m)
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 16; ++i) {
                const int row = i / 4, column = i % 4;
                const int v = normAdjust4x4[m][(row & 1) + 2 * (column & 1)];
                s4[(m * 6 + k) * 16 + i] = int16_t(lists4x4[k][i] * v);
            }
    if (!m_picParamSet.transform_8x8_mode_flag)
        return QV_STATUS_OK;
    if (m_pScaleMatrices8x8.Allocate(768) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    int16_t* s8 = m_pScaleMatrices8x8.get();
    for (int m = 0; m < 6; ++m)
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 64; ++i) {
                const int row = i / 8, column = i % 8;
                const int v = normAdjust8x8[m][(row % 4) + 4 * (column % 4)];
                s8[(m * 2 + k) * 64 + i] = int16_t(lists8x8[k][i] * v);
            }
    return QV_STATUS_OK;
}

void CH264Picture::MarkSliceAsDone(CH264Slice& slice) {
    const auto it = std::find_if(m_slices.begin(), m_slices.end(), [&](const auto& p) { return p.get() == &slice; });
    if (it != m_slices.end())
        m_usedSlices.splice(m_usedSlices.begin(), m_slices, it);
}
