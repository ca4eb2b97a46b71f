// The inter-prediction families and the ten outer tables of the entry points, one slot per
// block size and fraction kind, each patched with its family's row on its first call.
// A slot's place follows the entry points' slot rules, and the tests below reach every slot
// through the entry points.
//
// qv_kernel_check holds every row above row 0 to row 0. The reference rows themselves are
// judged through the entry points by qv_h264_inter_prediction_test (H264InterPrediction.*
// against tests/qv_h264_inter_model.h for every fraction and size, H264InterWeighting.*
// against the weighting formulas) and the qv_h264_inter_prediction_fuzz target against the
// same model.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_h264_functions/qv_h264_inter_prediction_rows.h"

// Binds the H.264 inter-prediction kernels to CPU levels and lays them out in tables that are
// indexed and called through. The first part declares one family per operation, block width or
// shape, and sample size; a family lists its reference row first and its asm rows after it. The
// second part builds the tables. A filled slot starts on an initialiser that carries its family,
// its table and its own index, so the first call through the slot can replace that slot's pointer.
// The families have to come before the tables, because the table entries name each family's
// namespace.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_0_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w4_h264_8u_sse2_asm, eCpu_sse2));

// Type a at width 4 shows the full pattern of a small luma family: the reference row, tagged
// eCpu_plain, comes first and the asm rows follow in rising CPU level. The reference has to stay
// in front, because qv_kernel_check measures the other rows against row 0; an asm row put first
// would become the yardstick itself. A new row must produce the same samples as the reference, not
// merely close ones.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_a_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// H.264 defines inter prediction exactly, and a predicted picture can serve as reference for later
// ones, so a row that rounds one sample differently lets the error spread from picture to picture.
// In the standard's lettering b is the horizontal half sample, a six-tap filter with weights 1,
// -5, 20, 20, -5, 1. They add up to 32, so a flat area keeps its value: 32 * 100 = 3200, and (3200
// + 16) >> 5 = 100.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_b_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// In the standard c lies between the half sample b and the full sample on its right, while a lies
// between b and the full sample on its left. Both are rounded averages: 100 and 103 give (100 +
// 103 + 1) >> 1 = 102. On flat content the two types give equal results, so a mix-up between them
// shows only where neighbouring samples differ.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_c_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Type d opens the second group of four slots, those with a vertical quarter step. The standard's
// filter for it runs down the columns and needs two rows above the block and three below it, where
// types a, b and c need columns to the left and right instead. That margin has to be readable
// before the kernel is called.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_d_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Type e is a diagonal quarter sample: the standard averages the horizontal half sample b with the
// vertical half sample h, so one call needs margins on both axes. Types g, p and r are built the
// same way, from half samples of the next column, the next row or both. A change in method for one
// of these four usually concerns the other three.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_e_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Type f averages b with the centre half sample j, so it depends on the two-pass filter of type j,
// where type e gets by with two separate one-pass filters. The centre value enters types f, i, j,
// k and q, and a change in how it is rounded has to be made in all five at once.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_f_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Type g takes its vertical half sample from one column further right than type e does. For a
// block 4 wide that means filtering columns 1 to 4 vertically, not 0 to 3. A row that forgets the
// shift still gives correct output wherever the picture does not vary from left to right, so a
// test needs content with horizontal detail.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_g_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// In the standard the vertical half sample h is b turned by ninety degrees, with the same six
// weights applied down a column. Feeding type h a transposed block should therefore return the
// transposed result of type b, which gives a quick cross-check when a row of either family
// changes.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_h_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// The sse2 row is the highest one in this family, so it is also the highest that can run on a CPU
// with sse3s. A family may stop early like this: rows belong to their own family, and the
// neighbouring types h and j can run an sse3s row while type i runs its sse2 row.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_i_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w4_h264_8u_sse2_asm, eCpu_sse2));

// Type j is the centre half sample, filtered along one axis and then along the other. The first
// pass has to keep its unrounded sums. For 8-bit samples they run from -10 * 255 = -2550 to 42 *
// 255 = 10710, which fits a signed 16-bit lane; the second pass needs wider sums before the single
// final step (sum + 512) >> 10. Rounding between the passes would change the result.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_j_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Type k mirrors type i: it averages the centre sample with the vertical half sample of the next
// column instead of the block's own. The two also match in their CPU levels, stopping at sse2 at
// each of the three widths and for both sample sizes.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_k_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w4_h264_8u_sse2_asm, eCpu_sse2));

// The letters jump from k to n. In the standard, m is the vertical half sample of the next column,
// which is type h for a block one sample further right, so it needs no slot of its own. The slot
// numbers have no gap: type k has 11 and type n has 12, the first slot with a vertical
// three-quarter step.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_n_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Type p pairs the vertical half sample with the horizontal half sample of the row below. For a
// block of four rows the horizontal filter thus runs over rows 1 to 4, not 0 to 3. There is no
// type o, so p follows n directly, at slot 13.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_p_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Types f and q both start from the centre sample j; f averages it with the horizontal half sample
// above it and q with the one below it. With j = 60, 50 above and 71 below, type f gives (60 + 50
// + 1) >> 1 = 55 and type q gives (60 + 71 + 1) >> 1 = 66.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_q_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Type r takes both of its half samples from the far side, one column to the right and one row
// down. It ends the width 4 group at slot 15, and the next family, type 0 at width 8, begins the
// next group at slot 16.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_r_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Prediction at a whole-sample position is a plain copy without a filter, and luma and chroma
// share one parameter type, so the chroma copy kernel of width 8 can serve as the sse2 row here.
// An edit to that kernel reaches luma slot 16 as well as chroma slot 8. The reference row is a
// function of its own, so the shared kernel is held to two references.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_0_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w8_h264_8u_sse2_asm, eCpu_sse2));

// Width 8 repeats the sixteen types of width 4 with the same CPU levels, and its slots are those
// of width 4 plus 16, so type a sits at 1 + 16 = 17. Neither the family name nor the slot carries
// a height. A row therefore has to take its row count from the parameters and serve the 8x4, 8x8
// and 8x16 partitions alike.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_a_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// Eight output samples need 2 + 8 + 3 = 13 input columns for the six-tap filter. Thirteen bytes
// fit into one 16-byte load, but a load that starts two columns left of the block also touches
// three bytes past the last one the filter uses. Keep this in mind for blocks at the very end of a
// buffer when the load pattern of a row changes.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_b_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_c_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// For the vertical filter the margin grows with the rows, not the width: a block 8 rows high needs
// 2 + 8 + 3 = 13 input rows, and one 16 rows high needs 21. Successive output rows share five of
// their six input rows, so the values carried from one row to the next are part of a row's
// correctness, above all at its loop edges.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_d_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// Both half samples of a diagonal type are rounded and clipped on their own before they are
// averaged. Adding the raw filter sums and rounding once is not the same: raw sums of 16 and 16
// round to 1 and 1 with an average of 1, but 15 and 17 round to 0 and 1 and average to 1, while
// sums of 15 and 15 give 0. Keep the two rounding steps separate.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_e_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_f_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_g_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// The half samples of type h can leave the sample range and have to be clipped. A column 0, 0,
// 255, 255, 0, 0 gives 20 * 255 + 20 * 255 = 10200, and (10200 + 16) >> 5 = 319, which must become
// 255. A column 255, 0, 0, 0, 0, 255 gives only 16, while 0, 255, 0, 0, 255, 0 gives a negative
// sum that must become 0.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_h_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_i_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w8_h264_8u_sse2_asm, eCpu_sse2));

// An 8x8 block at the centre position draws on 13 * 13 = 169 input samples for its 64 outputs. The
// two passes may run in either order, horizontal first or vertical first, because unrounded
// integer sums add up to the same total both ways. Rows of different levels can therefore differ
// in order and still agree with the reference.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_j_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_k_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w8_h264_8u_sse2_asm, eCpu_sse2));

// Type n averages the vertical half sample with the full sample below it, where type d uses the
// full sample above it. The two share their whole filter and part only at the last step, so they
// differ just where the upper and lower sample differ.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_n_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_p_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_q_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// Slot 31 is the last one of width 8. The bounds of a width group matter when slots are computed:
// a vertical or horizontal fraction above 3 would run from here straight into the width 16 group
// and call a kernel that writes blocks twice as wide.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_r_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// Chroma blocks are at most 8 wide in the 4:2:0 and 4:2:2 formats, so there is no chroma copy
// kernel of width 16 to borrow, and whole-sample luma has asm rows of its own here. The family
// stops at sse3s; a row of 16 one-byte samples fills exactly one 128-bit register.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_0_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w16_h264_8u_sse3s_asm, eCpu_sse3s));

// Width 16 is where 8-bit luma gains avx2 rows. Types 0, i and k have none, so on one and the same
// CPU the level in use can change from slot to slot within this width.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_a_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w16_h264_8u_avx2_asm, eCpu_avx2));

// Sixteen output samples need 2 + 16 + 3 = 21 input columns. That is more than a 16-byte load
// holds, so the single-load approach that works at width 8 does not carry over, and a row has to
// join several loads without a seam between its left and right half.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_b_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_c_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_d_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_e_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w16_h264_8u_avx2_asm, eCpu_avx2));

// Type f draws on b and on the centre sample, and both have to be final, clipped sample values
// before the average is taken. The reference row fixes this order of steps for the three asm rows,
// whatever registers and lane widths they use in between.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_f_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_g_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_h_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w16_h264_8u_avx2_asm, eCpu_avx2));

// Type i stops at sse2 while type j of the same width goes up to avx2. On such a CPU the centre
// value is worked out by rows of different levels for neighbouring fractions, yet type i has to
// equal the rounded average of what types h and j return. Holding each row to its own reference
// keeps the three consistent.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_i_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w16_h264_8u_sse2_asm, eCpu_sse2));

// Widened to 16 bits, a row of 16 samples takes 32 bytes, one 256-bit register or two 128-bit
// ones. The AVX2 pack instructions work inside each 128-bit half, so packing two registers back to
// bytes leaves the middle two 8-byte groups swapped unless a permute follows. Check that step
// first if the output of an avx2 row looks shuffled in groups of eight.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_j_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_k_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w16_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_n_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_p_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w16_h264_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_q_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w16_h264_8u_avx2_asm, eCpu_avx2));

// Slot 47 closes 8-bit luma: three widths with sixteen types each make 3 * 16 = 48 slots, numbered
// 0 to 47. A fourth width would need sixteen more families and a larger H264_LUMA_SLOT_NUM.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_r_w16_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w16_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w16_h264_8u_avx2_asm, eCpu_avx2));

// Chroma has four cases per width where luma has sixteen. With both fractions zero, the standard's
// bilinear formula turns into (64 * A + 32) >> 6 = A for a sample A, so a plain copy gives the
// same result as the full formula. Width 2 belongs to luma blocks 4 wide, and as no luma block is
// 2 wide, this copy has no luma counterpart.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_copy_w2_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w2_h264_8u_sse2_asm, eCpu_sse2));

// With the vertical fraction at zero the two-dimensional formula shrinks to one axis without any
// loss. For neighbours 10 and 20 and a fraction of 3 eighths, the full form gives (40 * 10 + 24 *
// 20 + 32) >> 6 = 912 >> 6 = 14, and the short form gives (5 * 10 + 3 * 20 + 4) >> 3 = 114 >> 3 =
// 14.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_horz_w2_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w2_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w2_h264_8u_sse3s_asm, eCpu_sse3s));

// The vertical case blends each sample with the one below it, so it needs one input row more than
// it writes: two rows of output take three rows of input. It needs no extra column, which sets its
// reading range apart from that of the horizontal case.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_vert_w2_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w2_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w2_h264_8u_sse3s_asm, eCpu_sse3s));

// When both fractions are non-zero, four neighbours are blended with weights that add up to 64.
// Fractions of 3 and 2 give 5 * 6 = 30, 3 * 6 = 18, 5 * 2 = 10 and 3 * 2 = 6. For 8-bit samples
// the sum is at most 64 * 255 + 32 = 16352, which fits a signed 16-bit lane, and the result needs
// no clipping because the weights are never negative.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_frac_w2_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w2_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w2_h264_8u_sse3s_asm, eCpu_sse3s));

// The sse2 row of this family is also the sse2 row of luma type 0 at width 4, so it runs for luma
// slot 0 and chroma slot 4. It has to cope with the heights of both uses: luma blocks 4 wide have
// 4 or 8 rows, while chroma blocks 4 wide can have 2, 4, 8 or 16.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_copy_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w4_h264_8u_sse2_asm, eCpu_sse2));

// The filter needs five input columns for four outputs. That is one byte more than a 4-byte load
// gives, so the right-hand neighbours have to come from a wider or a second load.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_horz_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w4_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_vert_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// By the formula, the two-axis case still gives the right samples when a fraction is zero; it only
// does needless work and reads one more row or column. The reverse does not hold, since the
// horizontal case ignores a vertical fraction. A wrongly chosen slot therefore shows up in one
// direction and stays hidden in the other.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_frac_w4_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w4_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w4_h264_8u_sse3s_asm, eCpu_sse3s));

// Sharing an asm row does not join two families. This one and luma type 0 of width 8 each have
// their own slot in their own table, and the first call through one slot leaves the other on its
// initialiser until it is called too.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_copy_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w8_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_horz_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// Width 8 is the widest chroma, used for luma 16 wide. In 4:2:2 a 16x16 macroblock has chroma of
// 8x16, so the vertical filter then needs 17 input rows. The row loop has to handle that height as
// well as the 4 and 8 rows that occur in 4:2:0.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_vert_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// This is slot 11, the last of 8-bit chroma, which gives 3 widths * 4 cases = 12 slots. The 8-bit
// chroma families end at sse3s for the filtered cases and at sse2 for the copies.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_frac_w8_h264_8u, qv_predict_inter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w8_h264_8u_sse3s_asm, eCpu_sse3s));

// From here on the families are split by width and height, not width alone, and use the one-source
// weighting parameters. The standard scales, rounds, shifts, then adds the offset: sample 100 with
// weight 40, shift 5 and offset 3 gives ((4000 + 16) >> 5) + 3 = 128, clipped to the sample range.
// A shift of 0 has to leave the rounding term out, as 1 << (0 - 1) is undefined in C++.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_2x2_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x2_h264_8u_sse2_asm, eCpu_sse2));

// Shapes are written width by height, so 4x2 is 4 samples wide and 2 rows high. It arises as the
// 4:2:0 chroma of an 8x4 luma partition, and swapping the two numbers would select the 2x4 family,
// which covers the same number of samples in the wrong places.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x2_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x2_h264_8u_sse2_asm, eCpu_sse2));

// A 2x4 block has two sources: the 4:2:0 chroma of a 4x8 partition, where both sides are halved,
// and the 4:2:2 chroma of a 4x4 partition, where only the width is.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_2x4_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x4_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x4_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x4_h264_8u_sse2_asm, eCpu_sse2));

// This shape serves both planes: it is a luma partition of its own and the 4:2:0 chroma of a 16x8
// partition. The kernel works on one block of one plane and so cannot assume luma weights.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_8x4_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x4_h264_8u_sse2_asm, eCpu_sse2));

// A 2x8 block comes up only in 4:2:2, as the chroma of a 4x8 partition. A stream in 4:2:0 never
// exercises this family, so a fault in it stays unseen unless 4:2:2 content is tested.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_2x8_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x8_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x8_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x8_h264_8u_sse2_asm, eCpu_sse2));

// This family fills two slots, 8x8 and 8x16, so its three rows have to loop over the height given
// in log2BlockSize. A new row with eight rows fixed in its code would pass for 8x8 and leave the
// lower half of an 8x16 block unweighted.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_8x8_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x8_h264_8u_sse3s_asm, eCpu_sse3s));

// The same holds for this family and 16x16. Both shapes are luma only, since chroma is at most 8
// wide here, so the weights that arrive are luma weights, and a change to these rows cannot alter
// chroma output.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_16x8_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_16x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_16x8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_16x8_h264_8u_sse3s_asm, eCpu_sse3s));

// The tall 4x16 shape is the 4:2:2 chroma of an 8x16 partition. It has a family of its own and
// does not reuse 4x8, so unlike the 8 and 16 wide shapes it can be changed without touching a
// second slot.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x16_h264_8u, qv_weight_unidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x16_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x16_h264_8u_sse3s_asm, eCpu_sse3s));

// The average families take the same parameter type as the two-source weighting families, so a
// caller can fill one struct and choose only the table. The standard's default for two sources is
// (a + b + 1) >> 1, rounding halves up: 100 and 103 give 204 >> 1 = 102. Always rounding down
// would darken the picture a little at each generation.
QV_KERNEL_FAMILY(qv_average_prediction_2x2_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_2x2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_2x2_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_4x2_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x2_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_2x4_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_2x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_2x4_h264_8u_sse2_asm, eCpu_sse2));

// An average of two samples that are in range stays in range: 255 and 255 give 511 >> 1 = 255. The
// average families therefore need neither a clip nor an offset, which sets them apart from the
// weighting families with the same parameter type.
QV_KERNEL_FAMILY(qv_average_prediction_4x4_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x4_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_8x4_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_8x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_8x4_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_2x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_2x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_2x8_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_4x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x8_h264_8u_sse2_asm, eCpu_sse2));

// Unlike one-source weighting, averaging has separate families for 8x8 and 8x16. A row added here
// takes effect for 8x8 alone and needs a counterpart in the 8x16 family to speed up the taller
// block.
QV_KERNEL_FAMILY(qv_average_prediction_8x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_8x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_8x8_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_16x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_16x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_16x8_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_4x16_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x16_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_8x16_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_8x16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_8x16_h264_8u_sse2_asm, eCpu_sse2));

// Averaging is the one weighting operation with a family of its own for 16x16, which brings it to
// twelve families, one for each shape that can occur. The one-source form has ten and the weighted
// two-source form eleven, with the 16x8 family standing in for 16x16 in both.
QV_KERNEL_FAMILY(qv_average_prediction_16x16_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_16x16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_16x16_h264_8u_sse2_asm, eCpu_sse2));

// With two sources the standard computes ((a * w0 + b * w1 + (1 << s)) >> (s + 1)) plus the
// rounded mean of the two offsets. For a = 100, b = 60, weights 48 and 16 and s = 5 this is (4800
// + 960 + 32) >> 6 = 90. Equal weights of 32 with s = 5 and no offset reduce to (a + b + 1) >> 1,
// the result of the average families.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_2x2_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x2_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x2_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x2_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x2_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_2x4_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x4_h264_8u_sse2_asm, eCpu_sse2));

// Weights may be negative, so a sum can fall below zero or above the sample range. With weights 80
// and -16 and s = 5, samples 255 and 0 give (20400 + 32) >> 6 = 319, which clips to 255, and
// samples 0 and 255 give a negative value, which clips to 0. The shift has to be an arithmetic one
// to round negative sums correctly.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x4_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x4_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_8x4_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x4_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x4_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_2x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x8_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x8_h264_8u_sse2_asm, eCpu_sse2));

// This family serves 8x8 alone. The 8x16 block, which goes through the 8x8 family in one-source
// weighting, has a family of its own in the two-source form, so knowledge about shared slots
// cannot be carried from one operation to the other.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_8x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x8_h264_8u_sse2_asm, eCpu_sse2));

// The 16x8 rows also run for 16x16, and this is the one two-source family of the 8-bit set with an
// sse3s row. That row must honour the height in log2BlockSize just as the reference and sse2 rows
// do, or the lower eight rows of a 16x16 block would be missed.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_16x8_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_16x8_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_16x8_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_16x8_h264_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x16_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x16_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_8x16_h264_8u, qv_weight_bidir_prediction_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x16_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x16_h264_8u_sse2_asm, eCpu_sse2));

// The 16-bit families begin here. They have the same names as the 8-bit ones with another suffix,
// but a different parameter type, and their CPU levels do not match those of their 8-bit
// namesakes. As with 8 bits, whole-sample luma of width 4 borrows the chroma copy kernel; four
// samples are now 8 bytes per row.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_0_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w4_h264_16u_sse2_asm, eCpu_sse2));

// At width 4 the 16-bit luma families go no higher than sse2. A measurement of these blocks on a
// newer CPU therefore still shows sse2 code, unlike the 8-bit width 4 families, most of which have
// an sse3s row.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_a_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w4_h264_16u_sse2_asm, eCpu_sse2));

// Clipping needs more care with 16-bit storage, because the top of the range depends on the bit
// depth and not on the container. At 10 bits, samples 0, 0, 1023, 1023, 0, 0 give (40920 + 16) >>
// 5 = 1279, which has to become 1023. An instruction that saturates at 65535 would let 1279 pass.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_b_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_c_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_d_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w4_h264_16u_sse2_asm, eCpu_sse2));

// The average of the two half samples cannot leave the range once both are clipped, so the
// depth-dependent limit matters before this step and not after it. Clipping only the average is
// not equal: 1279 and 1001 average to 1140 and clip to 1023, while clipping first gives (1023 +
// 1001 + 1) >> 1 = 1012.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_e_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_f_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_g_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_h_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_i_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w4_h264_16u_sse2_asm, eCpu_sse2));

// The reference is the family's sole row, so this position runs it on any CPU, and qv_kernel_check
// has nothing to compare here. For an asm row the first pass is the hard part: at 10 bits its sums
// reach 42 * 1023 = 42966, above the signed 16-bit limit of 32767, so lanes that were wide enough
// for 8-bit samples overflow.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_j_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w4_h264_16u_reference, eCpu_plain));

// Types f, i, k and q have sse2 rows although type j, whose centre value they build on, has only
// its reference. Those rows have to work out the centre value by themselves, and with the same
// rounding as the type j reference.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_k_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_n_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_p_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_q_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w4_h264_16u_sse2_asm, eCpu_sse2));

// This is the last 16-bit family of width 4, at slot 15. Slot numbers do not depend on the sample
// size, so one slot calculation can serve both luma tables.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_r_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w4_h264_16u_sse2_asm, eCpu_sse2));

// From width 8 on, 16-bit whole-sample luma has asm rows of its own, where the 8-bit family of the
// same width borrows the chroma copy kernel. An edit to the 16-bit chroma copy of width 8
// therefore leaves luma alone, and a change to the luma copy does not reach chroma.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_0_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w8_h264_16u_sse3s_asm, eCpu_sse3s));

// The levels go from sse2 straight to avx2. A family need not fill each level, and a CPU with
// sse3s but without avx2 has the sse2 row as its highest match here.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_a_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w8_h264_16u_avx2_asm, eCpu_avx2));

// Eight samples of two bytes fill one 128-bit register, and the 13 input columns of the horizontal
// filter take 26 bytes. Offsets that step from sample to sample have to count two bytes here, so
// load positions taken over from an 8-bit row would land between samples.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_b_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w8_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_c_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w8_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_d_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w8_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_e_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w8_h264_16u_avx2_asm, eCpu_avx2));

// Types f and q have no avx2 row at widths 8 and 16, while the types next to them, e, g, p and r,
// do. The pair belongs together, since both average the centre sample with a horizontal half
// sample, one above it and the other below it.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_f_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w8_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_g_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w8_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_h_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w8_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_i_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w8_h264_16u_sse2_asm, eCpu_sse2));

// As at width 4, the reference is the sole row. An 8x8 block at this position costs two filter
// passes over a 13 by 13 area in plain code, which makes it a likely hot spot when 16-bit
// prediction is profiled.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_j_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w8_h264_16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_k_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w8_h264_16u_sse2_asm, eCpu_sse2));

// Type n has an avx2 row like type d, its counterpart with the full sample above. Both rely on the
// vertical filter, which works on whole rows and needs no shuffling between neighbouring samples,
// so the two asm rows can be kept parallel when one is edited.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_n_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w8_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_p_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w8_h264_16u_avx2_asm, eCpu_avx2));

// The sse2 row is the last one here, as in type f. Types with and without avx2 lie side by side in
// the table, so a benchmark has to cover all sixteen fractions; a single fraction says little
// about the width as a whole.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_q_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w8_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_r_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w8_h264_16u_avx2_asm, eCpu_avx2));

// A row of this block is 16 * 2 = 32 bytes, so a 128-bit row needs two loads and two stores per
// line. The family offers sse2 and sse3s but no avx2, the same levels as type 0 at width 8.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_0_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_0_w16_h264_16u_sse3s_asm, eCpu_sse3s));

// At width 16 the 16-bit families have the same CPU levels as at width 8, type for type. If a row
// is added at one of the two widths, this symmetry is worth checking, as nothing in the
// declarations enforces it.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_a_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_a_w16_h264_16u_avx2_asm, eCpu_avx2));

// The 21 input columns for sixteen outputs take 42 bytes, more than one 256-bit load of 32 bytes
// can hold. Even an avx2 row thus needs more than one load per line, and its last load reaches
// furthest beyond the block's right edge.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_b_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_b_w16_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_c_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_c_w16_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_d_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_d_w16_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_e_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_e_w16_h264_16u_avx2_asm, eCpu_avx2));

// Here the difference to 8-bit code is easy to overlook: the 8-bit type f of width 16 goes up to
// avx2, this one stops at sse2. Levels have to be looked up per family and cannot be inferred from
// the other sample size.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_f_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_f_w16_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_g_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_g_w16_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_h_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_h_w16_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_i_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_i_w16_h264_16u_sse2_asm, eCpu_sse2));

// With 16x16 blocks this is the largest area handled by a reference row alone: 256 outputs from 21
// * 21 = 441 inputs. The reference thereby carries real decoding work for 16-bit luma, so its
// speed matters and not just its clarity.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_j_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_j_w16_h264_16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_k_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_k_w16_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_n_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_n_w16_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_p_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_p_w16_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_predict_inter_luma_type_q_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_q_w16_h264_16u_sse2_asm, eCpu_sse2));

// Slot 47 ends 16-bit luma. The count matches the 8-bit set, which lets both tables use
// H264_LUMA_SLOT_NUM as their size.
QV_KERNEL_FAMILY(qv_predict_inter_luma_type_r_w16_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_luma_type_r_w16_h264_16u_avx2_asm, eCpu_avx2));

// Two samples of two bytes make 4 bytes per row here, against 2 in the 8-bit family. A store that
// is wider than the block would overwrite the neighbouring block, so the store width is the first
// thing to check when a row is adapted from the other sample size.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_copy_w2_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w2_h264_16u_sse2_asm, eCpu_sse2));

// The 16-bit chroma filters of width 2 and 4 have sse2 as their highest level, where the 8-bit
// ones have sse3s as well. The blend formula is the same for both sizes, and no clip is needed at
// any bit depth because the weights only ever form a mean.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_horz_w2_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w2_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_vert_w2_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w2_h264_16u_sse2_asm, eCpu_sse2));

// The lane width decides which depths a row can handle. At 10 bits the weighted sum is at most 64
// * 1023 + 32 = 65504, which fits an unsigned 16-bit lane but not a signed one. From 11 bits on,
// 64 * 2047 = 131008 needs more than 16 bits.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_frac_w2_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w2_h264_16u_sse2_asm, eCpu_sse2));

// This sse2 row is shared with 16-bit luma type 0 of width 4, the only case of such sharing in the
// 16-bit set. Each of the two families still compares it with its own reference row.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_copy_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_horz_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_vert_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_frac_w4_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_copy_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_copy_w8_h264_16u_sse2_asm, eCpu_sse2));

// Nine input columns for eight outputs are 18 bytes, just beyond one 128-bit load. The ninth
// sample has to come from a second load, and leaving it out would spoil only the rightmost column
// of the block.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_horz_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_horz_w8_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_predict_inter_chroma_vert_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_vert_w8_h264_16u_sse2_asm, eCpu_sse2));

// This is the one chroma family with an avx2 row, for either sample size. It covers the costliest
// case, four neighbours per sample at the largest chroma width, while the horizontal, vertical and
// copy cases of the same width stay at sse2.
QV_KERNEL_FAMILY(qv_predict_inter_chroma_frac_w8_h264_16u, qv_predict_inter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_predict_inter_chroma_frac_w8_h264_16u_avx2_asm, eCpu_avx2));

// The standard scales the offset with the bit depth: an offset of 3 counts as 3 << 2 = 12 at 10
// bits. This scaling has to happen exactly once on the way from the stream to the sample, so check
// where it is done before changing either the kernel or the code that fills the struct.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_2x2_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x2_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x2_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x2_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_unidir_prediction_2x4_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x4_h264_16u_sse2_asm, eCpu_sse2));

// The 4x4 shape has three sources: a 4x4 luma partition, the 4:2:0 chroma of an 8x8 partition and
// the 4:2:2 chroma of an 8x4 partition. This makes it a good first shape to test when a weighting
// row is changed.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x4_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_unidir_prediction_8x4_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_unidir_prediction_2x8_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_2x8_h264_16u_sse2_asm, eCpu_sse2));

// The same triple use applies to 4x8: luma, 4:2:0 chroma of an 8x16 partition and 4:2:2 chroma of
// an 8x8 partition. Only the parameters tell these uses apart, never the kernel.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x8_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x8_h264_16u_sse2_asm, eCpu_sse2));

// As with 8 bits, this family also fills the 8x16 slot and must read its height from
// log2BlockSize. It has no sse3s row, so the sse2 row does the work for both shapes on any CPU
// above the plain level.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_8x8_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_8x8_h264_16u_sse2_asm, eCpu_sse2));

// This family stands in for 16x16 too. A faster row added here would speed up both 16-wide luma
// shapes at once, and a faulty one would damage both.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_16x8_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_16x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_16x8_h264_16u_sse2_asm, eCpu_sse2));

// The last one-source family is a 4:2:2 shape. Its 8-bit namesake has an sse3s row and this one
// does not, so the two sample sizes can run at different levels for the same block.
QV_KERNEL_FAMILY(qv_weight_unidir_prediction_4x16_h264_16u, qv_weight_unidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_unidir_prediction_4x16_h264_16u_sse2_asm, eCpu_sse2));

// The sum of two samples and the rounding bit needs one bit more than the sample. Up to 15 bits of
// depth it fits an unsigned 16-bit lane: 1023 + 1023 + 1 = 2047 at 10 bits, and 2047 >> 1 = 1023,
// so the maximum is kept and no depth limit has to be passed to the average.
QV_KERNEL_FAMILY(qv_average_prediction_2x2_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_2x2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_2x2_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_4x2_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x2_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_2x4_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_2x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_2x4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_4x4_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_8x4_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_8x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_8x4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_2x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_2x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_2x8_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_average_prediction_4x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x8_h264_16u_sse2_asm, eCpu_sse2));

// Averaging 8x8 covers luma, 4:2:0 chroma of a 16x16 macroblock and 4:2:2 chroma of a 16x8
// partition. One 16x16 block predicted from two sources in 4:2:0 thus calls this family twice,
// once for each chroma plane, next to one call of the 16x16 family.
QV_KERNEL_FAMILY(qv_average_prediction_8x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_8x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_8x8_h264_16u_sse2_asm, eCpu_sse2));

// The two 16-wide averages are the only weighting families with an avx2 row. A row of sixteen
// 16-bit samples is exactly 32 bytes, one 256-bit register per source, so no line has to be split.
QV_KERNEL_FAMILY(qv_average_prediction_16x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_16x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_16x8_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_average_prediction_16x8_h264_16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_average_prediction_4x16_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_4x16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_4x16_h264_16u_sse2_asm, eCpu_sse2));

// The 8x16 average has 8 samples or 16 bytes per row, and its levels stop at sse2. It occurs as a
// luma partition and as the 4:2:2 chroma of a 16x16 macroblock.
QV_KERNEL_FAMILY(qv_average_prediction_8x16_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_8x16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_8x16_h264_16u_sse2_asm, eCpu_sse2));

// This family and the 16x8 average are separate, so their avx2 rows are separate symbols as well.
// A correction in one has to be carried to the other by hand, unlike in the weighted forms, where
// both shapes run the same row.
QV_KERNEL_FAMILY(qv_average_prediction_16x16_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_average_prediction_16x16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_average_prediction_16x16_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_average_prediction_16x16_h264_16u_avx2_asm, eCpu_avx2));

// Weighted sums outgrow 16 bits at these depths: one 10-bit sample times a weight of 64 is already
// 1023 * 64 = 65472, and a second product is added to it. The sums need 32-bit lanes, and the clip
// has to follow the bit depth and not the 16-bit container.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_2x2_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x2_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x2_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x2_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x2_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_2x4_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x4_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x4_h264_16u_sse2_asm, eCpu_sse2));

// For two sources the 8x4 shape is a luma partition and the 4:2:0 chroma of a 16x8 partition. The
// two source blocks can come from different reference pictures, so the kernel has to treat their
// positions and strides as unrelated unless the struct says otherwise.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_8x4_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x4_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x4_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_2x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_2x8_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x8_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_8x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x8_h264_16u_sse2_asm, eCpu_sse2));

// Besides 16x8 these rows handle 16x16, so both the reference and the sse2 row have to follow
// log2BlockSize. The 16-bit family lacks the sse3s row that its 8-bit namesake has.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_16x8_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_16x8_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_16x8_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_weight_bidir_prediction_4x16_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x16_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_4x16_h264_16u_sse2_asm, eCpu_sse2));

// The reference row is the only one, so 16-bit 8x16 blocks with two weighted sources run it on any
// CPU, while 8x8 and 16x16 have an sse2 row to use. In a profile, 8x16 partitions and the 4:2:2
// chroma of 16x16 macroblocks stand out for this reason.
QV_KERNEL_FAMILY(qv_weight_bidir_prediction_8x16_h264_16u, qv_weight_bidir_prediction_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_weight_bidir_prediction_8x16_h264_16u_reference, eCpu_plain));

namespace qv_predict_inter_luma_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// A slot number is 16 per width step plus 4 * vertical fraction + horizontal fraction, in quarter
// samples. Width 8 with fractions 3 across and 2 down gives 16 + 8 + 3 = 27, type k. The number in
// each entry must equal the entry's position: it names the slot that gets patched, so a wrong one
// would overwrite another slot's kernel and leave its own on the initialiser.
inline constinit slot_t table[H264_LUMA_SLOT_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_0_w4_h264_8u_namespace::impl, table, 0>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_a_w4_h264_8u_namespace::impl, table, 1>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_b_w4_h264_8u_namespace::impl, table, 2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_c_w4_h264_8u_namespace::impl, table, 3>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_d_w4_h264_8u_namespace::impl, table, 4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_e_w4_h264_8u_namespace::impl, table, 5>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_f_w4_h264_8u_namespace::impl, table, 6>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_g_w4_h264_8u_namespace::impl, table, 7>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_h_w4_h264_8u_namespace::impl, table, 8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_i_w4_h264_8u_namespace::impl, table, 9>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_j_w4_h264_8u_namespace::impl, table, 10>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_k_w4_h264_8u_namespace::impl, table, 11>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_n_w4_h264_8u_namespace::impl, table, 12>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_p_w4_h264_8u_namespace::impl, table, 13>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_q_w4_h264_8u_namespace::impl, table, 14>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_r_w4_h264_8u_namespace::impl, table, 15>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_0_w8_h264_8u_namespace::impl, table, 16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_a_w8_h264_8u_namespace::impl, table, 17>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_b_w8_h264_8u_namespace::impl, table, 18>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_c_w8_h264_8u_namespace::impl, table, 19>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_d_w8_h264_8u_namespace::impl, table, 20>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_e_w8_h264_8u_namespace::impl, table, 21>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_f_w8_h264_8u_namespace::impl, table, 22>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_g_w8_h264_8u_namespace::impl, table, 23>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_h_w8_h264_8u_namespace::impl, table, 24>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_i_w8_h264_8u_namespace::impl, table, 25>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_j_w8_h264_8u_namespace::impl, table, 26>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_k_w8_h264_8u_namespace::impl, table, 27>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_n_w8_h264_8u_namespace::impl, table, 28>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_p_w8_h264_8u_namespace::impl, table, 29>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_q_w8_h264_8u_namespace::impl, table, 30>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_r_w8_h264_8u_namespace::impl, table, 31>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_0_w16_h264_8u_namespace::impl, table, 32>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_a_w16_h264_8u_namespace::impl, table, 33>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_b_w16_h264_8u_namespace::impl, table, 34>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_c_w16_h264_8u_namespace::impl, table, 35>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_d_w16_h264_8u_namespace::impl, table, 36>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_e_w16_h264_8u_namespace::impl, table, 37>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_f_w16_h264_8u_namespace::impl, table, 38>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_g_w16_h264_8u_namespace::impl, table, 39>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_h_w16_h264_8u_namespace::impl, table, 40>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_i_w16_h264_8u_namespace::impl, table, 41>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_j_w16_h264_8u_namespace::impl, table, 42>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_k_w16_h264_8u_namespace::impl, table, 43>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_n_w16_h264_8u_namespace::impl, table, 44>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_p_w16_h264_8u_namespace::impl, table, 45>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_q_w16_h264_8u_namespace::impl, table, 46>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_r_w16_h264_8u_namespace::impl, table, 47>},
};
}

namespace qv_predict_inter_chroma_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Four cases per width, in the order copy, horizontal, vertical, both, so a slot is 4 * width step
// + case: width 8 with only a vertical fraction is 4 * 2 + 2 = 10. The case works like two bits, 1
// for a horizontal and 2 for a vertical fraction, and reordering the entries would break that
// relation without a compile error.
inline constinit slot_t table[H264_CHROMA_SLOT_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_copy_w2_h264_8u_namespace::impl, table, 0>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_horz_w2_h264_8u_namespace::impl, table, 1>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_vert_w2_h264_8u_namespace::impl, table, 2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_frac_w2_h264_8u_namespace::impl, table, 3>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_copy_w4_h264_8u_namespace::impl, table, 4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_horz_w4_h264_8u_namespace::impl, table, 5>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_vert_w4_h264_8u_namespace::impl, table, 6>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_frac_w4_h264_8u_namespace::impl, table, 7>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_copy_w8_h264_8u_namespace::impl, table, 8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_horz_w8_h264_8u_namespace::impl, table, 9>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_vert_w8_h264_8u_namespace::impl, table, 10>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_frac_w8_h264_8u_namespace::impl, table, 11>},
};
}

// The six weighting tables are indexed by eH264WeightBlock, sides 2 to 16. Motion compensation
// hands them partition shapes only: luma's seven (16x16 to 4x4) and their chroma in 4:2:0
// (8x8 to 2x2) and 4:2:2 (8x16 to 2x4), the only chroma formats the decoder builds. None of
// them is 8x2, 16x2, 16x4 or 2x16, so those four slots stay null; a null slot called would
// crash at once rather than weight a block of the wrong shape.
namespace qv_weight_unidir_prediction_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The array is filled by position, with widths running fastest: 8x4 is entry 4 * 1 + 2 = 6. The
// null entries are therefore needed as placeholders, and dropping one would shift all later
// shapes. Two entries reuse a family but pass their own index, so a first 8x16 call patches the
// 8x16 slot and leaves the 8x8 slot to be patched by its own first call.
inline constinit slot_t table[H264_BLOCK_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_2x2_h264_8u_namespace::impl, table, H264_BLOCK_2x2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x2_h264_8u_namespace::impl, table, H264_BLOCK_4x2>},
    // H264_BLOCK_8x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    // H264_BLOCK_16x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_2x4_h264_8u_namespace::impl, table, H264_BLOCK_2x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x4_h264_8u_namespace::impl, table, H264_BLOCK_4x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_8x4_h264_8u_namespace::impl, table, H264_BLOCK_8x4>},
    // H264_BLOCK_16x4: never reached: 16-wide blocks are luma only, and no partition is 16x4.
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_2x8_h264_8u_namespace::impl, table, H264_BLOCK_2x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x8_h264_8u_namespace::impl, table, H264_BLOCK_4x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_8x8_h264_8u_namespace::impl, table, H264_BLOCK_8x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_16x8_h264_8u_namespace::impl, table, H264_BLOCK_16x8>},
    // H264_BLOCK_2x16: never reached: 2-wide blocks are chroma only, 2x8 at the tallest (4:2:2, of 4x8).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x16_h264_8u_namespace::impl, table, H264_BLOCK_4x16>},
    // 8x16 by the 8x8 family: its rows take their row count from log2BlockSize.
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_8x8_h264_8u_namespace::impl, table, H264_BLOCK_8x16>},
    // 16x16 by the 16x8 family: its rows take their row count from log2BlockSize.
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_16x8_h264_8u_namespace::impl, table, H264_BLOCK_16x16>},
};
}

namespace qv_average_prediction_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// This table and the weighted two-source table have the same function type and the same index,
// which lets a caller switch between plain average and weighting by choosing the table alone. The
// twelve shapes in use each have their own family here, so no entry depends on a kernel reading
// another shape's height.
inline constinit slot_t table[H264_BLOCK_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_2x2_h264_8u_namespace::impl, table, H264_BLOCK_2x2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x2_h264_8u_namespace::impl, table, H264_BLOCK_4x2>},
    // H264_BLOCK_8x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    // H264_BLOCK_16x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_2x4_h264_8u_namespace::impl, table, H264_BLOCK_2x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x4_h264_8u_namespace::impl, table, H264_BLOCK_4x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_8x4_h264_8u_namespace::impl, table, H264_BLOCK_8x4>},
    // H264_BLOCK_16x4: never reached: 16-wide blocks are luma only, and no partition is 16x4.
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_2x8_h264_8u_namespace::impl, table, H264_BLOCK_2x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x8_h264_8u_namespace::impl, table, H264_BLOCK_4x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_8x8_h264_8u_namespace::impl, table, H264_BLOCK_8x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_16x8_h264_8u_namespace::impl, table, H264_BLOCK_16x8>},
    // H264_BLOCK_2x16: never reached: 2-wide blocks are chroma only, 2x8 at the tallest (4:2:2, of 4x8).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x16_h264_8u_namespace::impl, table, H264_BLOCK_4x16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_8x16_h264_8u_namespace::impl, table, H264_BLOCK_8x16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_16x16_h264_8u_namespace::impl, table, H264_BLOCK_16x16>},
};
}

namespace qv_weight_bidir_prediction_h264_8u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Only 16x16 borrows a family here, from 16x8; 8x16 has its own. Compare this with the one-source
// table before copying entries between them. If a 16x16 family is ever added, its entry has to
// change here as well, since declaring a family does not put it into a table.
inline constinit slot_t table[H264_BLOCK_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_2x2_h264_8u_namespace::impl, table, H264_BLOCK_2x2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x2_h264_8u_namespace::impl, table, H264_BLOCK_4x2>},
    // H264_BLOCK_8x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    // H264_BLOCK_16x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_2x4_h264_8u_namespace::impl, table, H264_BLOCK_2x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x4_h264_8u_namespace::impl, table, H264_BLOCK_4x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_8x4_h264_8u_namespace::impl, table, H264_BLOCK_8x4>},
    // H264_BLOCK_16x4: never reached: 16-wide blocks are luma only, and no partition is 16x4.
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_2x8_h264_8u_namespace::impl, table, H264_BLOCK_2x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x8_h264_8u_namespace::impl, table, H264_BLOCK_4x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_8x8_h264_8u_namespace::impl, table, H264_BLOCK_8x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_16x8_h264_8u_namespace::impl, table, H264_BLOCK_16x8>},
    // H264_BLOCK_2x16: never reached: 2-wide blocks are chroma only, 2x8 at the tallest (4:2:2, of 4x8).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x16_h264_8u_namespace::impl, table, H264_BLOCK_4x16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_8x16_h264_8u_namespace::impl, table, H264_BLOCK_8x16>},
    // 16x16 by the 16x8 family: its rows take their row count from log2BlockSize.
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_16x8_h264_8u_namespace::impl, table, H264_BLOCK_16x16>},
};
}

namespace qv_predict_inter_luma_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The table is inline, so the files that include this header share one copy and a slot patched
// through one of them is patched for all. With constinit the entries are in place before any
// dynamic initialisation runs, so a call from another static constructor cannot meet an unfilled
// table. The entry order equals that of the 8-bit luma table.
inline constinit slot_t table[H264_LUMA_SLOT_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_0_w4_h264_16u_namespace::impl, table, 0>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_a_w4_h264_16u_namespace::impl, table, 1>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_b_w4_h264_16u_namespace::impl, table, 2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_c_w4_h264_16u_namespace::impl, table, 3>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_d_w4_h264_16u_namespace::impl, table, 4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_e_w4_h264_16u_namespace::impl, table, 5>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_f_w4_h264_16u_namespace::impl, table, 6>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_g_w4_h264_16u_namespace::impl, table, 7>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_h_w4_h264_16u_namespace::impl, table, 8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_i_w4_h264_16u_namespace::impl, table, 9>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_j_w4_h264_16u_namespace::impl, table, 10>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_k_w4_h264_16u_namespace::impl, table, 11>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_n_w4_h264_16u_namespace::impl, table, 12>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_p_w4_h264_16u_namespace::impl, table, 13>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_q_w4_h264_16u_namespace::impl, table, 14>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_r_w4_h264_16u_namespace::impl, table, 15>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_0_w8_h264_16u_namespace::impl, table, 16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_a_w8_h264_16u_namespace::impl, table, 17>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_b_w8_h264_16u_namespace::impl, table, 18>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_c_w8_h264_16u_namespace::impl, table, 19>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_d_w8_h264_16u_namespace::impl, table, 20>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_e_w8_h264_16u_namespace::impl, table, 21>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_f_w8_h264_16u_namespace::impl, table, 22>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_g_w8_h264_16u_namespace::impl, table, 23>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_h_w8_h264_16u_namespace::impl, table, 24>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_i_w8_h264_16u_namespace::impl, table, 25>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_j_w8_h264_16u_namespace::impl, table, 26>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_k_w8_h264_16u_namespace::impl, table, 27>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_n_w8_h264_16u_namespace::impl, table, 28>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_p_w8_h264_16u_namespace::impl, table, 29>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_q_w8_h264_16u_namespace::impl, table, 30>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_r_w8_h264_16u_namespace::impl, table, 31>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_0_w16_h264_16u_namespace::impl, table, 32>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_a_w16_h264_16u_namespace::impl, table, 33>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_b_w16_h264_16u_namespace::impl, table, 34>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_c_w16_h264_16u_namespace::impl, table, 35>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_d_w16_h264_16u_namespace::impl, table, 36>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_e_w16_h264_16u_namespace::impl, table, 37>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_f_w16_h264_16u_namespace::impl, table, 38>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_g_w16_h264_16u_namespace::impl, table, 39>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_h_w16_h264_16u_namespace::impl, table, 40>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_i_w16_h264_16u_namespace::impl, table, 41>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_j_w16_h264_16u_namespace::impl, table, 42>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_k_w16_h264_16u_namespace::impl, table, 43>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_n_w16_h264_16u_namespace::impl, table, 44>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_p_w16_h264_16u_namespace::impl, table, 45>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_q_w16_h264_16u_namespace::impl, table, 46>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_luma_type_r_w16_h264_16u_namespace::impl, table, 47>},
};
}

namespace qv_predict_inter_chroma_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTER_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The order of widths and cases is that of the 8-bit chroma table, so a slot computed for one is
// valid for the other. The function type differs in its parameter struct, which keeps the two
// tables from being interchanged by accident: passing the 8-bit struct through a slot of this
// table does not compile.
inline constinit slot_t table[H264_CHROMA_SLOT_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_copy_w2_h264_16u_namespace::impl, table, 0>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_horz_w2_h264_16u_namespace::impl, table, 1>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_vert_w2_h264_16u_namespace::impl, table, 2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_frac_w2_h264_16u_namespace::impl, table, 3>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_copy_w4_h264_16u_namespace::impl, table, 4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_horz_w4_h264_16u_namespace::impl, table, 5>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_vert_w4_h264_16u_namespace::impl, table, 6>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_frac_w4_h264_16u_namespace::impl, table, 7>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_copy_w8_h264_16u_namespace::impl, table, 8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_horz_w8_h264_16u_namespace::impl, table, 9>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_vert_w8_h264_16u_namespace::impl, table, 10>},
    slot_t{QuovantSoftware::init_pointer_of<qv_predict_inter_chroma_frac_w8_h264_16u_namespace::impl, table, 11>},
};
}

namespace qv_weight_unidir_prediction_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The same two shapes borrow a family as in the 8-bit table, 8x16 from 8x8 and 16x16 from 16x8.
// Here the borrowed families consist of a reference and an sse2 row, and both have to respect the
// height. The null entries make a call with an unsupported shape fail on the spot, so a caller
// must not probe this table with arbitrary enumerators.
inline constinit slot_t table[H264_BLOCK_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_2x2_h264_16u_namespace::impl, table, H264_BLOCK_2x2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x2_h264_16u_namespace::impl, table, H264_BLOCK_4x2>},
    // H264_BLOCK_8x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    // H264_BLOCK_16x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_2x4_h264_16u_namespace::impl, table, H264_BLOCK_2x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x4_h264_16u_namespace::impl, table, H264_BLOCK_4x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_8x4_h264_16u_namespace::impl, table, H264_BLOCK_8x4>},
    // H264_BLOCK_16x4: never reached: 16-wide blocks are luma only, and no partition is 16x4.
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_2x8_h264_16u_namespace::impl, table, H264_BLOCK_2x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x8_h264_16u_namespace::impl, table, H264_BLOCK_4x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_8x8_h264_16u_namespace::impl, table, H264_BLOCK_8x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_16x8_h264_16u_namespace::impl, table, H264_BLOCK_16x8>},
    // H264_BLOCK_2x16: never reached: 2-wide blocks are chroma only, 2x8 at the tallest (4:2:2, of 4x8).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_4x16_h264_16u_namespace::impl, table, H264_BLOCK_4x16>},
    // 8x16 by the 8x8 family: its rows take their row count from log2BlockSize.
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_8x8_h264_16u_namespace::impl, table, H264_BLOCK_8x16>},
    // 16x16 by the 16x8 family: its rows take their row count from log2BlockSize.
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_unidir_prediction_16x8_h264_16u_namespace::impl, table, H264_BLOCK_16x16>},
};
}

namespace qv_average_prediction_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// Entries 11 and 15, 16x8 and 16x16, lead to the families with avx2 rows. Both are patched on
// their own first call, so a timing run should call each shape once before measuring; otherwise
// the selection work is counted with the first block.
inline constinit slot_t table[H264_BLOCK_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_2x2_h264_16u_namespace::impl, table, H264_BLOCK_2x2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x2_h264_16u_namespace::impl, table, H264_BLOCK_4x2>},
    // H264_BLOCK_8x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    // H264_BLOCK_16x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_2x4_h264_16u_namespace::impl, table, H264_BLOCK_2x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x4_h264_16u_namespace::impl, table, H264_BLOCK_4x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_8x4_h264_16u_namespace::impl, table, H264_BLOCK_8x4>},
    // H264_BLOCK_16x4: never reached: 16-wide blocks are luma only, and no partition is 16x4.
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_2x8_h264_16u_namespace::impl, table, H264_BLOCK_2x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x8_h264_16u_namespace::impl, table, H264_BLOCK_4x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_8x8_h264_16u_namespace::impl, table, H264_BLOCK_8x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_16x8_h264_16u_namespace::impl, table, H264_BLOCK_16x8>},
    // H264_BLOCK_2x16: never reached: 2-wide blocks are chroma only, 2x8 at the tallest (4:2:2, of 4x8).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_4x16_h264_16u_namespace::impl, table, H264_BLOCK_4x16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_8x16_h264_16u_namespace::impl, table, H264_BLOCK_8x16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_average_prediction_16x16_h264_16u_namespace::impl, table, H264_BLOCK_16x16>},
};
}

namespace qv_weight_bidir_prediction_h264_16u_namespace {
using function_t = void (*)(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams);
using slot_t = QuovantSoftware::kernel_pointer<function_t>;
// The 8x16 entry leads to a family with a reference row only, whereas 16x16 gets the sse2 row of
// the 16x8 family. Pointing 8x16 at the 8x8 family, as the one-source table does, would be correct
// only if the 8x8 rows of this operation take their height from log2BlockSize, so check them
// before sharing.
inline constinit slot_t table[H264_BLOCK_NUM] = {
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_2x2_h264_16u_namespace::impl, table, H264_BLOCK_2x2>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x2_h264_16u_namespace::impl, table, H264_BLOCK_4x2>},
    // H264_BLOCK_8x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    // H264_BLOCK_16x2: never reached: 2-row blocks are 4:2:0 chroma only, 4x2 at the widest (of 8x4).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_2x4_h264_16u_namespace::impl, table, H264_BLOCK_2x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x4_h264_16u_namespace::impl, table, H264_BLOCK_4x4>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_8x4_h264_16u_namespace::impl, table, H264_BLOCK_8x4>},
    // H264_BLOCK_16x4: never reached: 16-wide blocks are luma only, and no partition is 16x4.
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_2x8_h264_16u_namespace::impl, table, H264_BLOCK_2x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x8_h264_16u_namespace::impl, table, H264_BLOCK_4x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_8x8_h264_16u_namespace::impl, table, H264_BLOCK_8x8>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_16x8_h264_16u_namespace::impl, table, H264_BLOCK_16x8>},
    // H264_BLOCK_2x16: never reached: 2-wide blocks are chroma only, 2x8 at the tallest (4:2:2, of 4x8).
    slot_t{nullptr},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_4x16_h264_16u_namespace::impl, table, H264_BLOCK_4x16>},
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_8x16_h264_16u_namespace::impl, table, H264_BLOCK_8x16>},
    // 16x16 by the 16x8 family: its rows take their row count from log2BlockSize.
    slot_t{QuovantSoftware::init_pointer_of<qv_weight_bidir_prediction_16x8_h264_16u_namespace::impl, table, H264_BLOCK_16x16>},
};
}

