// The inverse-transform ladders, and the outer tables that the chroma DC
// and pair entry points index by their coded-block pattern: the pair tables
// by eH264BlockPair, the chroma DC tables by eH264ChromaDC.
//
// The outer tables are plain arrays: each slot's selector names its table as
// a template argument, and clang accepts the address of an array's first
// element there but not one inside a std::array.
//
// A family with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism. The values of row 0 are judged by
// qv_h264_functions_test: InverseTransformGolden.EveryFamily holds every row
// of every family against tests/qv_h264_golden_model.h over every qP and
// depth, and InverseTransformCases.* checks worked cases by value.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_h264_functions/qv_h264_inverse_transform_rows.h"

#include <array>

// Binds each H.264 inverse transform to the CPU it runs on. Each ladder lists interchangeable
// implementations of one operation, from the plain reference in row 0 up to newer instruction
// sets, and the arrays after them gather ladders into tables with one slot per coded-block
// pattern. A slot starts with a selector for its ladder, or with a plain function where no ladder
// is used. Function types keep 16s apart from 32s, and calls with DCs apart from calls without,
// but not quant from scale. The ladders must come before the arrays, whose initializers name their
// impl.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_luma_dc_block_h264_16s, qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_luma_dc_block_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_luma_dc_block_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_luma_dc_block_h264_16s_sse3s_asm, eCpu_sse3s));

// The 32s ladder steps from SSE2 to SSE4.1 where the 16s one steps to SSSE3, so a CPU with SSSE3
// but no SSE4.1 has a newer row for 16s than for 32s. Rows do not run parallel between the widths,
// so read each ladder by itself before adding or removing one.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_luma_dc_block_h264_32s, qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_luma_dc_block_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_luma_dc_block_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_luma_dc_block_h264_32s_sse41_asm, eCpu_sse41));

// Row 0 is the whole ladder, so the reference does the real work on every CPU, even where the
// quant counterpart has SSE2 and SSSE3 rows. Its speed matters as well as its values.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_luma_dc_block_h264_16s, qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_luma_dc_block_h264_16s_reference, eCpu_plain));

// A second row here would give qv_kernel_check two implementations to compare, where now it has
// one to run alone. New rows go after the reference, in rising order of instruction set like the
// other ladders.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_luma_dc_block_h264_32s, qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_luma_dc_block_h264_32s_reference, eCpu_plain));

// Also fills the H264_PAIR_LEFT slot of the 16s quant inter table, so a change to what these
// kernels read or write reaches both uses. That slot hands pParams on untouched: for a pair with
// the left block alone coded, pParams must already describe that left block.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_block_4x4_h264_16s, qv_inverse_transform_add_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_4x4_h264_16s_avx_asm, eCpu_avx));

// Fills H264_PAIR_LEFT in the 32s quant inter table. It ends at SSE4.1 while the 32s both-blocks
// inter ladder goes on to AVX2, so the newest row available on one machine can differ with the
// pattern of the pair.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_block_4x4_h264_32s, qv_inverse_transform_add_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_4x4_h264_32s_sse41_asm, eCpu_sse41));

// Has no AVX row, unlike the quant ladder of the same shape and width, so SSE2 is the newest
// choice here. It also fills H264_PAIR_LEFT in the 16s scale inter table.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_block_4x4_h264_16s, qv_inverse_transform_add_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_4x4_h264_16s_sse2_asm, eCpu_sse2));

// Fills H264_PAIR_LEFT in the 32s scale inter table. Its function type equals that of the quant
// ladder, so naming one in place of the other compiles and shows up only as wrong residuals.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_block_4x4_h264_32s, qv_inverse_transform_add_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_4x4_h264_32s_sse41_asm, eCpu_sse41));

// Fills H264_PAIR_NONE in both the quant and the scale 16s intra tables; there is no scale twin.
// With neither block coded, what is left to add comes from the DCs argument, and there are no
// block coefficients for quant and scale to treat differently. Any change here therefore reaches
// the scale path too.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s,
    qv_inverse_transform_add_dc_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_avx_asm, eCpu_avx));

// Shared by the quant and scale 32s intra tables in the same way as the 16s ladder. SSE2 is its
// last row, while the 32s left, right and both-blocks intra ladders all reach AVX2.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s,
    qv_inverse_transform_add_dc_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_sse2_asm, eCpu_sse2));

// The function type carries the DCs argument even though one block of the pair is uncoded. In an
// Intra 16x16 macroblock the DCs are coded apart from the other coefficients, so a block without
// coefficients of its own can still have a DC to add.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s,
    qv_inverse_transform_add_dc_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_avx_asm, eCpu_avx));

// AVX and AVX2 are separate steps because AVX alone has no 256-bit integer arithmetic; that
// arrives with AVX2. A CPU with AVX but not AVX2 can go no higher than the fourth row.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s,
    qv_inverse_transform_add_dc_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_avx2_asm, eCpu_avx2));

// Matches the quant left-block ladder in function type and instruction sets. What ties it to the
// scale path is the H264_PAIR_LEFT slot that names it in the 16s scale intra table.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s,
    qv_inverse_transform_add_dc_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_avx_asm, eCpu_avx));

// Fills H264_PAIR_LEFT in the 32s scale intra table. Its DCs are int32_t, so the compiler rejects
// it in a 16s table, whose slots take const int16_t*.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s,
    qv_inverse_transform_add_dc_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_avx2_asm, eCpu_avx2));

// Has the same type as the left-block ladder, so the compiler cannot tell the two apart. Swapped
// in a table, they would treat the wrong block of the pair as the coded one.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s,
    qv_inverse_transform_add_dc_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_avx_asm, eCpu_avx));

// Its rows line up one for one with the 32s left-block ladder, so a pair with one coded block has
// the same choice of instruction sets whichever side is coded.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s,
    qv_inverse_transform_add_dc_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_avx2_asm, eCpu_avx2));

// Right-block ladders exist for intra alone. In the inter tables H264_PAIR_RIGHT is served by a
// plain function, so a new instruction set added here has no inter counterpart to update.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s,
    qv_inverse_transform_add_dc_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_avx_asm, eCpu_avx));

// Fills H264_PAIR_RIGHT in the 32s scale intra table. Keep its instruction sets in step with the
// left-block ladder if one-sided pairs are to cost about the same on either side.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s,
    qv_inverse_transform_add_dc_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_avx2_asm, eCpu_avx2));

// Serves H264_PAIR_BOTH with one call for the whole pair, and still takes the DCs separately from
// the blocks' other coefficients.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s,
    qv_inverse_transform_add_dc_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_avx_asm, eCpu_avx));

// There is no AVX row between SSE4.1 and AVX2, unlike the 32s left and right ladders. On a CPU
// with AVX but not AVX2, the newest row for a pair with both blocks coded is SSE4.1, while a
// one-sided pair has an AVX row.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s,
    qv_inverse_transform_add_dc_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_avx2_asm, eCpu_avx2));

// Fills H264_PAIR_BOTH in the 16s scale intra table. The 16s ladders for intra pairs all stop at
// AVX; AVX2 rows appear among the 32s ladders alone.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s,
    qv_inverse_transform_add_dc_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_avx_asm, eCpu_avx));

// Skips AVX just as the quant both-blocks ladder does, so quant and scale offer the same rows for
// this pattern.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s,
    qv_inverse_transform_add_dc_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_avx2_asm, eCpu_avx2));

// Takes pParams alone, because an inter block's DC is coded together with its other coefficients.
// That makes its type differ from the intra both-blocks ladder, so neither fits in the other's
// table.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s,
    qv_inverse_transform_add_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_avx_asm, eCpu_avx));

// A 256-bit register holds eight 32-bit values, which is one row of four from each of the two 4x4
// blocks. The single-block 32s ladder has no AVX2 row.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s,
    qv_inverse_transform_add_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_avx2_asm, eCpu_avx2));

// Has an AVX row although the single-block 16s scale ladder ends at SSE2. In the 16s scale inter
// table, H264_PAIR_BOTH can therefore use a newer instruction set than H264_PAIR_LEFT.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s,
    qv_inverse_transform_add_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_avx_asm, eCpu_avx));

// Fills H264_PAIR_BOTH in the 32s scale inter table, with the same rows as its quant counterpart.
// The shared type means a quant kernel listed here by mistake would still compile.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s,
    qv_inverse_transform_add_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_avx2_asm, eCpu_avx2));

// No outer table names the 8x8 ladders, so changes to them leave the pair slots alone. This one
// has an SSE4.1 row between SSE2 and AVX, which the 16s 4x4 ladders lack.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_block_8x8_h264_16s, qv_inverse_transform_add_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_16s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_16s_avx_asm, eCpu_avx));

// One row of an 8x8 block is 8 x 4 = 32 bytes at this width: two 128-bit registers, or a single
// 256-bit one, which integer code can use from AVX2 on.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_add_block_8x8_h264_32s, qv_inverse_transform_add_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_32s_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_add_block_8x8_h264_32s_avx2_asm, eCpu_avx2));

// Takes the same type as the 4x4 add ladders, so the block size is not checked by the compiler. An
// 8x8 kernel covers 64 coefficients where a 4x4 kernel covers 16.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_block_8x8_h264_16s, qv_inverse_transform_add_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_16s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_16s_avx_asm, eCpu_avx));

// Offers the same five steps as the 32s quant 8x8 ladder, so the choice between quant and scale
// does not change which instruction sets are available.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_add_block_8x8_h264_32s, qv_inverse_transform_add_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_32s_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_32s_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_add_block_8x8_h264_32s_avx2_asm, eCpu_avx2));

// Chroma DC with nothing coded still runs a kernel of its own, not the qvNothingToDo that the
// inter pair tables use. A caller must not treat the uncoded case as a call it can drop.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_reference, eCpu_plain));

// The uncoded chroma DC case has separate quant and scale ladders, whereas the intra pair tables
// share one no-blocks ladder between the two. A change to the uncoded behaviour has to be made in
// both.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_reference, eCpu_plain));

// In 4:2:0 a chroma component has four DCs per macroblock, arranged 2x2. The reference is the
// single row, so it is what runs on every CPU.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_420_dc_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_420_dc_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_420_dc_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_reference, eCpu_plain));

// The last of the 4:2:0 ladders, each of which has row 0 alone. Nothing in a 4:2:0 chroma DC table
// therefore depends on the CPU.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_420_dc_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_reference, eCpu_plain));

// Has the same type as the 4:2:0 ladder, yet a 4:2:2 chroma component has eight DCs per macroblock
// where 4:2:0 has four. Putting one format's ladder in the other's table compiles but works on the
// wrong number of DCs.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_reference, eCpu_plain));

// Row 0 alone, while the coded 32s scale case for 4:2:2 has faster rows. The two slots of one
// table need not offer the same instruction sets.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_reference, eCpu_plain));

// Reference alone, unlike the 32s ladder for the same transform, so 16s chroma DCs in 4:2:2 run
// the plain code even on an AVX2 machine.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_422_dc_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_reference, eCpu_plain));

// Together with its scale twin, one of the two chroma DC ladders with vector rows. The eight DCs
// of a 4:2:2 component take 8 x 4 = 32 bytes at this width, or two 128-bit registers.
QV_KERNEL_FAMILY(qv_inverse_quant_transform_chroma_422_dc_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_sse41_asm, eCpu_sse41));

QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_422_dc_block_h264_16s,
    qv_inverse_transform_h264_16s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_reference, eCpu_plain));

// Keeps the same rows as the quant ladder. A change to the rounding or shift of one row must be
// made in all three, since any of them may be the one that runs.
QV_KERNEL_FAMILY(qv_inverse_scale_transform_chroma_422_dc_block_h264_32s,
    qv_inverse_transform_h264_32s_kind::function_t,
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_sse41_asm, eCpu_sse41));

namespace qv_inverse_quant_transform_chroma_420_dc_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Slots are filled by position while each selector is told its index as a template argument, so
// the two must agree: the first entry is H264_CHROMA_DC_NONE and the second H264_CHROMA_DC_CODED.
// A wrong index still compiles and makes the selector refer to the other slot. inline gives the
// program one table, so every translation unit names the same slots. constinit fills them at
// compile time, so calls made during static initialization find them ready.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_quant_transform_chroma_420_dc_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// A separate array is needed for 32s because the pointer type names the 32S parameter struct. A
// 16s kernel listed here would have the wrong function type.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_scale_transform_chroma_420_dc_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Both slots name scale ladders, including the uncoded one. Since quant and scale kernels share a
// type, the names in these entries are the only guard against mixing them.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_scale_transform_chroma_420_dc_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Inside its own initializer, table already names the array being defined, so each selector can
// take its address as a constant. This works because the array has static storage and external
// linkage.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_quant_transform_chroma_422_dc_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The 4:2:2 tables repeat the 4:2:0 layout with the same index values and types. The format is
// thus chosen by which table a caller uses, never by the index.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_quant_transform_chroma_422_dc_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Its two slots lead to ladders of different length: the uncoded case has the reference alone, and
// the coded case also has SSE2 and SSE4.1 rows. Each slot has its own selector, so one can settle
// on a vector row while the other stays plain.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_scale_transform_chroma_422_dc_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Both ladders behind this table have row 0 alone, so either slot ends at reference code whatever
// the CPU.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_scale_transform_chroma_422_dc_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The coded slot can reach SSE4.1, the uncoded one cannot. Adding a row to either ladder needs no
// edit here, because the slots name the ladder's impl and not its rows.
inline constinit slot_t table[H264_CHROMA_DC_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_namespace::impl, table, H264_CHROMA_DC_CODED>},
};
}

namespace qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The entries must follow the values of eH264BlockPair: none, left, right, both at 0 to 3. A pair
// with just the right block coded uses index 2 and so reaches the right-block ladder. The call
// always passes DCs, and H264_PAIR_NONE has a real kernel, because an uncoded intra pair may still
// have DCs to add.
inline constinit slot_t table[H264_PAIR_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace::impl, table, H264_PAIR_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_namespace::impl, table, H264_PAIR_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_namespace::impl, table, H264_PAIR_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl, table, H264_PAIR_BOTH>},
};
}

namespace qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// function_t is written out here and must match the type given to the four ladders. In 32s the DCs
// are const int32_t*, so a caller cannot pass the 16-bit array of the 16s table by accident.
inline constinit slot_t table[H264_PAIR_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace::impl, table, H264_PAIR_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_namespace::impl, table, H264_PAIR_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_namespace::impl, table, H264_PAIR_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl, table, H264_PAIR_BOTH>},
};
}

namespace qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The H264_PAIR_NONE slot names the quant no-blocks ladder on purpose, as there is no scale
// version. One impl serves two tables because the table and index are template arguments: each use
// makes a distinct selector tied to its own slot.
inline constinit slot_t table[H264_PAIR_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace::impl, table, H264_PAIR_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_namespace::impl, table, H264_PAIR_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_namespace::impl, table, H264_PAIR_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl, table, H264_PAIR_BOTH>},
};
}

namespace qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// H264_PAIR_NONE borrows the 32s quant no-blocks ladder, while the other three slots name scale
// ladders. If the uncoded case ever had to differ between quant and scale, this slot would need a
// new ladder.
inline constinit slot_t table[H264_PAIR_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace::impl, table, H264_PAIR_NONE>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_namespace::impl, table, H264_PAIR_LEFT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_namespace::impl, table, H264_PAIR_RIGHT>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl, table, H264_PAIR_BOTH>},
};
}

namespace qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// H264_PAIR_NONE can do nothing here because an inter pair without coded blocks has no residual,
// and no DCs come separately. H264_PAIR_LEFT reuses the single-block ladder. The NONE and RIGHT
// slots hold plain function addresses with no selector, so no template argument gives their index
// and the inline comments name it instead. They must stay in position like the rest.
inline constinit slot_t table[H264_PAIR_NUM] = {
    /* H264_PAIR_NONE */ slot_t{&qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl, table, H264_PAIR_LEFT>},
    /* H264_PAIR_RIGHT */ slot_t{&qvInverseQuantTransformAddInterRightBlock4x4_h264_16s},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl, table, H264_PAIR_BOTH>},
};
}

namespace qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The right-block function is fixed at compile time and is not chosen by this table, so any
// CPU-dependent choice for that pattern has to happen inside the function.
inline constinit slot_t table[H264_PAIR_NUM] = {
    /* H264_PAIR_NONE */ slot_t{&qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl, table, H264_PAIR_LEFT>},
    /* H264_PAIR_RIGHT */ slot_t{&qvInverseQuantTransformAddInterRightBlock4x4_h264_32s},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl, table, H264_PAIR_BOTH>},
};
}

namespace qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Pair patterns differ in how far they can go: H264_PAIR_LEFT ends at SSE2, since the single-block
// scale ladder has no AVX row, while H264_PAIR_BOTH reaches AVX.
inline constinit slot_t table[H264_PAIR_NUM] = {
    /* H264_PAIR_NONE */ slot_t{&qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl, table, H264_PAIR_LEFT>},
    /* H264_PAIR_RIGHT */ slot_t{&qvInverseScaleTransformAddInterRightBlock4x4_h264_16s},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl, table, H264_PAIR_BOTH>},
};
}

namespace qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// All three working slots must name scale functions, the plain right-block one included. The quant
// version of that function has the same signature, so a slip there would compile and give wrong
// output only for pairs with the right block alone coded.
inline constinit slot_t table[H264_PAIR_NUM] = {
    /* H264_PAIR_NONE */ slot_t{&qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S>},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl, table, H264_PAIR_LEFT>},
    /* H264_PAIR_RIGHT */ slot_t{&qvInverseScaleTransformAddInterRightBlock4x4_h264_32s},
    slot_t{QuovantSoftware::init_pointer_of<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl, table, H264_PAIR_BOTH>},
};
}
