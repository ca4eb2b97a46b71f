// The intra prediction ladders and the outer tables of the entry points,
// one slot per mode, each patched with its family's row on its first call.
//
// The outer tables are plain arrays: each slot's selector names its table as
// a template argument, and clang accepts the address of an array's first
// element there but not one inside a std::array.
//
// Most families here have row 0 alone, which qv_kernel_check runs only for
// its canaries and determinism. Their values are judged by
// qv_h264_functions_test: IntraPredictionGolden.* holds every row of every
// family against tests/qv_h264_golden_model.h under every neighbour mask a
// stream may give, and IntraPredictionCases.* checks worked cases by value.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_h264_functions/qv_h264_intra_prediction_rows.h"

#include <array>

// Lists the kernels for each H.264 intra prediction mode, by block size and sample width, and
// builds the tables that lead from a mode number to one of them. A family groups kernels held to
// the same output, starting with the plain reference, each tagged with the CPU level it needs.
// After each group of families comes a table whose slots start out holding the families'
// selectors; the first call through a slot replaces the selector with the chosen kernel, so later
// calls go straight there. A family must precede its table, because the slot names the family's
// impl.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_vertical_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_h264_8u_sse2_asm, eCpu_sse2));

// Each line of the block is filled with the one sample to its left. Those samples lie a full
// stride apart in memory, so unlike the vertical mode the input cannot be fetched as one load.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_horizontal_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_h264_8u_sse3s_asm, eCpu_sse3s));

// DC is the one 4x4 mode H.264 allows with no neighbours at all, so every row has four cases to
// get right. With 10 in all four samples above and 20 in all four to the left the block is (40 +
// 80 + 4) >> 3 = 15; with one edge only that edge is averaged; with neither, 8-bit samples become
// 128.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_dc_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_dc_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_dc_h264_8u_sse2_asm, eCpu_sse2));

// The mode reads eight samples above the block, four of them above and to the right. Where that
// right half is not available, H.264 repeats the fourth sample in its place, so a row must not
// read it from the picture then. Samples 10, 20, 30 at the start give (10 + 40 + 30 + 2) >> 2 = 20
// in the top left corner.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_sse2_asm, eCpu_sse2));

// Needs the samples above, to the left and in the corner between them, as the edge is filtered as
// one run around that corner. With 40 above, 20 in the corner and 12 to the left, the main
// diagonal is (40 + 40 + 12 + 2) >> 2 = 23.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_sse2_asm, eCpu_sse2));

// Mixes two filters in one block, a rounded average of two samples and a 1-2-1 average of three,
// chosen by the position. Both must round as H.264 states, since a difference of one here is
// carried into later blocks predicted from this one.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_vertical_right_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_right_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_right_h264_8u_sse2_asm, eCpu_sse2));

// The transpose of the vertical right mode, with the left and upper edges swapped. The plain
// reference is the family's only row, so its slot ends up on the same kernel whatever the CPU
// supports.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_horizontal_down_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_down_h264_8u_reference, eCpu_plain));

// Uses only the edge above and its extension to the right, never the left edge. Even lines take
// the two-sample average and odd lines the three-sample one, and the same rule of repeating the
// fourth sample applies when the right part is missing.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_vertical_left_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_left_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_left_h264_8u_sse2_asm, eCpu_sse2));

// Reads only the left edge. Positions that would reach past the fourth left sample take that
// sample unchanged, so the lower right of the block is flat. The reference is the only row here
// too.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_horizontal_up_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_up_h264_8u_reference, eCpu_plain));

namespace qv_predict_intra_luma_4x4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Slots are filled by position, while the last template argument tells the selector which slot to
// patch, so the order here must follow the enumerator values. If the two disagreed, a first call
// would patch some other mode's slot and leave its own on the selector. The table can name itself
// because its name is in scope inside its own initialiser. With inline all translation units share
// one table, so a patch made through one is seen by the rest, and constinit makes the slots usable
// before any dynamic initialisation runs.
inline constinit slot_t table[INTRA_PRED_LUMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_vertical_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_horizontal_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_dc_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_vertical_right_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_horizontal_down_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_DOWN>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_vertical_left_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_horizontal_up_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_UP>},
};
}

// The 16u families take a different parameter structure from the 8u ones, so they have ladders and
// a table of their own. A line of four samples is 8 bytes here instead of 4.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_vertical_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_h264_16u_sse2_asm, eCpu_sse2));

// Has the same ladder as its 8u counterpart, but the kernels cannot be shared, because the sample
// to be repeated across a line is two bytes wide.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_horizontal_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_h264_16u_sse3s_asm, eCpu_sse3s));

// Without neighbours the value depends on the bit depth, half the sample range, for example 512 at
// 10 bits. A constant 128 carried over from the 8u family would be wrong here.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_dc_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_dc_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_dc_h264_16u_sse2_asm, eCpu_sse2));

// The 1-2-1 filter sums to at most four times the largest sample plus 2. At 14 bits, the deepest
// H.264 allows, that is 4 * 16383 + 2 = 65534, which still fits an unsigned 16-bit lane but not a
// signed one.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_sse2_asm, eCpu_sse2));

// Follows the same corner rule as the 8u family: all three of the upper, left and corner
// neighbours must exist, so there is no fallback value to define for this mode.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u,
    qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_sse2_asm, eCpu_sse2));

// The two-sample average rounds up, (a + b + 1) >> 1, and the three-sample one rounds to nearest
// with + 2 before >> 2. Any new row has to keep the two apart position by position.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_vertical_right_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_right_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_right_h264_16u_sse2_asm, eCpu_sse2));

// Has only the reference row, as in the 8u set. A faster row would be added after it with its own
// CPU level; the table below names only the family and would not change.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_horizontal_down_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_down_h264_16u_reference, eCpu_plain));

// Three-sample positions near the right end reach into the samples above and to the right, so the
// repeated fourth sample also matters to this mode.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_vertical_left_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_left_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_vertical_left_h264_16u_sse2_asm, eCpu_sse2));

// Only the reference row exists for this mode at either sample width. The tail past the last left
// sample is a copy and not a filtered value.
QV_KERNEL_FAMILY(qv_predict_intra_luma_4x4_horizontal_up_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_4x4_horizontal_up_h264_16u_reference, eCpu_plain));

namespace qv_predict_intra_luma_4x4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Has the same modes in the same order as the 8u table, but its function type takes the 16U
// structure. The name table resolves to the array in the enclosing namespace, so a block of slots
// copied here patches this array and not the one it was copied from; the impl names, however, are
// spelled out in full and have to be changed by hand.
inline constinit slot_t table[INTRA_PRED_LUMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_vertical_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_horizontal_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_dc_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_vertical_right_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_horizontal_down_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_DOWN>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_vertical_left_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_4x4_horizontal_up_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_UP>},
};
}

// H.264 smooths the neighbours of an 8x8 block before predicting from them, so this is more than a
// copy of the line above. The filter at the two ends also looks at the corner and at the sample
// beyond the right end, which makes the result depend on whether those exist.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_vertical_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_h264_8u_sse2_asm, eCpu_sse2));

// The left edge is smoothed first. With left samples 10 and 20 and 50 in the corner, the first
// line becomes (50 + 20 + 20 + 2) >> 2 = 23; with no corner it becomes (30 + 20 + 2) >> 2 = 13.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_horizontal_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_h264_8u_sse2_asm, eCpu_sse2));

// Averages the smoothed edges and not the raw ones, so every combination of missing edges meets
// both the filter's end cases and the DC fallback. With no edge at all the result is again 128.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_dc_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_dc_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_dc_h264_8u_sse2_asm, eCpu_sse2));

// There is no eCpu_sse3s row, so on a CPU that has that level but not eCpu_avx, the eCpu_sse2 row
// is the highest that can run. An eCpu_avx row is still limited to 128-bit integer arithmetic, as
// the 256-bit forms start with AVX2.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_avx_asm, eCpu_avx));

// Filters twice: once to smooth the neighbours and once along the diagonal. The rounding of the
// first pass feeds the second, so the two cannot be merged into one wider filter without changing
// results.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_avx_asm, eCpu_avx));

// Needs the upper, left and corner neighbours, all smoothed. Positions near the left side of the
// block draw on the left edge, which has to be gathered from separate lines of the picture.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_vertical_right_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_right_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_right_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_right_h264_8u_sse3s_asm, eCpu_sse3s));

// Unlike its 4x4 counterpart, this mode has rows beyond the reference, so the slot's final kernel
// does depend on the CPU here.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_horizontal_down_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_down_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_down_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_down_h264_8u_sse3s_asm, eCpu_sse3s));

// Takes its input from up to sixteen samples above the block, the second eight of which may be
// missing. H.264 then repeats the eighth sample, and does so before smoothing, so the order of the
// two steps matters.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_vertical_left_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_left_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_left_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_left_h264_8u_sse3s_asm, eCpu_sse3s));

// Uses the left edge alone, though the corner still affects the first smoothed sample when it is
// available. Past the eighth left sample the block is filled with the last smoothed value.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_horizontal_up_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_up_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_up_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_up_h264_8u_sse3s_asm, eCpu_sse3s));

namespace qv_predict_intra_luma_8x8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Each 8x8 family has the same function type as the 4x4 family of its sample width, so the types
// alone would not tell a 4x4 impl placed here from the right one. Mode 3, for example, must reach
// the 8x8 diagonal down left family through the fourth slot, and only the spelled-out name ensures
// the block size.
inline constinit slot_t table[INTRA_PRED_LUMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_vertical_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_horizontal_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_dc_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_vertical_right_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_horizontal_down_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_DOWN>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_vertical_left_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_horizontal_up_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_UP>},
};
}

// A line of eight samples fills exactly one 128-bit register here, while the smoothing also needs
// the line shifted by one sample each way, with the ends patched in.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_vertical_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_h264_16u_sse2_asm, eCpu_sse2));

// The smoothing needs each left sample beside the ones above and below it, so the column has to be
// gathered before the filter can run, not line by line as in the 4x4 mode.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_horizontal_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_h264_16u_sse2_asm, eCpu_sse2));

// Adds up sixteen samples when both edges exist. At 12 bits the largest sum with rounding is 16 *
// 4095 + 8 = 65528, which fits an unsigned 16-bit lane; at 14 bits it does not, so a row's lane
// width limits the depths it can serve.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_dc_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_dc_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_dc_h264_16u_sse2_asm, eCpu_sse2));

// Has one row more than the 8u family, at eCpu_sse3s. The ladders of the two sample widths are
// independent and need not match.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_avx_asm, eCpu_avx));

// The whole edge is 17 samples long, left, corner and top together. At two bytes each that is 34
// bytes, more than two 128-bit registers hold, so the run around the corner spans registers.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u,
    qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_avx_asm, eCpu_avx));

// As in the other 8x8 modes the averages are taken over smoothed samples; feeding raw neighbours
// to the same formulas would give the 4x4 behaviour at the wrong size.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_vertical_right_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_right_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_right_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_right_h264_16u_sse3s_asm, eCpu_sse3s));

// Swapping the roles of the upper and left edges gives the vertical right mode, which makes a
// transposed block a useful cross-check when either family is changed.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_horizontal_down_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_down_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_down_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_down_h264_16u_sse3s_asm, eCpu_sse3s));

// Does not use the left edge, but the corner sample, when it is available, still goes into the
// smoothing of the first sample above.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_vertical_left_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_left_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_left_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_vertical_left_h264_16u_sse3s_asm, eCpu_sse3s));

// The filter at the lower end of the left edge has no sample below to use, so the eighth sample is
// weighted three times: with 10 and 20 as the last two it gives (10 + 60 + 2) >> 2 = 18.
QV_KERNEL_FAMILY(qv_predict_intra_luma_8x8_horizontal_up_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_up_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_up_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_8x8_horizontal_up_h264_16u_sse3s_asm, eCpu_sse3s));

namespace qv_predict_intra_luma_8x8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Starts out with every listed mode on its selector, and the slots are patched one at a time as
// modes are first used. A stream that never uses a mode leaves that slot unpatched, so finding a
// mix of selectors and kernels here is normal.
inline constinit slot_t table[INTRA_PRED_LUMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_vertical_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_horizontal_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_dc_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_DIAGONAL_DOWN_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_vertical_right_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_horizontal_down_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_DOWN>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_vertical_left_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_8x8_horizontal_up_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL_UP>},
};
}

// The accelerated row asks for eCpu_sse only. Moving a 16-byte line needs nothing beyond the
// 128-bit moves SSE already has, while integer arithmetic in those registers starts with SSE2. The
// 16x16 modes do not smooth their neighbours, so this is a plain copy.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_vertical_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_vertical_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_vertical_h264_8u_sse_asm, eCpu_sse));

// Fills sixteen lines, each with its own left sample. AVX2 brings a direct broadcast of a byte to
// a whole register, an operation that suits this mode.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_horizontal_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_8u_avx2_asm, eCpu_avx2));

// With both edges the sum covers 32 samples and is shifted by 5; with one edge it covers 16 and is
// shifted by 4. At most 32 * 255 + 16 = 8176 is reached, well within 16 bits.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_dc_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_dc_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_dc_h264_8u_sse2_asm, eCpu_sse2));

// Fits a sloped plane to the edges and clips each sample to 0..255. The weighted differences can
// reach 36 * 255 = 9180, and five times that is 45900, past the signed 16-bit range, so a row
// cannot multiply in such lanes without care. On a flat edge of 100 both slopes are 0 and each
// sample is (3200 + 16) >> 5 = 100.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_plane_h264_8u, qv_predict_intra_luma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_plane_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_plane_h264_8u_sse2_asm, eCpu_sse2));

namespace qv_predict_intra_luma_16x16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Sized by the plane mode and not by INTRA_PRED_LUMA_NUM, because 16x16 blocks have four modes
// against nine for the smaller sizes. H.264 numbers them separately, and plane is 3, the number
// that means diagonal down left for 4x4 and 8x8. A mode number therefore has meaning only together
// with the block size, and one above plane would index past the end of this array.
inline constinit slot_t table[INTRA_PRED_LUMA_PLANE + 1] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_vertical_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_horizontal_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_dc_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_plane_h264_8u_namespace::impl, table, INTRA_PRED_LUMA_PLANE>},
};
}

// A line of sixteen samples is 32 bytes, two 128-bit registers or one 256-bit register. AVX
// already offers 256-bit moves, and a copy needs no AVX2 integer arithmetic.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_vertical_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_vertical_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_vertical_h264_16u_sse_asm, eCpu_sse),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_vertical_h264_16u_avx_asm, eCpu_avx));

// Follows the ladder of the 8u family up to eCpu_avx2, with a two-byte sample repeated over 32
// bytes per line.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_horizontal_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_horizontal_h264_16u_avx2_asm, eCpu_avx2));

// Only the reference row exists here, while the 8u family has an eCpu_sse2 one. A row that sums in
// 16-bit lanes would hold 32 * 2047 + 16 = 65520 at 11 bits but overflow at 12.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_dc_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_dc_h264_16u_reference, eCpu_plain));

// The upper clipping limit follows the bit depth, for example 1023 at 10 bits. At that depth the
// weighted differences alone can reach 36 * 1023 = 36828, so the 16-bit reasoning of the 8u family
// does not carry over. The reference is the only row.
QV_KERNEL_FAMILY(qv_predict_intra_luma_16x16_plane_h264_16u, qv_predict_intra_luma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_luma_16x16_plane_h264_16u_reference, eCpu_plain));

namespace qv_predict_intra_luma_16x16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Two of the four slots, DC and plane, lead to families with a single row. They still go through a
// selector like the others, so a row added to either family needs no change here.
inline constinit slot_t table[INTRA_PRED_LUMA_PLANE + 1] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_vertical_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_horizontal_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_dc_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_luma_16x16_plane_h264_16u_namespace::impl, table, INTRA_PRED_LUMA_PLANE>},
};
}

// Each 4x4 part of the 8x8 chroma block gets its own average, and not all use both edges. With 10
// then 30 above, and 50 then 70 to the left, four samples each, the upper parts are 30 and 30 and
// the lower ones 70 and 50: upper right takes the top only, lower left the left only. When the
// preferred edge is missing, the other one is used.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_dc_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_dc_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_dc_h264_8u_sse2_asm, eCpu_sse2));

// The work is that of the luma horizontal mode over eight lines of eight samples, but the function
// takes the chroma parameter structure, so a luma kernel cannot stand in for it.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_horizontal_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_horizontal_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_horizontal_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_horizontal_h264_8u_sse3s_asm, eCpu_sse3s));

// Chroma neighbours are not smoothed, unlike those of 8x8 luma blocks, so although the block size
// is the same this is a plain copy of the line above.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_vertical_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_vertical_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_vertical_h264_8u_sse2_asm, eCpu_sse2));

// Uses a slope factor of 34 where 16x16 luma uses 5, because the edge is half as long. The
// weighted differences reach 10 * 255 = 2550, and 34 times that is 86700, beyond 16 bits.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_plane_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_plane_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_plane_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_plane_h264_8u_avx_asm, eCpu_avx));

namespace qv_predict_intra_chroma_420_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Chroma modes are numbered in an order of their own: DC is 0, horizontal 1, vertical 2 and plane
// 3. In luma vertical is 0 and DC is 2, so slots copied from a luma table would end up in the
// wrong places.
inline constinit slot_t table[INTRA_PRED_CHROMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_dc_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_horizontal_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_vertical_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_plane_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_PLANE>},
};
}

// Only the reference row exists here, though the 4:2:2 family of the same sample width has an
// eCpu_sse2 row. With no neighbours the value again follows the bit depth.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_dc_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_dc_h264_16u_reference, eCpu_plain));

// Goes up to eCpu_avx2, which its 8u counterpart does not. A line of eight samples takes 16 bytes
// here against 8 there.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_horizontal_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_horizontal_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_horizontal_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_horizontal_h264_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_horizontal_h264_16u_avx2_asm, eCpu_avx2));

// Eight 16-bit samples fill one 128-bit register, so each line of the block is a single store of
// the line above.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_vertical_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_vertical_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_vertical_h264_16u_sse2_asm, eCpu_sse2));

// Has no eCpu_avx row, unlike the 8u family, and must clip to the limit of the current bit depth
// and not to a fixed 255.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_420_plane_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_plane_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_420_plane_h264_16u_sse2_asm, eCpu_sse2));

namespace qv_predict_intra_chroma_420_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The 4:2:0 and 4:2:2 families of one sample width share a function type, so an impl of the wrong
// chroma format would fit these slots and predict the wrong number of lines.
inline constinit slot_t table[INTRA_PRED_CHROMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_dc_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_horizontal_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_vertical_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_420_plane_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_PLANE>},
};
}

// A 4:2:2 block is 8 samples wide and 16 high, so there are eight 4x4 parts to average instead of
// four. In the right column only the top part prefers the upper edge alone; the three below it use
// both edges, each with the four left samples level with it.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_dc_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_dc_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_dc_h264_8u_sse2_asm, eCpu_sse2));

// Reads sixteen left samples, twice as many as the 4:2:0 family, so calling this one on a 4:2:0
// block would read and write eight lines too many.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_horizontal_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_horizontal_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_horizontal_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_horizontal_h264_8u_sse3s_asm, eCpu_sse3s));

// Takes the same eight samples above as in 4:2:0 and repeats them over sixteen lines, so the two
// families differ in height alone.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_vertical_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_vertical_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_vertical_h264_8u_sse2_asm, eCpu_sse2));

// The two directions use different slope factors, 34 across the 8 samples and 5 down the 16 lines,
// since each factor goes with the length of its edge. In 4:2:0 both are 34, so the plane code
// cannot be shared just by changing the line count.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_plane_h264_8u, qv_predict_intra_chroma_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_plane_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_plane_h264_8u_sse2_asm, eCpu_sse2));

namespace qv_predict_intra_chroma_422_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Is indexed by the same mode numbers as the 4:2:0 table; the chroma format is settled by which
// table is used and is not part of the index.
inline constinit slot_t table[INTRA_PRED_CHROMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_dc_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_horizontal_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_vertical_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_plane_h264_8u_namespace::impl, table, INTRA_PRED_CHROMA_PLANE>},
};
}

// An average over both edges covers eight samples, at most 8 * 16383 + 4 = 131068 at 14 bits.
// Sixteen-bit sums are enough up to 13 bits, where the limit is 8 * 8191 + 4 = 65532.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_dc_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_dc_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_dc_h264_16u_sse2_asm, eCpu_sse2));

// Shares its ladder with the 4:2:0 family of the same sample width, but each row covers sixteen
// lines.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_horizontal_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_horizontal_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_horizontal_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_horizontal_h264_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_horizontal_h264_16u_avx2_asm, eCpu_avx2));

// The left edge is not read, so this mode stays usable in the first column of a picture, where the
// horizontal and plane modes are not.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_vertical_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_vertical_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_vertical_h264_16u_sse2_asm, eCpu_sse2));

// Needs the upper, left and corner neighbours, as the outermost difference in each direction takes
// the corner as its far sample. Both slope factors and the depth-dependent clip apply together
// here.
QV_KERNEL_FAMILY(qv_predict_intra_chroma_422_plane_h264_16u, qv_predict_intra_chroma_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_plane_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_intra_chroma_422_plane_h264_16u_sse2_asm, eCpu_sse2));

namespace qv_predict_intra_chroma_422_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Being patched on first use, this table has to stay writable, so it is constinit and not
// constexpr: the initial values are compile-time constants, but the slots change at run time.
inline constinit slot_t table[INTRA_PRED_CHROMA_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_dc_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_DC>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_horizontal_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_HORIZONTAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_vertical_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_VERTICAL>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_intra_chroma_422_plane_h264_16u_namespace::impl, table, INTRA_PRED_CHROMA_PLANE>},
};
}
