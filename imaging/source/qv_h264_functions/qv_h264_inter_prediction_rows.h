// Signatures and rows of the inter-prediction kernel families: one family per luma
// position and width, chroma kind and width, weighting kind and block size, and sample type.
// Generated; the SIMD rows follow each reference row.
#pragma once

#include "qv_h264_functions/qv_h264_records.h"

namespace qv_predict_inter_luma_type_0_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position 0 is the whole-sample case, so no filter is involved and the prediction equals the
// referenced samples. The signature has no size argument. Width is fixed by the row's name, and
// anything else the kernel needs, such as where to read and write, has to come through pParams.
void qv_predict_inter_luma_type_0_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_a_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position a lies a quarter sample to the right of the whole sample. H.264 derives it in two
// steps: compute the half sample b, then average it with the whole sample on its left, rounding
// up. With a whole sample of 10 and b of 30 the result is (10 + 30 + 1) >> 1 = 20.
void qv_predict_inter_luma_type_a_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
// This row has exactly the same type as the reference row and as the rows of other 8u luma and
// chroma families. The compiler therefore accepts a w8 or type_c row stored where this one
// belongs; only the name protects against such a mix-up.
void qv_predict_inter_luma_type_a_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_a_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_b_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position b is the horizontal half sample, made with the six taps 1, -5, 20, 20, -5, 1, then + 16
// and >> 5. For a row 10 10 10 50 50 50 the sum is 10 - 50 + 200 + 1000 - 250 + 50 = 960, and (960
// + 16) >> 5 = 30.
void qv_predict_inter_luma_type_b_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
// The taps reach two samples to the left and three to the right of each output. A block four wide
// therefore depends on nine columns, and the referenced memory must be readable that far outside
// the block.
void qv_predict_inter_luma_type_b_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_b_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_c_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position c mirrors a: the half sample b is averaged with the whole sample on its right instead
// of its left. In the row 10 10 10 50 50 50, b is 30 and the right neighbour is 50, so the result
// is (50 + 30 + 1) >> 1 = 40, where a gives 20.
void qv_predict_inter_luma_type_c_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_c_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_c_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_d_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position d is the vertical counterpart of a: the half sample h is averaged with the whole sample
// above it. The filter runs down the columns, so the extra input is two rows above and three rows
// below the block, with no extra columns.
void qv_predict_inter_luma_type_d_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_d_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_d_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_e_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position e is diagonal, but H.264 does not filter in two dimensions for it. It averages the
// horizontal half sample b with the vertical half sample h, each already rounded and clipped. With
// b = 30 and h = 20 the result is (30 + 20 + 1) >> 1 = 25.
void qv_predict_inter_luma_type_e_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_e_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_e_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_f_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position f averages b with the centre half sample j, both in final rounded form. With b = 30 and
// j = 41 the result is (30 + 41 + 1) >> 1 = 36. A horizontal-first pass suits it, because the
// unrounded row sums that feed j also yield b.
void qv_predict_inter_luma_type_f_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_f_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_f_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_g_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position g pairs the horizontal half sample b with the vertical half sample one column to the
// right. Using the column of the block itself would give position e instead, an error of half a
// sample that still looks plausible on smooth pictures.
void qv_predict_inter_luma_type_g_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_g_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_g_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_h_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position h is the vertical half sample, with the same taps and rounding as b but applied down a
// column. Flat input passes through unchanged because the taps add up to 32: a column of 10s sums
// to 320, and (320 + 16) >> 5 = 10.
void qv_predict_inter_luma_type_h_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_h_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_h_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_i_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position i averages h with the centre half sample j. A vertical-first pass suits it, since the
// unrounded column sums then serve both values: h is one of those sums rounded, and j is six of
// them filtered again.
void qv_predict_inter_luma_type_i_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
// The SIMD rows of type_i stop at sse2 for this width, unlike its neighbours type_h and type_j. A
// list built by pasting a uniform set of suffixes onto each family name would refer to a function
// that is not declared here.
void qv_predict_inter_luma_type_i_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_j_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position j is filtered in both directions, and the first pass must stay unrounded. Flat input of
// 10 gives 320 after one pass and 10240 after the second, and (10240 + 512) >> 10 = 10. Rounding
// between the passes would lose up to five bits and no longer match other decoders.
void qv_predict_inter_luma_type_j_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_j_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_j_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_k_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position k averages j with the vertical half sample one column to the right. Of the six column
// sums that produce j, that is the fourth, where position i takes the third. Confusing the two
// indexes turns k into i.
void qv_predict_inter_luma_type_k_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_k_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_n_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position n is the lower counterpart of d: h is averaged with the whole sample below it, not the
// one above. With h = 30 and a lower sample of 50 the result is (30 + 50 + 1) >> 1 = 40.
void qv_predict_inter_luma_type_n_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_n_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_n_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_p_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position p pairs the vertical half sample h with the horizontal half sample of the next row
// down. It is position g with rows and columns exchanged, so a transposed source or a swapped pair
// of table entries produces one in place of the other.
void qv_predict_inter_luma_type_p_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_p_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_p_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_q_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position q averages j with the horizontal half sample of the next row down. Among the six row
// sums that produce j, that is the fourth, where position f takes the third.
void qv_predict_inter_luma_type_q_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_q_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_q_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_r_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Position r takes both of its half samples from the far side: the vertical one from the next
// column and the horizontal one from the next row. Its input therefore covers the same margins as
// e, with both filters shifted by one sample.
void qv_predict_inter_luma_type_r_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_r_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_r_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_0_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Eight 8-bit samples are eight bytes, half of an SSE register, and the whole-sample case needs no
// arithmetic on them. As at width 4, the reference row is the one entry this family offers to a
// selection table.
void qv_predict_inter_luma_type_0_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_a_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// With an 8-wide block the horizontal taps cover 13 columns: two on the left, the eight outputs
// and three on the right. The whole sample averaged in lies inside that span, so position a needs
// no columns beyond those of b.
void qv_predict_inter_luma_type_a_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_a_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_a_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_b_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Clipping is part of the result, because the negative taps overshoot at edges. The row 0 0 255
// 255 0 0 sums to 10200, which gives 319 after rounding and must become 255. The row 0 255 0 0 255
// 0 sums to -2550, which gives -80 and must become 0.
void qv_predict_inter_luma_type_b_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
// For 8-bit samples one filter pass fits signed 16-bit lanes: the positive taps add up to 42 and
// the negative ones to 10, so a sum lies between -2550 and 10710. Eight such sums fill one 128-bit
// register, which matches this width.
void qv_predict_inter_luma_type_b_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_b_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_c_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The average for c is taken after b has been rounded and clipped. Folding both steps into one
// longer filter changes results: with an unclipped b of 319 and a right neighbour of 255 the
// average would be 287, while the clipped b gives 255.
void qv_predict_inter_luma_type_c_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_c_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_c_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_d_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The vertical taps need five rows more than the block has, two above and three below. An 8-wide,
// 8-high block therefore depends on 13 rows of 8 samples.
void qv_predict_inter_luma_type_d_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_d_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_d_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_e_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The input for e is a cross rather than a full rectangle: b needs extra columns only on the rows
// of the block, and h needs extra rows only on its columns. The corner areas do not affect the
// result.
void qv_predict_inter_luma_type_e_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_e_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_e_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_f_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Unlike e, position f depends on the corner areas as well, because j is filtered in both
// directions. Its input for an 8-wide block is 13 columns by the block height plus five rows.
void qv_predict_inter_luma_type_f_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_f_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_f_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_g_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The vertical half samples for g come from columns 1 to 8 relative to the block, not 0 to 7.
// Column 8 is already inside the margin that the horizontal taps need, so the shift does not widen
// the input.
void qv_predict_inter_luma_type_g_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_g_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_g_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_h_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Adjacent rows share five of their six inputs, so a vertical filter can keep five earlier rows in
// registers and load one new row per output row. Any such loop has to be primed with the two rows
// above the block and the first three rows of it before the first output.
void qv_predict_inter_luma_type_h_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_h_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_h_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_i_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// H.264 lets j be computed rows first or columns first with the same outcome, as long as the
// intermediate sums are exact. For i the column-first order gives h as a by-product, while the
// row-first order would need a separate vertical pass.
void qv_predict_inter_luma_type_i_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_i_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_j_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The second pass outgrows 16 bits even for 8-bit samples. With first-pass sums between -2550 and
// 10710, its extremes reach 42 * 10710 + 10 * 2550 = 475320. Exact results need 32-bit sums or an
// arrangement proven to round the same way.
void qv_predict_inter_luma_type_j_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_j_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_j_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_k_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// As with type_i, sse2 is the highest SIMD row declared here. The two positions mirror each other
// around the centre column, so a change to how one is computed normally needs the matching change
// in the other.
void qv_predict_inter_luma_type_k_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_k_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_n_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The whole sample that n averages in comes from one row below the output row. For the last row of
// the block that is the first row beneath it, which the vertical taps have to read anyway.
void qv_predict_inter_luma_type_n_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_n_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_n_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_p_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// For p the horizontal half samples come from rows 1 to the block height, while the vertical half
// samples stay on the block's own columns. Starting both filters at the same source pointer would
// give position e.
void qv_predict_inter_luma_type_p_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_p_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_p_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_q_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Since q needs the row sum one line below the output, a row-first loop has to keep that
// intermediate line alive until the second pass has used it. The value is then rounded with + 16
// and >> 5, while the j part uses + 512 and >> 10.
void qv_predict_inter_luma_type_q_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_q_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_q_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_r_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Rounding both half samples first and averaging afterwards makes the diagonal positions slightly
// biased upwards: half samples of 30 and 31 give (30 + 31 + 1) >> 1 = 31. An optimised row has to
// keep that bias to stay bit-exact with the reference.
void qv_predict_inter_luma_type_r_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_r_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_r_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_0_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// At width 16 a row of 8-bit samples fills one 128-bit register, and this is the first width at
// which the 8u whole-sample family has SIMD rows. Its list ends at sse3s, so it is shorter than
// that of most filtered positions at this width.
void qv_predict_inter_luma_type_0_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_0_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_0_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_a_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// A 16-wide block depends on 21 source columns for the horizontal filter. Those 21 bytes do not
// fit one 128-bit register, so SIMD code needs more than one load per row and must respect the
// readable margin on the right.
void qv_predict_inter_luma_type_a_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_a_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_a_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
// Width 16 is where 8u families gain avx2 rows. Sixteen samples widened to 16 bits fill one
// 256-bit register exactly, whereas widths 4 and 8 would leave at least half of it idle.
void qv_predict_inter_luma_type_a_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_b_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
void qv_predict_inter_luma_type_b_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_b_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_b_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
// This row must be chosen only on a processor and operating system that support AVX2, otherwise
// the call ends in an illegal instruction fault. Nothing in the signature can report that, since
// it returns void and has the same type as the reference row.
void qv_predict_inter_luma_type_b_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_c_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Positions a and c share every input column and differ only in which whole sample joins the
// average: column x for a, column x + 1 for c. That offset is the thing to check when one is
// derived from the other.
void qv_predict_inter_luma_type_c_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_c_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_c_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_c_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_d_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Positions d and n are the vertical pair matching a and c. Both use the same h, and d takes the
// whole sample of the output row itself.
void qv_predict_inter_luma_type_d_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_d_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_d_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_d_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_e_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// For each output sample e needs two six-tap sums but no two-pass filter, so its intermediates
// stay within 16 bits for 8-bit input. That makes it cheaper than f, i, k and q, each of which
// includes the centre sample j.
void qv_predict_inter_luma_type_e_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_e_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_e_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_e_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_f_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The sse2, sse3s and avx2 rows have to agree with the reference for every input, because
// predicted pictures are used to predict later ones. A difference of one in a single sample would
// spread from picture to picture.
void qv_predict_inter_luma_type_f_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_f_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_f_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_f_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_g_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// For a 16-wide block the shifted vertical filter uses columns 1 to 16. With 16 columns per load
// this means an unaligned load whenever the block itself starts on an aligned address.
void qv_predict_inter_luma_type_g_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_g_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_g_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_g_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_h_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The vertical filter at this width needs no columns outside the block, so 16 source bytes per row
// are enough. This separates it from b, where the margin of five extra columns has to be readable.
void qv_predict_inter_luma_type_h_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_h_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_h_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_h_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_i_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// At width 16 type_i and type_k end at sse2, while type_f and type_q, the other positions built on
// j, go up to avx2. Selection code must treat each position separately instead of assuming one
// level for the whole width.
void qv_predict_inter_luma_type_i_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_i_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_j_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The centre sample has the largest input of the single half samples: 21 columns by the block
// height plus five rows. For a 16 by 16 block that is 21 * 21 = 441 samples for 256 outputs.
void qv_predict_inter_luma_type_j_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_j_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_j_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_j_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_k_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The vertical half sample in k is the column sum at x + 1, rounded on its own with + 16 and >> 5
// and clipped. It must not be taken from the output of the second pass, which already belongs to
// j.
void qv_predict_inter_luma_type_k_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_k_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_n_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The rows needed by n are the same as those needed by d, two above to three below. Only the
// choice of the whole sample differs, so the input margins to guarantee are identical.
void qv_predict_inter_luma_type_n_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_n_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_n_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_n_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_p_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// In p the two filters start at different rows: h at the output row, the horizontal filter one row
// lower. That lower row is also covered by the vertical taps, so the source needs no additional
// line.
void qv_predict_inter_luma_type_p_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_p_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_p_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_p_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_q_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// With the row-first order, the last output row of q uses the row sum just below the block. That
// sum also feeds j, so the pass over the block height plus five rows already produces it.
void qv_predict_inter_luma_type_q_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_q_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_q_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_q_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_luma_type_r_w16_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Positions e, g, p and r form one group: each averages one horizontal and one vertical half
// sample. They differ only in whether the vertical one is taken at column x or x + 1 and the
// horizontal one at row y or y + 1; r uses the second choice in both.
void qv_predict_inter_luma_type_r_w16_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_r_w16_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_r_w16_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_luma_type_r_w16_h264_8u_avx2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_copy_w2_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Chroma prediction in H.264 is bilinear with fractions in eighths, split here into cases. The
// copy case has both fractions at zero, so only the block itself is read. Width 2 is the chroma
// width belonging to a 4-wide luma block in 4:2:0 and 4:2:2.
void qv_predict_inter_chroma_copy_w2_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_copy_w2_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_horz_w2_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// With only a horizontal fraction the bilinear formula reduces to two taps. For samples 10 and 50
// and a fraction of 3 the result is (5 * 10 + 3 * 50 + 4) >> 3 = 25, the same as the full formula
// gives with its + 32 and >> 6.
void qv_predict_inter_chroma_horz_w2_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_horz_w2_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_horz_w2_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_vert_w2_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// With only a vertical fraction each output mixes a sample with the one below it. For 10 above 50
// and a fraction of 5 the result is (3 * 10 + 5 * 50 + 4) >> 3 = 35. One extra row is needed, but
// no extra column.
void qv_predict_inter_chroma_vert_w2_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_vert_w2_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_vert_w2_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_frac_w2_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// With both fractions set, four neighbours are mixed and the weights add up to 64. For fractions 2
// and 4 they are 24, 8, 24 and 8. Samples 10, 20 above 30, 40 then give (240 + 160 + 720 + 320 +
// 32) >> 6 = 23.
void qv_predict_inter_chroma_frac_w2_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_frac_w2_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_frac_w2_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_copy_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Unlike luma, chroma has no separate family per fractional position. The four kinds cover which
// fractions are zero, and the exact eighths must reach the horz, vert and frac rows at run time
// through pParams.
void qv_predict_inter_chroma_copy_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_copy_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_horz_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// The horizontal case depends on one column to the right of the block, five columns for this
// width. Handing it a block with a zero fraction gives a correct copy in value, but still may
// touch that extra column.
void qv_predict_inter_chroma_horz_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_horz_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_horz_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_vert_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// In 4:2:2 the chroma planes have full vertical resolution, so a quarter-sample luma vector yields
// only even eighths vertically: 0, 2, 4 or 6. In 4:2:0 all eight values occur.
void qv_predict_inter_chroma_vert_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_vert_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_vert_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_frac_w4_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// For 8-bit samples the weighted sum stays below 64 * 255 + 32 = 16352, so signed 16-bit lanes
// hold it without loss. That headroom disappears in the 16u families at higher bit depths.
void qv_predict_inter_chroma_frac_w4_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_frac_w4_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_frac_w4_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_copy_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Width 8 is the chroma width of a 16-wide luma block when chroma is halved horizontally. With
// full-resolution 4:4:4 chroma, H.264 predicts the chroma planes with the luma filter, so no
// 16-wide chroma family is needed.
void qv_predict_inter_chroma_copy_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_copy_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_horz_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// A single rounding at the end is what keeps the reduced two-tap form equal to the general one:
// the full sum is exactly eight times the reduced sum, so + 32 and >> 6 match + 4 and >> 3.
void qv_predict_inter_chroma_horz_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_horz_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_horz_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_vert_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// Each source row except the first and last serves two output rows, as the lower neighbour of one
// and the upper of the next. A loop can carry the row over instead of loading it twice, provided
// it loads the first row before it starts.
void qv_predict_inter_chroma_vert_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_vert_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_vert_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_predict_inter_chroma_frac_w8_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
}
// An 8-wide block needs nine columns and one row more than its height. The bilinear passes may be
// split into horizontal and vertical steps only if the first step stays unrounded, otherwise the
// result can differ by one from the single rounding H.264 prescribes.
void qv_predict_inter_chroma_frac_w8_h264_8u_reference(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_frac_w8_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* pParams);
void qv_predict_inter_chroma_frac_w8_h264_8u_sse3s_asm(const QV_PREDICT_INTER_8U* pParams);
namespace qv_weight_unidir_prediction_2x2_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// Weighted prediction from one reference scales, rounds, shifts and adds an offset, then clips.
// With sample 100, weight 40, shift 5 and offset 3: (4000 + 16) >> 5 = 125, and 125 + 3 = 128. A
// 2x2 block is the 4:2:0 chroma of a 4x4 luma block.
void qv_weight_unidir_prediction_2x2_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_2x2_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_4x2_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// Sizes are width first, then height. H.264 has block shapes such as 2x8 and 4x16 from 4:2:2
// chroma, but no 8-wide by 2-high or 16-wide by 4-high ones, which settles the order for this
// whole list.
void qv_weight_unidir_prediction_4x2_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_4x2_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_2x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// A shift of zero is a special case in H.264 one-reference weighting: the rounding term would be 2
// to the power of -1, so the sample is just multiplied and offset. With sample 100, weight 1 and
// offset 3 the result is 103.
void qv_weight_unidir_prediction_2x4_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_2x4_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_4x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// A 4x4 block can be luma, the 4:2:0 chroma of an 8x8 luma block or the 4:2:2 chroma of an 8x4
// one. The arithmetic is the same in each case; only the weight and offset differ between planes.
void qv_weight_unidir_prediction_4x4_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_4x4_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_8x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// The offset is added after the shift, in sample units. Adding it before the shift would shrink
// it: an offset of 3 with a shift of 5 would nearly vanish.
void qv_weight_unidir_prediction_8x4_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_8x4_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_2x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// A 2x8 block arises as the 4:2:2 chroma of a 4x8 luma block: half the width, full height. No luma
// partition is this narrow.
void qv_weight_unidir_prediction_2x8_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_2x8_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_4x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// H.264 weights and offsets are signed, and a negative weight is valid. The product and the shift
// must therefore be signed, with the final clip bringing results below zero back to 0.
void qv_weight_unidir_prediction_4x8_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_4x8_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_8x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// For 8-bit samples the largest explicit weight keeps the product within signed 16 bits: 255 * 127
// = 32385, and with the largest rounding term of 64 it is 32449, still below 32767.
void qv_weight_unidir_prediction_8x8_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_8x8_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_8x8_h264_8u_sse3s_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_16x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// This is the widest shape in the one-reference 8u list. After widening to 16 bits its 16 samples
// per row take two 128-bit registers, so the SSE rows have to process a row in two halves.
void qv_weight_unidir_prediction_16x8_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_16x8_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_16x8_h264_8u_sse3s_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_unidir_prediction_4x16_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
}
// A 4x16 block is the 4:2:2 chroma of an 8x16 luma block. It is the tallest shape of the
// one-reference list, and having only four samples per row makes it natural to combine rows in one
// register.
void qv_weight_unidir_prediction_4x16_h264_8u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_4x16_h264_8u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_unidir_prediction_4x16_h264_8u_sse3s_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_2x2_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Default two-reference prediction is the mean rounded up: 10 and 13 give (10 + 13 + 1) >> 1 = 12.
// The record type is the same as for the weighted two-reference rows, so the compiler cannot tell
// whether the caller chose the right kind.
void qv_average_prediction_2x2_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_2x2_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_4x2_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// The sum of two 8-bit samples plus the rounding one can reach 511, so plain byte addition would
// wrap. SSE2's packed average instruction works with the extra bit internally and rounds up in the
// same way.
void qv_average_prediction_4x2_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_4x2_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_2x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Both predictions must be complete before this step, each with its own rounding and clipping.
// Averaging unrounded filter sums instead would give different samples from those H.264 requires.
void qv_average_prediction_2x4_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_2x4_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_4x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// A mean of two in-range samples is always in range, so unlike the weighted kinds this one needs
// no clip.
void qv_average_prediction_4x4_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_4x4_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_8x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// The operation is symmetric, so exchanging the two predictions leaves the result unchanged. That
// does not hold for the weighted two-reference families, where each weight belongs to one
// particular reference.
void qv_average_prediction_8x4_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_8x4_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_2x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Averaging happens once per block and only over two predictions. Chaining it would round twice:
// the mean of 1 and 2 is 2, and averaging that again with 1 gives 2, although the exact value is
// 1.25.
void qv_average_prediction_2x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_2x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_4x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Used for luma 4x8 blocks as well as for the chroma of 8x16 luma in 4:2:0 and of 8x8 luma in
// 4:2:2.
void qv_average_prediction_4x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_4x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_8x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Eight samples per row fill half of a 128-bit register, so two rows can share one average
// operation.
void qv_average_prediction_8x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_8x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_16x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Each row is exactly one 128-bit register of 8-bit samples, so no widening and no partial store
// is needed for the average.
void qv_average_prediction_16x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_16x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_4x16_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Four samples per row mean that stores must not write past the fourth byte, since the
// neighbouring bytes belong to other blocks that may already be finished.
void qv_average_prediction_4x16_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_4x16_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_8x16_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// 8x16 serves two purposes: a luma partition of a macroblock, and the 4:2:2 chroma of a 16x16 luma
// block.
void qv_average_prediction_8x16_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_8x16_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_average_prediction_16x16_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// A full macroblock predicted from two references without weights ends here. The 16x8 and 16x16
// shapes differ only in the number of rows, so mixing them up leaves the lower half unprocessed or
// overwrites eight extra rows.
void qv_average_prediction_16x16_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_average_prediction_16x16_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_2x2_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Two-reference weighting sums both products before a single shift. With weights 48 and 16, shift
// base 5 and samples 10 and 13: (480 + 208 + 32) >> 6 = 11. The shift is one more than the base
// because two weighted samples are added.
void qv_weight_bidir_prediction_2x2_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_2x2_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_4x2_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Equal weights reproduce the plain average: with 32 and 32 at shift base 5, samples 10 and 13
// give (320 + 416 + 32) >> 6 = 12. The average families can thus replace this one when the weights
// are equal and standard and the offsets are zero.
void qv_weight_bidir_prediction_4x2_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_4x2_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_2x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// The two offsets are merged with rounding before they are added: 3 and 4 give (3 + 4 + 1) >> 1 =
// 4. For negative values the shift must be arithmetic: -3 and 0 give -2 >> 1 = -1.
void qv_weight_bidir_prediction_2x4_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_2x4_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_4x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// A shift base of zero needs no special case here, in contrast to the one-reference kind. The
// rounding term is then 1 and the shift 1, so weights 1 and 1 give the plain rounded average.
void qv_weight_bidir_prediction_4x4_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_4x4_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_8x4_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Running the one-reference weighting twice and averaging the results is not equivalent. It would
// round three times and clip intermediate values that may validly lie outside the sample range.
void qv_weight_bidir_prediction_8x4_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_8x4_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_2x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Weight order matters: exchanging the references without exchanging weights changes the result.
// With weights 48 and 16, samples 10 and 13 give 11, while 13 and 10 give (624 + 160 + 32) >> 6 =
// 12.
void qv_weight_bidir_prediction_2x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_2x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_4x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Implicit H.264 weights add up to 64 and may individually be negative, which extrapolates beyond
// both references. With weights 96 and -32 and samples 200 and 40: (19200 - 1280 + 32) >> 6 = 280,
// which has to be clipped to 255.
void qv_weight_bidir_prediction_4x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_4x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_8x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// In H.264 weights can differ from one reference picture to another, so they belong to the block
// being predicted. Passing them in the record for each call lets one function serve any
// combination.
void qv_weight_bidir_prediction_8x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_8x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_16x8_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Among the 8u two-reference weighting families this is the one shape that also has an sse3s row.
// The other shapes declared here go from reference straight to sse2 and no further.
void qv_weight_bidir_prediction_16x8_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_16x8_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_16x8_h264_8u_sse3s_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_4x16_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// Interleaving the samples of both predictions lets one multiply-add per pair form the two-product
// sum in 32 bits, which avoids overflow for any weights. Other layouts have to show that 16-bit
// sums cannot overflow.
void qv_weight_bidir_prediction_4x16_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_4x16_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_weight_bidir_prediction_8x16_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
}
// For a two-reference block this step replaces the plain average rather than following it.
// Applying both would blend the references twice.
void qv_weight_bidir_prediction_8x16_h264_8u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
void qv_weight_bidir_prediction_8x16_h264_8u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
namespace qv_predict_inter_luma_type_0_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// From here on the families repeat for 16-bit sample storage and take QV_PREDICT_INTER_16U. Four
// samples now occupy eight bytes, so any distance measured in bytes is twice that of the 8u rows.
void qv_predict_inter_luma_type_0_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_a_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The average behaves as for 8-bit samples but on larger values: a whole sample of 400 and a half
// sample of 603 give (400 + 603 + 1) >> 1 = 502.
void qv_predict_inter_luma_type_a_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_a_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_b_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The clip limit depends on the bit depth and not on the storage type: 1023 for 10-bit video,
// 16383 for 14-bit. For 10-bit input the row 0 0 1023 1023 0 0 sums to 40920, which rounds to 1279
// and must become 1023, not stay as a valid 16-bit number.
void qv_predict_inter_luma_type_b_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_b_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_c_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The right neighbour lies one sample, that is two bytes, further on. An offset carried over from
// the 8u code in bytes would point into the middle of a sample.
void qv_predict_inter_luma_type_c_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_c_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_d_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// Vertical filtering at this depth has the same range problem as horizontal filtering: the sum can
// exceed signed 16 bits from 10-bit samples on, whichever direction the taps run.
void qv_predict_inter_luma_type_d_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_d_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_e_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// Both half samples are clipped to the bit-depth maximum before they are averaged, so the average
// itself cannot leave the range and needs no second clip.
void qv_predict_inter_luma_type_e_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_e_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_f_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The j part needs 32-bit sums while the b part could use narrower ones at low bit depths. Both
// must be brought to final sample form before they are averaged.
void qv_predict_inter_luma_type_f_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_f_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_g_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_g_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_g_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_h_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// At 9 bits a six-tap sum is at most 42 * 511 = 21462 and fits signed 16-bit lanes. At 10 bits it
// can reach 42 * 1023 = 42966 and does not, so code tried only on 9-bit input can hide an
// overflow.
void qv_predict_inter_luma_type_h_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_h_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_i_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_i_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_i_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_j_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The 16u centre position is represented by its reference row at each of the three widths.
// Selection code has to accept a family whose list has a single entry, and this row then sets the
// speed for position j.
void qv_predict_inter_luma_type_j_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_k_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_k_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_k_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_n_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The total span for 10-bit input is -10230 to 42966, which is less than 65536. A bias can
// therefore bring the sums into 16 bits, but only up to that depth; deeper video needs 32-bit
// lanes.
void qv_predict_inter_luma_type_n_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_n_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_p_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_p_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_p_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_q_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_q_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_q_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_r_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_r_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_r_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_0_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// Eight 16-bit samples fill a 128-bit register, and at this width the 16u whole-sample family has
// sse2 and sse3s rows. In bytes per row it equals the 16-wide 8u family, which has the same set of
// rows.
void qv_predict_inter_luma_type_0_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_0_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_0_w8_h264_16u_sse3s_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_a_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_a_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_a_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
// Widening eight 16-bit samples to 32-bit sums fills one 256-bit register. This explains how an
// avx2 row pays off already at width 8 here, while the 8u families have one only at width 16.
void qv_predict_inter_luma_type_a_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_b_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// At 14 bits a single pass can reach 42 * 16383 = 688086, far beyond 16 bits. A kernel meant for
// every depth H.264 allows needs 32-bit sums here.
void qv_predict_inter_luma_type_b_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_b_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_b_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_c_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_c_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_c_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_c_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_d_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_d_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_d_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_d_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_e_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_e_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_e_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_e_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_f_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// Positions f, i, k and q all include the centre sample and all end at sse2 in the 16u luma
// families, whereas the positions without it go up to avx2 at widths 8 and 16. The table is thus
// irregular by position, not by width.
void qv_predict_inter_luma_type_f_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_f_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_g_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_g_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_g_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_g_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_h_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_h_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_h_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_h_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_i_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_i_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_i_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_j_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// Even at 14 bits the second pass stays within signed 32 bits: 42 * 688086 + 10 * 163830 =
// 30537912. No 64-bit arithmetic is needed as long as the intermediate sums are kept exact.
void qv_predict_inter_luma_type_j_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_k_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_k_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_k_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_n_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_n_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_n_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_n_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_p_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_p_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_p_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_p_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_q_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_q_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_q_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_r_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// Margins are counted in samples and do not change with the depth: two before and three after in
// each direction. For 16-bit storage that is four bytes to the left and six to the right.
void qv_predict_inter_luma_type_r_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_r_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_r_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_0_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// A 16-wide row of 16-bit samples is 32 bytes, so the SSE rows need two registers per row. A copy
// does not depend on the bit depth, since the values are never changed.
void qv_predict_inter_luma_type_0_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_0_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_0_w16_h264_16u_sse3s_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_a_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The bit depth matters for a even though its last step is an average, because the half sample
// inside it has to be clipped to the depth's maximum first.
void qv_predict_inter_luma_type_a_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_a_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_a_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_b_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_b_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_b_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_b_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_c_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_c_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_c_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_c_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_d_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_d_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_d_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_d_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_e_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_e_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_e_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_e_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_f_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_f_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_f_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_g_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_g_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_g_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_g_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_h_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_h_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_h_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_h_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_i_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_i_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_i_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_j_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// For a 16 by 16 block this row produces 16 by 21 or 21 by 16 intermediate sums, depending on the
// order of passes, and each needs more than 16 bits at 10-bit depth and above. Storage for them
// must be sized accordingly.
void qv_predict_inter_luma_type_j_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_k_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_k_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_k_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_n_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_n_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_n_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_n_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_p_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_p_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_p_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_p_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_q_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_luma_type_q_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_q_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_luma_type_r_w16_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// This closes the 16u luma list. Its sixteen positions per width correspond to the sixteen
// combinations of horizontal and vertical quarter-sample fractions, so a lookup by fraction needs
// one entry for each of them, position 0 included.
void qv_predict_inter_luma_type_r_w16_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_r_w16_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_luma_type_r_w16_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_copy_w2_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// Two 16-bit samples make four bytes per row, the same amount of data as a 4-wide block of 8-bit
// samples.
void qv_predict_inter_chroma_copy_w2_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_copy_w2_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_horz_w2_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The bilinear weights add up to 8 in one direction, so the result is always between its two
// inputs. No clip to the bit depth is needed as long as the source samples are in range
// themselves.
void qv_predict_inter_chroma_horz_w2_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_horz_w2_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_vert_w2_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_chroma_vert_w2_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_vert_w2_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_frac_w2_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// For 10-bit samples the four-point sum peaks at 64 * 1023 + 32 = 65504, which still fits an
// unsigned 16-bit lane but not a signed one. At 11 bits it reaches 131040 and needs 32 bits.
void qv_predict_inter_chroma_frac_w2_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_frac_w2_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_copy_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_chroma_copy_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_copy_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_horz_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_chroma_horz_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_horz_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_vert_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// In the one-direction form the largest sum is 8 * 16383 + 4 = 131068 at 14 bits, so even the
// reduced formula exceeds 16 bits at the top depth.
void qv_predict_inter_chroma_vert_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_vert_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_frac_w4_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_chroma_frac_w4_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_frac_w4_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_copy_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_chroma_copy_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_copy_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_horz_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
// The reduced one-direction formula gains three bits of headroom over the four-point one. At 12
// bits, 8 * 4095 + 4 = 32764 still fits signed 16-bit lanes, whereas the general formula has
// already outgrown them.
void qv_predict_inter_chroma_horz_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_horz_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_vert_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_chroma_vert_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_vert_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_predict_inter_chroma_frac_w8_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
}
void qv_predict_inter_chroma_frac_w8_h264_16u_reference(const QV_PREDICT_INTER_16U* pParams);
void qv_predict_inter_chroma_frac_w8_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* pParams);
// Among the 16u chroma families this is the one with an avx2 row. It combines the largest width
// with the four-neighbour case, where 32-bit sums for eight outputs fill a 256-bit register.
void qv_predict_inter_chroma_frac_w8_h264_16u_avx2_asm(const QV_PREDICT_INTER_16U* pParams);
namespace qv_weight_unidir_prediction_2x2_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
// At higher bit depths H.264 scales the offset by the extra bits. A 10-bit sample of 400 with
// weight 40, shift 5 and offset 3 gives (16000 + 16) >> 5 = 500, plus 3 * 4 = 12, which is 512:
// four times the 8-bit result of 128.
void qv_weight_unidir_prediction_2x2_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_2x2_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_4x2_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_unidir_prediction_4x2_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_4x2_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_2x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
// The product no longer fits 16 bits: 1023 * 127 = 129921. The sum must be formed in 32 bits
// before the shift, unlike in the 8u rows.
void qv_weight_unidir_prediction_2x4_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_2x4_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_4x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_unidir_prediction_4x4_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_4x4_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_8x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_unidir_prediction_8x4_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_8x4_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_2x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_unidir_prediction_2x8_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_2x8_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_4x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_unidir_prediction_4x8_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_4x8_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_8x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
// All 16u one-reference shapes end at sse2, including 8x8, 16x8 and 4x16, for which the 8u list
// continues with sse3s. The two lists cannot share one table of suffixes.
void qv_weight_unidir_prediction_8x8_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_8x8_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_16x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_unidir_prediction_16x8_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_16x8_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_unidir_prediction_4x16_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
}
// The final clip uses the maximum for the bit depth. Saturating to the 16-bit range, as a pack
// instruction does, is not enough, because 1100 is a valid 16-bit value but not a valid 10-bit
// sample.
void qv_weight_unidir_prediction_4x16_h264_16u_reference(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_unidir_prediction_4x16_h264_16u_sse2_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_2x2_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
// Sums of two samples up to 14 bits plus the rounding one stay below 32768, so plain 16-bit lanes
// suffice for the average and no clip is needed.
void qv_average_prediction_2x2_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_2x2_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_4x2_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_4x2_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_4x2_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_2x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_2x4_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_2x4_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_4x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_4x4_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_4x4_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_8x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
// Each row is 16 bytes, one 128-bit register. The weighted kind at the same size needs twice that
// space for its 32-bit sums.
void qv_average_prediction_8x4_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_8x4_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_2x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_2x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_2x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_4x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_4x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_4x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_8x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_8x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_8x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_16x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_16x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_16x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
// Each 16-sample row is 32 bytes and fits a 256-bit register. In the 16u average list the avx2
// rows belong to the two 16-wide shapes, 16x8 and 16x16, and the narrower shapes stop at sse2.
void qv_average_prediction_16x8_h264_16u_avx2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_4x16_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_4x16_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_4x16_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_8x16_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_8x16_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_8x16_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_average_prediction_16x16_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_average_prediction_16x16_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_average_prediction_16x16_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
// The avx2 row has to give the same rounding as the reference: up on ties, so 400 and 403 give
// 402. A version that truncates would give 401 and let the error build up through later pictures.
void qv_average_prediction_16x16_h264_16u_avx2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_2x2_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
// Weighting from two references uses the same formula as for 8 bits, but the products are larger:
// 1023 * 64 = 65472 already exceeds signed 16 bits for a single reference, so the sum has to be
// kept in 32 bits.
void qv_weight_bidir_prediction_2x2_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_2x2_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_4x2_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_bidir_prediction_4x2_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_4x2_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_2x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_bidir_prediction_2x4_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_2x4_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_4x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
// Samples above 32767 cannot occur at the depths H.264 allows, so a signed 16-bit multiply-add
// treats them correctly. Weights fit signed 16 bits as well, and each pair gives an exact 32-bit
// sum.
void qv_weight_bidir_prediction_4x4_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_4x4_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_8x4_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_bidir_prediction_8x4_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_8x4_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_2x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_bidir_prediction_2x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_2x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_4x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
// Offsets are scaled for the bit depth before being merged. At 10 bits, offsets 3 and 4 become 12
// and 16 and give (12 + 16 + 1) >> 1 = 14, while merging first and scaling afterwards would give
// 16.
void qv_weight_bidir_prediction_4x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_4x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_8x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_bidir_prediction_8x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_8x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_16x8_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
// With weights 48 and 16, shift base 5 and 10-bit samples 400 and 520 the blend is (19200 + 8320 +
// 32) >> 6 = 430. The clip to 1023 comes last, after the merged offset has been added.
void qv_weight_bidir_prediction_16x8_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_16x8_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_4x16_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
void qv_weight_bidir_prediction_4x16_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
void qv_weight_bidir_prediction_4x16_h264_16u_sse2_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
namespace qv_weight_bidir_prediction_8x16_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
}
// The type matches that of the 16u average rows, so the choice between weighting and plain
// averaging has to be made before the call. With equal standard weights and zero offsets both give
// the same samples; with any other setting they are not interchangeable.
void qv_weight_bidir_prediction_8x16_h264_16u_reference(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
