// Reference rows of the deblocking families.
#include "qv_h264_functions/c/qv_h264_deblocking_reference.h"
#include "qv_h264_functions/qv_h264_deblocking_rows.h"

#include <type_traits>

namespace {

using namespace qv_deblocking_detail;

// Runs walk with the record's clip: the 8-bit rows clip to 0..255 whatever
// bitDepth says, the 16-bit ones to the depth's range.
template <class record_t, class walk_t>
void with_clip(const record_t& r, const walk_t& walk) {
    // The sample size decides at compile time, so a walk is instantiated only with the clip of its
    // own sample type. A bitDepth of 10 gives an upper bound of (1 << 10) - 1 = 1023.
    if constexpr (sizeof(*r.pPlane) == 1)
        walk(clip_8u{});
    else
        walk(clip_depth{(1 << r.bitDepth) - 1});
}

// vertical names the direction of the edge, not of the filtering: true filters along rows, across
// the edges at columns 0, 4, 8 and 12.
template <bool vertical, class record_t>
void luma_edges_reference(const record_t* pParams) {
    // planePitch is later added to a T pointer, so it counts samples, not bytes.
    const record_t& r = *pParams;
    using T = std::remove_pointer_t<decltype(r.pPlane)>;
    // Entry 0 serves the macroblock edge, entry 1 the three inner edges.
    const T alpha[2] = {r.alpha[0], r.alpha[1]};
    const T beta[2] = {r.beta[0], r.beta[1]};
    T thresholds[16];
    // Four thresholds per edge, edge by edge, indexed like the strengths: segment 2 of edge 3 is
    // entry 4 * 3 + 2 = 14. The copy gives the walk one common T for plane, limits and thresholds.
    for (int i = 0; i < 16; ++i)
        thresholds[i] = r.clipValues[i];
    const uint8_t* bs = qvDeblockingStrengths(r);
    // Generic because the clip's type is chosen inside with_clip. Capturing by reference works
    // since with_clip calls the walk before it returns.
    const auto walk = [&](auto clip) {
        if constexpr (vertical)
            luma_vertical(r.pPlane, ptrdiff_t(r.planePitch), alpha, beta, thresholds, bs, clip);
        else
            luma_horizontal(r.pPlane, ptrdiff_t(r.planePitch), alpha, beta, thresholds, bs, clip);
    };
    with_clip(r, walk);
}

// The record's tC0 of luma edges 0 and 2 as the chroma walk takes them.
template <int rows, class record_t>
void chroma_vertical_reference(const record_t* pParams) {
    const record_t& r = *pParams;
    using T = std::remove_pointer_t<decltype(r.pPlane)>;
    const T alpha[2] = {r.alpha[0], r.alpha[1]};
    const T beta[2] = {r.beta[0], r.beta[1]};
    T thresholds[8];
    // Chroma edge 1 lies on luma edge 2, so its thresholds come from record entries 8 to 11 and
    // are packed into 4 to 7. The strengths are not packed; the walk itself steps by 8 through
    // them.
    for (int i = 0; i < 4; ++i) {
        thresholds[i] = r.clipValues[i];
        thresholds[4 + i] = r.clipValues[8 + i];
    }
    // The segment length follows from rows: row 5 belongs to segment 5 / 2 = 2 when rows is 8, and
    // to 5 / 4 = 1 when it is 16.
    const auto walk = [&](auto clip) {
        chroma_vertical(r.pPlane, ptrdiff_t(r.planePitch), rows, alpha, beta, thresholds, qvDeblockingStrengths(r), clip);
    };
    with_clip(r, walk);
}

// The left edge of an MBAFF half: luma, tC0 and bS of its four segments two
// rows each; or 4:2:2 chroma, eight rows.
template <bool chroma, class record_t>
void mbaff_reference(const record_t* pParams) {
    const record_t& r = *pParams;
    using T = std::remove_pointer_t<decltype(r.pPlane)>;
    T thresholds[4];
    for (int i = 0; i < 4; ++i)
        thresholds[i] = r.clipValues[i];
    // Only the macroblock edge's limits are used. The walks return without touching a sample when
    // alpha is 0 or all four strengths are zero.
    const int alpha = int(r.alpha[0]), beta = int(r.beta[0]);
    const auto walk = [&](auto clip) {
        // Both walks cover eight rows with two per segment: row 5 uses entry 2 in either.
        if constexpr (chroma)
            chroma_mbaff(r.pPlane, ptrdiff_t(r.planePitch), 8, alpha, beta, thresholds, qvDeblockingStrengths(r), clip);
        else
            luma_mbaff(r.pPlane, ptrdiff_t(r.planePitch), alpha, beta, thresholds, qvDeblockingStrengths(r), clip);
    };
    with_clip(r, walk);
}

}  // namespace

void qv_deblocking_filter_luma_horz_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    luma_edges_reference<false>(pParams);
}

void qv_deblocking_filter_luma_horz_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    luma_edges_reference<false>(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    luma_edges_reference<true>(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    luma_edges_reference<true>(pParams);
}

// Takes plain pointers instead of a record. pThresholds holds eight packed values, four per edge,
// while pBs keeps the luma layout: the second edge reads bytes 8 to 11, so twelve must be
// readable.
void deblocking_chroma_horz_edge_h264_8u_reference(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                                   const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs) {
    chroma_horizontal_420(pSrcDst, ptrdiff_t(srcdstStep), pAlpha, pBeta, pThresholds, pBs, clip_8u{});
}

void deblocking_chroma420_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    chroma_vertical_reference<8>(pParams);
}

void deblocking_chroma422_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    chroma_vertical_reference<16>(pParams);
}

void deblocking_chroma420_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    chroma_vertical_reference<8>(pParams);
}

void deblocking_chroma422_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    chroma_vertical_reference<16>(pParams);
}

void qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    mbaff_reference<false>(pParams);
}

void qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    mbaff_reference<false>(pParams);
}

void deblocking_chroma422_mbaff_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    mbaff_reference<true>(pParams);
}

void deblocking_chroma422_mbaff_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    mbaff_reference<true>(pParams);
}

void deblocking_chroma422_horz_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r = *pParams;
    const uint16_t alpha[2] = {r.alpha[0], r.alpha[1]};
    const uint16_t beta[2] = {r.beta[0], r.beta[1]};
    uint16_t thresholds[16];
    // Unlike the vertical chroma rows, this one needs all 16 thresholds, because each of the four
    // chroma edges takes those of the luma edge with the same number.
    for (int i = 0; i < 16; ++i)
        thresholds[i] = r.clipValues[i];
    chroma_horizontal_422(r.pPlane, ptrdiff_t(r.planePitch), alpha, beta, thresholds, qvDeblockingStrengths(r),
                          clip_depth{(1 << r.bitDepth) - 1});
}
