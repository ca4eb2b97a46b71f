// The straight-line construction sequences: the members of TH264Construct,
// written once over the sample type and the scaling. A variant's families
// come from two small maps: intra prediction by sample type, the transforms
// by sample type and scaling. Each kind's file instantiates its members.
#pragma once

#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"

#include <cstddef>
#include <utility>

namespace qv_h264_construct_detail {

// The intra prediction tables, indexed by the record's mode.
template <class data_t>
struct prediction_families;

// Tables for 8-bit samples. The members are references to the tables, not copies, so an entry is
// looked up when a prediction is made.
template <>
struct prediction_families<uint8_t> {
    static constexpr auto& luma4x4 = qv_predict_intra_luma_4x4_h264_8u_namespace::table;
    static constexpr auto& luma8x8 = qv_predict_intra_luma_8x8_h264_8u_namespace::table;
    static constexpr auto& luma16x16 = qv_predict_intra_luma_16x16_h264_8u_namespace::table;
    static constexpr auto& chroma420 = qv_predict_intra_chroma_420_h264_8u_namespace::table;
    static constexpr auto& chroma422 = qv_predict_intra_chroma_422_h264_8u_namespace::table;
};

// The same member names for 16-bit samples, which lets the sequences below be written once.
template <>
struct prediction_families<uint16_t> {
    static constexpr auto& luma4x4 = qv_predict_intra_luma_4x4_h264_16u_namespace::table;
    static constexpr auto& luma8x8 = qv_predict_intra_luma_8x8_h264_16u_namespace::table;
    static constexpr auto& luma16x16 = qv_predict_intra_luma_16x16_h264_16u_namespace::table;
    static constexpr auto& chroma420 = qv_predict_intra_chroma_420_h264_16u_namespace::table;
    static constexpr auto& chroma422 = qv_predict_intra_chroma_422_h264_16u_namespace::table;
};

// The transforms: single blocks through their family's own pointer, pairs
// through the tables indexed by eH264BlockPair, chroma DC through the tables
// indexed by eH264ChromaDC.
template <class data_t, eH264Scaling scaling>
struct transform_families;

// 8-bit samples go with 16-bit coefficients, and flat scaling with the quant kernels. The first
// three members refer to a function pointer, the rest to tables that need a slot index.
template <>
struct transform_families<uint8_t, eH264Scaling::Flat> {
    static constexpr auto& lumaDC = qv_inverse_quant_transform_luma_dc_block_h264_16s_namespace::impl::p;
    static constexpr auto& add4x4 = qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl::p;
    static constexpr auto& add8x8 = qv_inverse_quant_transform_add_block_8x8_h264_16s_namespace::impl::p;
    static constexpr auto& intraPairs = qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table;
    static constexpr auto& interPairs = qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table;
    static constexpr auto& chroma420DC = qv_inverse_quant_transform_chroma_420_dc_h264_16s_namespace::table;
    static constexpr auto& chroma422DC = qv_inverse_quant_transform_chroma_422_dc_h264_16s_namespace::table;
};

// 8-bit samples with a scaling matrix: the scale kernels at the same 16-bit coefficient width.
template <>
struct transform_families<uint8_t, eH264Scaling::Matrix> {
    static constexpr auto& lumaDC = qv_inverse_scale_transform_luma_dc_block_h264_16s_namespace::impl::p;
    static constexpr auto& add4x4 = qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl::p;
    static constexpr auto& add8x8 = qv_inverse_scale_transform_add_block_8x8_h264_16s_namespace::impl::p;
    static constexpr auto& intraPairs = qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table;
    static constexpr auto& interPairs = qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table;
    static constexpr auto& chroma420DC = qv_inverse_scale_transform_chroma_420_dc_h264_16s_namespace::table;
    static constexpr auto& chroma422DC = qv_inverse_scale_transform_chroma_422_dc_h264_16s_namespace::table;
};

// 16-bit samples need the 32s kernels, whose sums wrap at 32 bits.
template <>
struct transform_families<uint16_t, eH264Scaling::Flat> {
    static constexpr auto& lumaDC = qv_inverse_quant_transform_luma_dc_block_h264_32s_namespace::impl::p;
    static constexpr auto& add4x4 = qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl::p;
    static constexpr auto& add8x8 = qv_inverse_quant_transform_add_block_8x8_h264_32s_namespace::impl::p;
    static constexpr auto& intraPairs = qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table;
    static constexpr auto& interPairs = qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table;
    static constexpr auto& chroma420DC = qv_inverse_quant_transform_chroma_420_dc_h264_32s_namespace::table;
    static constexpr auto& chroma422DC = qv_inverse_quant_transform_chroma_422_dc_h264_32s_namespace::table;
};

// The member names must stay the same in the four specialisations, since the sequences reach them
// only through Ops::transform.
template <>
struct transform_families<uint16_t, eH264Scaling::Matrix> {
    static constexpr auto& lumaDC = qv_inverse_scale_transform_luma_dc_block_h264_32s_namespace::impl::p;
    static constexpr auto& add4x4 = qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl::p;
    static constexpr auto& add8x8 = qv_inverse_scale_transform_add_block_8x8_h264_32s_namespace::impl::p;
    static constexpr auto& intraPairs = qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table;
    static constexpr auto& interPairs = qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table;
    static constexpr auto& chroma420DC = qv_inverse_scale_transform_chroma_420_dc_h264_32s_namespace::table;
    static constexpr auto& chroma422DC = qv_inverse_scale_transform_chroma_422_dc_h264_32s_namespace::table;
};

// What the sequences below take from a variant: its record and argument
// types, its families, and the two record fields that differ by variant.
template <class data_t, eH264Scaling scaling>
struct variant {
    using construct_t = QuovantSoftware::TH264Construct<data_t, scaling>;
    using luma_t = typename construct_t::luma_t;
    using chroma_t = typename construct_t::chroma_t;
    using residual_t = typename construct_t::residual_t;
    using predict_luma_t = QV_PREDICT_INTRA_LUMA_H264<data_t>;
    using predict_chroma_t = QV_PREDICT_INTRA_CHROMA_H264<data_t>;
    using add_t = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264<data_t, residual_t>;
    using dc_t = QV_INVERSE_TRANSFORM_PARAMETERS_H264<residual_t>;
    using predict = prediction_families<data_t>;
    using transform = transform_families<data_t, scaling>;
    // Decides whether the caller's matrix is passed on to the kernels; see matrix_of.
    static constexpr bool kScale = scaling == eH264Scaling::Matrix;
    static constexpr bool kHighDepth = sizeof(data_t) > 1;
};

// The slot of the pair whose coded bits sit at bit `shift` of cbp.
constexpr eH264BlockPair pair_slot(uint32_t cbp, uint32_t shift)
{
    // The two bits taken from cbp are the table index themselves, the lower bit for the left
    // block. With bits 3 and 4 set and shift 3, the result is the slot for both blocks.
    return static_cast<eH264BlockPair>((cbp >> shift) & H264_PAIR_BOTH);
}

constexpr eH264ChromaDC chroma_dc_slot(uint32_t chromaCBP)
{
    // Bit 0 of a component's cbp tells whether its DC block is present; the bits above it belong
    // to the 4x4 blocks.
    return (chromaCBP & 1) ? H264_CHROMA_DC_CODED : H264_CHROMA_DC_NONE;
}

// 8u variants put 8 into every record and never read the caller's depth.
template <class Ops, class Rec>
uint32_t depth_of(const Rec* r)
{
    return Ops::kHighDepth ? r->bitDepth : 8;
}

template <class Ops>
const uint16_t* matrix_of(const uint16_t* m)
{
    // Flat variants put null in the record, so the caller's matrix pointer is neither needed nor
    // passed on.
    return Ops::kScale ? m : nullptr;
}

// Builds the one transform record that a macroblock's blocks share. Callers change pPlane for each
// block, while pCoeffs runs on from block to block.
template <class Ops>
typename Ops::add_t add_record(const typename Ops::luma_t* r)
{
    // The values are matched to fields by position, so this list must follow the field order of
    // the record.
    return {r->pPlane, static_cast<ptrdiff_t>(r->planeStride), r->pCoeffs, matrix_of<Ops>(r->pScaleMatrix), r->Qp,
            depth_of<Ops>(r)};
}

template <class Ops>
typename Ops::predict_luma_t predict_record(const typename Ops::luma_t* r, int x, int y, uint32_t mask, uint8_t mode)
{
    // The plane pointer already includes the block's offset, and callers reuse it for the residual
    // so that prediction and addition hit the same samples.
    return {r->pPlane + y * r->planeStride + x, static_cast<ptrdiff_t>(r->planeStride), mask,
            static_cast<eH264IntraPredLumaMode>(mode), depth_of<Ops>(r)};
}

// Intra 4x4, in luma4x4BlkIdx order: position and the block's neighbours
// from the macroblock's bits n.
struct Block4x4 {
    int x, y;
};
// The blocks go in groups of four within each 8x8 quarter, so this is not raster order: entry 5 is
// at (12, 0) and entry 6 at (8, 4).
inline constexpr Block4x4 kBlocks4x4[16] = {{0, 0}, {4, 0}, {0, 4},  {4, 4},  {8, 0}, {12, 0}, {8, 4},  {12, 4},
                                            {0, 8}, {4, 8}, {0, 12}, {4, 12}, {8, 8}, {12, 8}, {8, 12}, {12, 12}};

constexpr uint32_t mask_4x4(int k, uint32_t n)
{
    // The macroblock's left side is tracked in two halves, but a 4x4 block touches only one of
    // them. It gets the full H264_LEFT when its own half is there.
    const uint32_t leftIfTop = (n & H264_LEFT_TOP) ? H264_LEFT : 0;
    const uint32_t leftIfBottom = (n & H264_LEFT_BOTTOM) ? H264_LEFT : 0;
    // For blocks 0, 1 and 4 the above-right samples lie in the same macroblock as the above ones,
    // so one bit answers for both.
    const uint32_t aboveIfAbove = (n & H264_ABOVE) ? (H264_ABOVE | H264_ABOVE_RIGHT) : 0;
    switch (k) {
    case 0: return leftIfTop | aboveIfAbove;
    case 1: return H264_LEFT | aboveIfAbove;
    case 2: return leftIfTop | H264_ABOVE | H264_ABOVE_RIGHT;
    // Block 3 at (4, 4) has no above-right: those samples belong to block 4 at (8, 0), which is
    // built after it.
    case 3: return H264_LEFT | H264_ABOVE | H264_ABOVE_LEFT;
    case 4: return H264_LEFT | aboveIfAbove;
    // Block 5 at (12, 0) is the top right corner, so its above-right samples lie in another
    // macroblock and need their own bit.
    case 5: return H264_LEFT | (n & (H264_ABOVE | H264_ABOVE_RIGHT));
    case 8:
    // Blocks 8 and 10 sit on the left edge in the lower half. The blocks above them and
    // above-right are already built.
    case 10: return leftIfBottom | H264_ABOVE | H264_ABOVE_RIGHT;
    case 6:
    case 9:
    case 12:
    case 14: return H264_LEFT | H264_ABOVE | H264_ABOVE_RIGHT;
    default: return H264_LEFT | H264_ABOVE; // 7, 11, 13, 15: the above-right block comes later
    }
}

// Predicts one block and adds its residual at once. Later blocks predict from these finished
// samples, so the two steps cannot be split into separate passes over the macroblock.
template <class Ops, size_t k>
void intra_4x4_block(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    constexpr Block4x4 b = kBlocks4x4[k];
    // The modes are stored in raster order, unlike the blocks: block 4 at (8, 0) reads entry 2 and
    // block 2 at (0, 4) reads entry 4.
    const auto pred = predict_record<Ops>(r, b.x, b.y, mask_4x4(k, r->availableNeighbours),
                                          r->pIntraPredModes[4 * (b.y / 4) + b.x / 4]);
    Ops::predict::luma4x4[pred.intraPredMode](&pred);
    // Block k uses bit k + 1, as bit 0 is the DC flag. An uncoded block skips the kernel and
    // leaves the cursor, so the run must hold coefficients for coded blocks only.
    if (r->lumaCBP & (1u << (k + 1))) {
        t.pPlane = pred.pPlane;
        Ops::transform::add4x4(&t);
    }
}

// The pairs of horizontally adjacent 4x4 blocks: left block position and
// the index of its DC value in the raster DC array. Pair p's coded bits
// are lumaCBP bits 2p + 1 and 2p + 2.
struct Pair {
    int x, y, dc;
};
// Pair p joins blocks 2p and 2p + 1. The DC index is y + x / 4: the pair at (8, 4) has 6 for its
// left block and 7 for its right one.
inline constexpr Pair kPairs[8] = {{0, 0, 0}, {0, 4, 4}, {8, 0, 2}, {8, 4, 6}, {0, 8, 8}, {0, 12, 12}, {8, 8, 10}, {8, 12, 14}};

// Adds the residual of one pair to a prediction that is already in the plane.
template <class Ops, size_t p>
void inter_pair(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    constexpr Pair q = kPairs[p];
    // Pair 2, for example, reads bits 5 and 6, which belong to blocks 4 and 5.
    const eH264BlockPair slot = pair_slot(r->lumaCBP, 2 * p + 1);
    // With neither block coded there is nothing to add, and neither the plane pointer nor the
    // cursor is touched.
    if (slot != H264_PAIR_NONE) {
        t.pPlane = r->pPlane + q.y * r->planeStride + q.x;
        Ops::transform::interPairs[slot](&t);
    }
}

// Intra 8x8: block b at (8 (b & 1), 8 (b >> 1)), mode of its top-left 4x4 block.
constexpr uint32_t mask_8x8(int b, uint32_t n)
{
    switch (b) {
    case 0:
        // Block 0 touches the macroblock's corner, so its above-left comes from the macroblock's
        // own bit.
        return ((n & H264_LEFT_TOP) ? H264_LEFT : 0) | ((n & H264_ABOVE) ? (H264_ABOVE | H264_ABOVE_RIGHT) : 0) |
               (n & H264_ABOVE_LEFT);
    // Block 1 starts at x = 8, so its above-left sample lies in the macroblock above and is there
    // whenever H264_ABOVE is.
    case 1: return H264_LEFT | (n & (H264_ABOVE | H264_ABOVE_RIGHT)) | ((n & H264_ABOVE) ? H264_ABOVE_LEFT : 0);
    case 2:
        // Block 2 gets above-left from the separate H264_ABOVE_LEFT_AUX bit, not from the corner
        // bit. Its above-right samples are in block 1, which is already built.
        return ((n & H264_LEFT_BOTTOM) ? H264_LEFT : 0) | H264_ABOVE | H264_ABOVE_RIGHT |
               ((n & H264_ABOVE_LEFT_AUX) ? H264_ABOVE_LEFT : 0);
    // Block 3 has its left, above and above-left samples inside this macroblock. Above-right is
    // left out because the macroblock to the right comes later.
    default: return H264_LEFT | H264_ABOVE | H264_ABOVE_LEFT;
    }
}
// Raster indices of the 4x4 blocks at (0, 0), (8, 0), (0, 8) and (8, 8).
inline constexpr uint8_t kModeEntry8x8[4] = {0, 2, 8, 10};

template <class Ops, size_t b>
void intra_8x8_block(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    constexpr int x = 8 * (b & 1), y = 8 * (b >> 1);
    // The mask depends on blocks 0 to b - 1 being finished, residual included, so b has to run
    // upwards.
    const auto pred = predict_record<Ops>(r, x, y, mask_8x8(b, r->availableNeighbours), r->pIntraPredModes[kModeEntry8x8[b]]);
    Ops::predict::luma8x8[pred.intraPredMode](&pred);
    // The mask covers the four 4x4 bits of the quarter: for b = 2 it is 0x1E00, bits 9 to 12. A
    // single set bit is enough to run the 8x8 transform.
    if (r->lumaCBP & (0x1Eu << (4 * b))) {
        t.pPlane = pred.pPlane;
        Ops::transform::add8x8(&t);
    }
}

// Residual half of intra_8x8_block, for a prediction made beforehand. An uncoded quarter leaves
// both plane and cursor alone.
template <class Ops, size_t b>
void inter_8x8_block(const typename Ops::luma_t* r, typename Ops::add_t& t)
{
    if (r->lumaCBP & (0x1Eu << (4 * b))) {
        t.pPlane = r->pPlane + 8 * (b >> 1) * r->planeStride + 8 * (b & 1);
        Ops::transform::add8x8(&t);
    }
}

// Unlike inter_pair this has no early exit: a pair without coded bits still has to receive its two
// DC values.
template <class Ops, size_t p>
void intra_16x16_pair(const typename Ops::luma_t* r, typename Ops::add_t& t, const typename Ops::residual_t* dc)
{
    constexpr Pair q = kPairs[p];
    t.pPlane = r->pPlane + q.y * r->planeStride + q.x;
    // The kernel reads two neighbouring entries from dc + q.dc, which works because the DC array
    // is in raster order.
    Ops::transform::intraPairs[pair_slot(r->lumaCBP, 2 * p + 1)](&t, dc + q.dc);
}

// Rows is the number of 4x4 block rows in a component, 2 for 4:2:0 and 4 for 4:2:2. The run is
// read as both DC blocks first, then the blocks of component 0, then those of component 1.
template <class Ops, int Rows>
void chroma_residual(const typename Ops::chroma_t* r)
{
    // Not initialised here; the DC kernels fill it, with zeros when a component has no DC block.
    // 4:2:0 uses four entries of each row.
    typename Ops::residual_t dc[2][8];
    const uint32_t depth = depth_of<Ops>(r);
    constexpr auto& dcTable = Rows == 2 ? Ops::transform::chroma420DC : Ops::transform::chroma422DC;
    // 4:2:2 DC blocks use the matrix prepared for qP + 3.
    auto dcMatrix = [&](int p) { return matrix_of<Ops>(Rows == 4 ? r->pScaleMatrixDC[p] : r->pScaleMatrix[p]); };
    typename Ops::dc_t d{dc[0], r->pCoeffs, dcMatrix(0), r->Qp[0], depth};
    // Called even when no DC is coded, because the pair kernels below read the DC values either
    // way.
    dcTable[chroma_dc_slot(r->chromaCBP[0])](&d);
    // Only the output, matrix and qP change for the second component. d.pCoeffs is kept on
    // purpose: it has moved past the first DC block if there was one.
    d.pValues = dc[1];
    d.pScaleMatrix = dcMatrix(1);
    d.Qp = r->Qp[1];
    dcTable[chroma_dc_slot(r->chromaCBP[1])](&d);

    // The 4x4 blocks start where the DC kernels left the cursor: 32 entries in if both components
    // had a DC block, 16 if only one had, 0 if neither had.
    typename Ops::add_t t{nullptr, static_cast<ptrdiff_t>(r->planeStride), d.pCoeffs, nullptr, 0, depth};
    for (int p = 0; p < 2; ++p) {
        // A cbp of 0 means zero DC values and no coded blocks, so the component's samples stay as
        // predicted and the cursor does not move.
        if (!r->chromaCBP[p])
            continue;
        // The 4x4 blocks use the component's plain qP and matrix in 4:2:2 too; the raised qP
        // applies to the DC values alone.
        t.Qp = r->Qp[p];
        t.pScaleMatrix = matrix_of<Ops>(r->pScaleMatrix[p]);
        // Runs the rows from top to bottom; the comma fold fixes that order, which the shared
        // cursor needs. Row 3 of 4:2:2 starts 12 lines down, reads cbp bits 7 and 8 and takes DC
        // values 6 and 7.
        [&]<size_t... row>(std::index_sequence<row...>) {
            ((t.pPlane = r->pPlanes[p] + 4 * static_cast<ptrdiff_t>(row) * r->planeStride,
              Ops::transform::intraPairs[pair_slot(r->chromaCBP[p], 2 * row + 1)](&t, dc[p] + 2 * row)),
             ...);
        }(std::make_index_sequence<Rows>{});
    }
}

template <class Ops, int Rows>
void intra_chroma(const typename Ops::chroma_t* r)
{
    // One record covers both planes, so a single call predicts the two components with the same
    // mode and neighbours.
    const typename Ops::predict_chroma_t pred{{r->pPlanes[0], r->pPlanes[1]}, static_cast<ptrdiff_t>(r->planeStride),
                                              r->availableNeighbours, r->intraPredMode, depth_of<Ops>(r)};
    constexpr auto& table = Rows == 2 ? Ops::predict::chroma420 : Ops::predict::chroma422;
    table[pred.intraPredMode](&pred);
    // Prediction is complete at this point; the residual step runs only if at least one component
    // has something coded.
    if (r->chromaCBP[0] || r->chromaCBP[1])
        chroma_residual<Ops, Rows>(r);
}

} // namespace qv_h264_construct_detail

namespace QuovantSoftware {

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::IntraLuma4x4(const luma_t* r)
{
    using namespace qv_h264_construct_detail;
    using Ops = variant<data_t, scaling>;
    auto t = add_record<Ops>(r);
    // The comma fold expands to 16 calls in the order k = 0 to 15. Both the neighbour masks and
    // the cursor in t rely on that order.
    [&]<size_t... k>(std::index_sequence<k...>) { (intra_4x4_block<Ops, k>(r, t), ...); }(std::make_index_sequence<16>{});
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::InterLuma4x4(const luma_t* r)
{
    using namespace qv_h264_construct_detail;
    using Ops = variant<data_t, scaling>;
    auto t = add_record<Ops>(r);
    // Eight pairs cover the 16 blocks, and t carries the cursor from one pair to the next.
    [&]<size_t... p>(std::index_sequence<p...>) { (inter_pair<Ops, p>(r, t), ...); }(std::make_index_sequence<8>{});
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::IntraLuma8x8(const luma_t* r)
{
    using namespace qv_h264_construct_detail;
    using Ops = variant<data_t, scaling>;
    auto t = add_record<Ops>(r);
    // The four quarters run in order, since each one may predict from those before it.
    [&]<size_t... b>(std::index_sequence<b...>) { (intra_8x8_block<Ops, b>(r, t), ...); }(std::make_index_sequence<4>{});
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::InterLuma8x8(const luma_t* r)
{
    using namespace qv_h264_construct_detail;
    using Ops = variant<data_t, scaling>;
    auto t = add_record<Ops>(r);
    // No prediction is made here, so the plane must already hold it when this is called.
    [&]<size_t... b>(std::index_sequence<b...>) { (inter_8x8_block<Ops, b>(r, t), ...); }(std::make_index_sequence<4>{});
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::IntraLuma16x16(const luma_t* r)
{
    using namespace qv_h264_construct_detail;
    using Ops = variant<data_t, scaling>;
    // The block is the whole macroblock, so the neighbour bits are passed on as they are, and only
    // the first mode entry is read.
    const auto pred = predict_record<Ops>(r, 0, 0, r->availableNeighbours, r->pIntraPredModes[0]);
    Ops::predict::luma16x16[pred.intraPredMode](&pred);
    // Bit 0 is the DC flag. The mask 0x1FFFE below covers bits 1 to 16, one for each 4x4 block.
    if (!(r->lumaCBP & 1)) {
        // Without a DC block the AC blocks are plain 4x4 blocks from the run's start.
        if (r->lumaCBP & 0x1FFFE)
            InterLuma4x4(r);
        // With no bits set at all, the prediction is the final result.
        return;
    }
    // Filled completely by the luma DC kernel before a pair reads it, in the raster order that
    // kPairs indexes.
    residual_t dc[16];
    typename Ops::dc_t d{dc, r->pCoeffs, matrix_of<Ops>(r->pScaleMatrix), r->Qp, depth_of<Ops>(r)};
    Ops::transform::lumaDC(&d);
    // The luma DC kernel leaves its cursor; the AC blocks follow its 16 coefficients.
    auto t = add_record<Ops>(r);
    // Skips the DC block so that the first coded AC block starts at entry 16.
    t.pCoeffs = r->pCoeffs + 16;
    // Every pair is called: each block receives its DC value even without AC.
    [&]<size_t... p>(std::index_sequence<p...>) { (intra_16x16_pair<Ops, p>(r, t, dc), ...); }(std::make_index_sequence<8>{});
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::IntraChroma420(const chroma_t* r)
{
    // The 2 is the number of block rows per component: 8 lines of chroma.
    qv_h264_construct_detail::intra_chroma<qv_h264_construct_detail::variant<data_t, scaling>, 2>(r);
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::InterChroma420(const chroma_t* r)
{
    // Inter chroma goes straight to the residual. If both cbp values are 0, the DC values are
    // cleared and no sample is changed.
    qv_h264_construct_detail::chroma_residual<qv_h264_construct_detail::variant<data_t, scaling>, 2>(r);
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::IntraChroma422(const chroma_t* r)
{
    // Four block rows, 16 lines per component. This also selects the 4:2:2 tables and, with matrix
    // scaling, pScaleMatrixDC for the DC blocks.
    qv_h264_construct_detail::intra_chroma<qv_h264_construct_detail::variant<data_t, scaling>, 4>(r);
}

template <class data_t, eH264Scaling scaling>
void TH264Construct<data_t, scaling>::InterChroma422(const chroma_t* r)
{
    // The same residual path as IntraChroma422 without the prediction, which the caller must have
    // written to both planes.
    qv_h264_construct_detail::chroma_residual<qv_h264_construct_detail::variant<data_t, scaling>, 4>(r);
}

} // namespace QuovantSoftware
