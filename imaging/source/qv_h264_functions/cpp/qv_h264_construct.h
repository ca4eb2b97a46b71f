// The straight-line construction sequences, written once over the four
// variants (8u or 16u, flat or matrix dequantisation). Each variant names
// the prediction and transform entry points it calls.
#pragma once

#include "qv_h264_functions/qv_h264_functions.h"

#include <cstddef>
#include <utility>

namespace qv_h264_construct_detail {

struct Construct8U {
    using luma_t = QV_CONSTRUCT_LUMA_BLOCK_H264_8U;
    using chroma_t = QV_CONSTRUCT_CHROMA_BLOCK_H264_8U;
    using predict_luma_t = QV_PREDICT_INTRA_LUMA_H264_8U;
    using predict_chroma_t = QV_PREDICT_INTRA_CHROMA_H264_8U;
    using add_t = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S;
    using dc_t = QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S;
    using residual_t = int16_t;
    static constexpr bool kScale = false;
    static constexpr bool kHighDepth = false;
    static void predict4x4(const predict_luma_t* p) { qvPredictIntraLuma4x4_H264_8u(p); }
    static void predict8x8(const predict_luma_t* p) { qvPredictIntraLuma8x8_H264_8u(p); }
    static void predict16x16(const predict_luma_t* p) { qvPredictIntraLuma16x16_H264_8u(p); }
    static void predictChroma420(const predict_chroma_t* p) { qvPredictIntraChroma420_H264_8u(p); }
    static void predictChroma422(const predict_chroma_t* p) { qvPredictIntraChroma422_H264_8u(p); }
    static void lumaDC(dc_t* p) { qvInverseQuantTransformLumaDCBlock_H264_16s(p); }
    static void chroma420DC(uint32_t cbp, dc_t* p) { qvInverseQuantTransformChroma420DCBlock_H264_16s(cbp, p); }
    static void chroma422DC(uint32_t cbp, dc_t* p) { qvInverseQuantTransformChroma422DCBlock_H264_16s(cbp, p); }
    static void add4x4(add_t* p) { qvInverseQuantTransformAddBlock4x4_H264_16s(p); }
    static void addIntraPair(uint32_t cbp, add_t* p, const residual_t* dc) { qvInverseQuantTransformAddIntraBlocks4x4_H264_16s(cbp, p, dc); }
    static void addInterPair(uint32_t cbp, add_t* p) { qvInverseQuantTransformAddInterBlocks4x4_H264_16s(cbp, p); }
    static void add8x8(add_t* p) { qvInverseQuantTransformAddBlock8x8_H264_16s(p); }
};

struct ConstructScale8U {
    using luma_t = QV_CONSTRUCT_LUMA_BLOCK_H264_8U;
    using chroma_t = QV_CONSTRUCT_CHROMA_BLOCK_H264_8U;
    using predict_luma_t = QV_PREDICT_INTRA_LUMA_H264_8U;
    using predict_chroma_t = QV_PREDICT_INTRA_CHROMA_H264_8U;
    using add_t = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S;
    using dc_t = QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S;
    using residual_t = int16_t;
    static constexpr bool kScale = true;
    static constexpr bool kHighDepth = false;
    static void predict4x4(const predict_luma_t* p) { qvPredictIntraLuma4x4_H264_8u(p); }
    static void predict8x8(const predict_luma_t* p) { qvPredictIntraLuma8x8_H264_8u(p); }
    static void predict16x16(const predict_luma_t* p) { qvPredictIntraLuma16x16_H264_8u(p); }
    static void predictChroma420(const predict_chroma_t* p) { qvPredictIntraChroma420_H264_8u(p); }
    static void predictChroma422(const predict_chroma_t* p) { qvPredictIntraChroma422_H264_8u(p); }
    static void lumaDC(dc_t* p) { qvInverseScaleTransformLumaDCBlock_H264_16s(p); }
    static void chroma420DC(uint32_t cbp, dc_t* p) { qvInverseScaleTransformChroma420DCBlock_H264_16s(cbp, p); }
    static void chroma422DC(uint32_t cbp, dc_t* p) { qvInverseScaleTransformChroma422DCBlock_H264_16s(cbp, p); }
    static void add4x4(add_t* p) { qvInverseScaleTransformAddBlock4x4_H264_16s(p); }
    static void addIntraPair(uint32_t cbp, add_t* p, const residual_t* dc) { qvInverseScaleTransformAddIntraBlocks4x4_H264_16s(cbp, p, dc); }
    static void addInterPair(uint32_t cbp, add_t* p) { qvInverseScaleTransformAddInterBlocks4x4_H264_16s(cbp, p); }
    static void add8x8(add_t* p) { qvInverseScaleTransformAddBlock8x8_H264_16s(p); }
};

struct Construct16U {
    using luma_t = QV_CONSTRUCT_LUMA_BLOCK_H264_16U;
    using chroma_t = QV_CONSTRUCT_CHROMA_BLOCK_H264_16U;
    using predict_luma_t = QV_PREDICT_INTRA_LUMA_H264_16U;
    using predict_chroma_t = QV_PREDICT_INTRA_CHROMA_H264_16U;
    using add_t = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S;
    using dc_t = QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S;
    using residual_t = int32_t;
    static constexpr bool kScale = false;
    static constexpr bool kHighDepth = true;
    static void predict4x4(const predict_luma_t* p) { qvPredictIntraLuma4x4_H264_16u(p); }
    static void predict8x8(const predict_luma_t* p) { qvPredictIntraLuma8x8_H264_16u(p); }
    static void predict16x16(const predict_luma_t* p) { qvPredictIntraLuma16x16_H264_16u(p); }
    static void predictChroma420(const predict_chroma_t* p) { qvPredictIntraChroma420_H264_16u(p); }
    static void predictChroma422(const predict_chroma_t* p) { qvPredictIntraChroma422_H264_16u(p); }
    static void lumaDC(dc_t* p) { qvInverseQuantTransformLumaDCBlock_H264_32s(p); }
    static void chroma420DC(uint32_t cbp, dc_t* p) { qvInverseQuantTransformChroma420DCBlock_H264_32s(cbp, p); }
    static void chroma422DC(uint32_t cbp, dc_t* p) { qvInverseQuantTransformChroma422DCBlock_H264_32s(cbp, p); }
    static void add4x4(add_t* p) { qvInverseQuantTransformAddBlock4x4_H264_32s(p); }
    static void addIntraPair(uint32_t cbp, add_t* p, const residual_t* dc) { qvInverseQuantTransformAddIntraBlocks4x4_H264_32s(cbp, p, dc); }
    static void addInterPair(uint32_t cbp, add_t* p) { qvInverseQuantTransformAddInterBlocks4x4_H264_32s(cbp, p); }
    static void add8x8(add_t* p) { qvInverseQuantTransformAddBlock8x8_H264_32s(p); }
};

struct ConstructScale16U {
    using luma_t = QV_CONSTRUCT_LUMA_BLOCK_H264_16U;
    using chroma_t = QV_CONSTRUCT_CHROMA_BLOCK_H264_16U;
    using predict_luma_t = QV_PREDICT_INTRA_LUMA_H264_16U;
    using predict_chroma_t = QV_PREDICT_INTRA_CHROMA_H264_16U;
    using add_t = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S;
    using dc_t = QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S;
    using residual_t = int32_t;
    static constexpr bool kScale = true;
    static constexpr bool kHighDepth = true;
    static void predict4x4(const predict_luma_t* p) { qvPredictIntraLuma4x4_H264_16u(p); }
    static void predict8x8(const predict_luma_t* p) { qvPredictIntraLuma8x8_H264_16u(p); }
    static void predict16x16(const predict_luma_t* p) { qvPredictIntraLuma16x16_H264_16u(p); }
    static void predictChroma420(const predict_chroma_t* p) { qvPredictIntraChroma420_H264_16u(p); }
    static void predictChroma422(const predict_chroma_t* p) { qvPredictIntraChroma422_H264_16u(p); }
    static void lumaDC(dc_t* p) { qvInverseScaleTransformLumaDCBlock_H264_32s(p); }
    static void chroma420DC(uint32_t cbp, dc_t* p) { qvInverseScaleTransformChroma420DCBlock_H264_32s(cbp, p); }
    static void chroma422DC(uint32_t cbp, dc_t* p) { qvInverseScaleTransformChroma422DCBlock_H264_32s(cbp, p); }
    static void add4x4(add_t* p) { qvInverseScaleTransformAddBlock4x4_H264_32s(p); }
    static void addIntraPair(uint32_t cbp, add_t* p, const residual_t* dc) { qvInverseScaleTransformAddIntraBlocks4x4_H264_32s(cbp, p, dc); }
    static void addInterPair(uint32_t cbp, add_t* p) { qvInverseScaleTransformAddInterBlocks4x4_H264_32s(cbp, p); }
    static void add8x8(add_t* p) { qvInverseScaleTransformAddBlock8x8_H264_32s(p); }
};

// 8u variants put 8 into every record and never read the caller's depth.
template <class Ops, class Rec>
uint32_t depth_of(const Rec* r)
{
    return Ops::kHighDepth ? r->bitDepth : 8;
}

template <class Ops>
const uint16_t* matrix_of(const uint16_t* m)
{
    return Ops::kScale ? m : nullptr;
}

template <class Ops>
typename Ops::add_t add_record(const typename Ops::luma_t* r)
{
    return {r->pPlane, static_cast<ptrdiff_t>(r->planeStride), r->pCoeffs, matrix_of<Ops>(r->pScaleMatrix), r->Qp,
            depth_of<Ops>(r)};
}

template <class Ops>
typename Ops::predict_luma_t predict_record(const typename Ops::luma_t* r, int x, int y, uint32_t mask, uint8_t mode)
{
    return {r->pPlane + y * r->planeStride + x, static_cast<ptrdiff_t>(r->planeStride), mask,
            static_cast<eH264IntraPredLumaMode>(mode), depth_of<Ops>(r)};
}

// Intra 4x4, in luma4x4BlkIdx order: position and the block's neighbours
// from the macroblock's bits n.
struct Block4x4 {
    int x, y;
};
inline constexpr Block4x4 kBlocks4x4[16] = {{0, 0}, {4, 0}, {0, 4},  {4, 4},  {8, 0}, {12, 0}, {8, 4},  {12, 4},
                                            {0, 8}, {4, 8}, {0, 12}, {4, 12}, {8, 8}, {12, 8}, {8, 12}, {12, 12}};

constexpr uint32_t mask_4x4(int k, uint32_t n)
{
    const uint32_t leftIfTop = (n & H264_LEFT_TOP) ? H264_LEFT : 0;
    const uint32_t leftIfBottom = (n & H264_LEFT_BOTTOM) ? H264_LEFT : 0;
    const uint32_t aboveIfAbove = (n & H264_ABOVE) ? (H264_ABOVE | H264_ABOVE_RIGHT) : 0;
    switch (k) {
    case 0: return leftIfTop | aboveIfAbove;
    case 1: return H264_LEFT | aboveIfAbove;
    case 2: return leftIfTop | H264_ABOVE | H264_ABOVE_RIGHT;
    case 3: return H264_LEFT | H264_ABOVE | H264_ABOVE_LEFT;
    case 4: return H264_LEFT | aboveIfAbove;
    case 5: return H264_LEFT | (n & (H264_ABOVE | H264_ABOVE_RIGHT));
    case 8:
    case 10: return leftIfBottom | H264_ABOVE | H264_ABOVE_RIGHT;
    case 6:
    case 9:
    case 12:
    case 14: return H264_LEFT | H264_ABOVE | H264_ABOVE_RIGHT;
    default: return H264_LEFT | H264_ABOVE; // 7, 11, 13, 15: the above-right block comes later
    }
}

template <class Ops, size_t k>
void intra_4x4_block(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    constexpr Block4x4 b = kBlocks4x4[k];
    const auto pred = predict_record<Ops>(r, b.x, b.y, mask_4x4(k, r->availableNeighbours),
                                          r->pIntraPredModes[4 * (b.y / 4) + b.x / 4]);
    Ops::predict4x4(&pred);
    if (r->lumaCBP & (1u << (k + 1))) {
        t.pPlane = pred.pPlane;
        Ops::add4x4(&t);
    }
}

template <class Ops>
void intra_luma_4x4(const typename Ops::luma_t* r)
{
    auto t = add_record<Ops>(r);
    [&]<size_t... k>(std::index_sequence<k...>) { (intra_4x4_block<Ops, k>(r, t), ...); }(std::make_index_sequence<16>{});
}

// The pairs of horizontally adjacent 4x4 blocks: left block position and
// the index of its DC value in the raster DC array.
struct Pair {
    int x, y, dc;
};
inline constexpr Pair kPairs[8] = {{0, 0, 0}, {0, 4, 4}, {8, 0, 2}, {8, 4, 6}, {0, 8, 8}, {0, 12, 12}, {8, 8, 10}, {8, 12, 14}};

template <class Ops, size_t p>
void inter_pair(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    constexpr Pair q = kPairs[p];
    const uint32_t bits = (r->lumaCBP >> (2 * p + 1)) & 3;
    if (bits) {
        t.pPlane = r->pPlane + q.y * r->planeStride + q.x;
        Ops::addInterPair(bits, &t);
    }
}

template <class Ops>
void inter_luma_4x4(const typename Ops::luma_t* r)
{
    auto t = add_record<Ops>(r);
    [&]<size_t... p>(std::index_sequence<p...>) { (inter_pair<Ops, p>(r, t), ...); }(std::make_index_sequence<8>{});
}

// Intra 8x8: block b at (8 (b & 1), 8 (b >> 1)), mode of its top-left 4x4 block.
constexpr uint32_t mask_8x8(int b, uint32_t n)
{
    switch (b) {
    case 0:
        return ((n & H264_LEFT_TOP) ? H264_LEFT : 0) | ((n & H264_ABOVE) ? (H264_ABOVE | H264_ABOVE_RIGHT) : 0) |
               (n & H264_ABOVE_LEFT);
    case 1: return H264_LEFT | (n & (H264_ABOVE | H264_ABOVE_RIGHT)) | ((n & H264_ABOVE) ? H264_ABOVE_LEFT : 0);
    case 2:
        return ((n & H264_LEFT_BOTTOM) ? H264_LEFT : 0) | H264_ABOVE | H264_ABOVE_RIGHT |
               ((n & H264_ABOVE_LEFT_AUX) ? H264_ABOVE_LEFT : 0);
    default: return H264_LEFT | H264_ABOVE | H264_ABOVE_LEFT;
    }
}
inline constexpr uint8_t kModeEntry8x8[4] = {0, 2, 8, 10};

template <class Ops, size_t b>
void intra_8x8_block(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    constexpr int x = 8 * (b & 1), y = 8 * (b >> 1);
    const auto pred = predict_record<Ops>(r, x, y, mask_8x8(b, r->availableNeighbours), r->pIntraPredModes[kModeEntry8x8[b]]);
    Ops::predict8x8(&pred);
    if (r->lumaCBP & (0x1Eu << (4 * b))) {
        t.pPlane = pred.pPlane;
        Ops::add8x8(&t);
    }
}

template <class Ops>
void intra_luma_8x8(const typename Ops::luma_t* r)
{
    auto t = add_record<Ops>(r);
    [&]<size_t... b>(std::index_sequence<b...>) { (intra_8x8_block<Ops, b>(r, t), ...); }(std::make_index_sequence<4>{});
}

template <class Ops, size_t b>
void inter_8x8_block(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    if (r->lumaCBP & (0x1Eu << (4 * b))) {
        t.pPlane = r->pPlane + 8 * (b >> 1) * r->planeStride + 8 * (b & 1);
        Ops::add8x8(&t);
    }
}

template <class Ops>
void inter_luma_8x8(const typename Ops::luma_t* r)
{
    auto t = add_record<Ops>(r);
    [&]<size_t... b>(std::index_sequence<b...>) { (inter_8x8_block<Ops, b>(r, t), ...); }(std::make_index_sequence<4>{});
}

template <class Ops, size_t p>
void intra_16x16_pair(const typename Ops::luma_t* r, typename Ops::add_t& t, const typename Ops::residual_t* dc)
{
    constexpr Pair q = kPairs[p];
    t.pPlane = r->pPlane + q.y * r->planeStride + q.x;
    Ops::addIntraPair((r->lumaCBP >> (2 * p + 1)) & 3, &t, dc + q.dc);
}

template <class Ops>
void intra_luma_16x16(const typename Ops::luma_t* r)
{
    const auto pred = predict_record<Ops>(r, 0, 0, r->availableNeighbours, r->pIntraPredModes[0]);
    Ops::predict16x16(&pred);
    if (!(r->lumaCBP & 1)) {
        // Without a DC block the AC blocks are plain 4x4 blocks from the run's start.
        if (r->lumaCBP & 0x1FFFE)
            inter_luma_4x4<Ops>(r);
        return;
    }
    typename Ops::residual_t dc[16];
    typename Ops::dc_t d{dc, r->pCoeffs, matrix_of<Ops>(r->pScaleMatrix), r->Qp, depth_of<Ops>(r)};
    Ops::lumaDC(&d);
    // The luma DC kernel leaves its cursor; the AC blocks follow its 16 coefficients.
    auto t = add_record<Ops>(r);
    t.pCoeffs = r->pCoeffs + 16;
    // Every pair is called: each block receives its DC value even without AC.
    [&]<size_t... p>(std::index_sequence<p...>) { (intra_16x16_pair<Ops, p>(r, t, dc), ...); }(std::make_index_sequence<8>{});
}

template <class Ops, int Rows>
void chroma_residual(const typename Ops::chroma_t* r)
{
    typename Ops::residual_t dc[2][8];
    const uint32_t depth = depth_of<Ops>(r);
    // 4:2:2 DC blocks use the matrix prepared for qP + 3.
    auto dcMatrix = [&](int p) { return matrix_of<Ops>(Rows == 4 ? r->pScaleMatrixDC[p] : r->pScaleMatrix[p]); };
    typename Ops::dc_t d{dc[0], r->pCoeffs, dcMatrix(0), r->Qp[0], depth};
    if constexpr (Rows == 2)
        Ops::chroma420DC(r->chromaCBP[0] & 1, &d);
    else
        Ops::chroma422DC(r->chromaCBP[0] & 1, &d);
    d.pValues = dc[1];
    d.pScaleMatrix = dcMatrix(1);
    d.Qp = r->Qp[1];
    if constexpr (Rows == 2)
        Ops::chroma420DC(r->chromaCBP[1] & 1, &d);
    else
        Ops::chroma422DC(r->chromaCBP[1] & 1, &d);

    typename Ops::add_t t{nullptr, static_cast<ptrdiff_t>(r->planeStride), d.pCoeffs, nullptr, 0, depth};
    for (int p = 0; p < 2; ++p) {
        if (!r->chromaCBP[p])
            continue;
        t.Qp = r->Qp[p];
        t.pScaleMatrix = matrix_of<Ops>(r->pScaleMatrix[p]);
        [&]<size_t... row>(std::index_sequence<row...>) {
            ((t.pPlane = r->pPlanes[p] + 4 * static_cast<ptrdiff_t>(row) * r->planeStride,
              Ops::addIntraPair((r->chromaCBP[p] >> (2 * row + 1)) & 3, &t, dc[p] + 2 * row)),
             ...);
        }(std::make_index_sequence<Rows>{});
    }
}

template <class Ops, int Rows>
void intra_chroma(const typename Ops::chroma_t* r)
{
    const typename Ops::predict_chroma_t pred{{r->pPlanes[0], r->pPlanes[1]}, static_cast<ptrdiff_t>(r->planeStride),
                                              r->availableNeighbours, r->intraPredMode, depth_of<Ops>(r)};
    if constexpr (Rows == 2)
        Ops::predictChroma420(&pred);
    else
        Ops::predictChroma422(&pred);
    if (r->chromaCBP[0] || r->chromaCBP[1])
        chroma_residual<Ops, Rows>(r);
}

} // namespace qv_h264_construct_detail
