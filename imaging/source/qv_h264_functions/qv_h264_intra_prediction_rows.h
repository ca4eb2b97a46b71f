// Signatures and rows of the intra prediction kernel families: one family
// per block kind, mode and sample type, all with the signature of their
// entry point.
#pragma once

#include "qv_h264_functions/qv_h264_records.h"

// luma 4x4, 8u
namespace qv_predict_intra_luma_4x4_vertical_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// The signature is the same type as this family's function_t, so one pointer variable can hold
// either kernel, and the void return leaves no way to hand back a failure. H.264 numbers this luma
// mode 0 and repeats the row above: neighbours 10 20 30 40 give four rows of 10 20 30 40. The left
// column plays no part.
void qv_predict_intra_luma_4x4_vertical_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
// Nothing on this declaration asks for C linkage, so the linker symbol normally encodes the
// parameter type. Renaming the record or dropping const here changes that symbol, and the assembly
// definition has to change with it.
void qv_predict_intra_luma_4x4_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_horizontal_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Each row is filled with the sample to its left, so left neighbours 5 6 7 8 give a row of 5s,
// then 6s, 7s and 8s. Only the left column has to be available.
void qv_predict_intra_luma_4x4_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_4x4_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_4x4_horizontal_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_dc_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// H.264 averages the four samples above and the four to the left as (sum + 4) >> 3. With 10 20 30
// 40 above and four 20s at the left, that is (180 + 4) >> 3 = 23. If one side is unavailable the
// other alone gives (sum + 2) >> 2, and with neither the block becomes mid grey, 128 for 8-bit
// video.
void qv_predict_intra_luma_4x4_dc_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_4x4_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Reads eight samples above, four of them beyond the block's right edge. Each down-left diagonal
// takes (a + 2b + c + 2) >> 2, so 10 20 40 gives 92 >> 2 = 23. The bottom right corner has no
// ninth sample and weights the eighth by three. When the above-right samples are unavailable, the
// standard repeats the fourth one in their place.
void qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Needs the row above, the left column and the corner sample between them, so the mode is legal
// only when all three exist. The main diagonal mixes them as (left0 + 2 * corner + top0 + 2) >> 2;
// diagonals to its right draw on the top row and those below it on the left column.
void qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_vertical_right_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// The formula is picked by 2x - y. Even values from 0 up average two neighbours, odd positive
// values use the 1-2-1 filter, -1 filters around the corner, and -2 and -3 filter the left column.
// At x = 0, y = 3 the value is -3, so the result comes from the left samples of rows 0, 1 and 2.
void qv_predict_intra_luma_4x4_vertical_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
// The 1-2-1 filter cannot be replaced by two plain rounded averages. For a = 10, b = 10, c = 11,
// averaging a with c gives 11 and then with b gives 11, while (10 + 20 + 11 + 2) >> 2 is 10. Any
// vector form has to correct that extra rounding to stay bit exact.
void qv_predict_intra_luma_4x4_vertical_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_horizontal_down_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Mirror image of the vertical right mode with rows and columns exchanged: the formula is chosen
// by 2y - x, and the left column takes the part of the top row. The corner sample is needed here
// too.
void qv_predict_intra_luma_4x4_horizontal_down_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_vertical_left_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Rows 0 and 2 average two samples above, rows 1 and 3 use the 1-2-1 filter, and the start moves
// one sample right after every second row. The furthest sample read is at 3 + 1 + 2 = 6, so the
// eighth sample above never affects a 4x4 block.
void qv_predict_intra_luma_4x4_vertical_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_4x4_vertical_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_4x4_horizontal_up_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Works from the left column alone and runs out of samples towards the lower right. With z = x +
// 2y, z = 5 gives (left2 + 3 * left3 + 2) >> 2, and every position beyond it copies left3, which
// covers six of the sixteen samples.
void qv_predict_intra_luma_4x4_horizontal_up_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);

// luma 4x4, 16u
namespace qv_predict_intra_luma_4x4_vertical_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// The 16u record is a different type, so an 8u kernel cannot be stored in this family's function_t
// without a cast. A row of four samples takes 8 bytes here instead of 4.
void qv_predict_intra_luma_4x4_vertical_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_horizontal_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_4x4_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_horizontal_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_dc_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// The value used when no neighbour is available depends on the bit depth, not on the storage type:
// 1 << (bitDepth - 1) is 512 for 10-bit video, although the samples sit in 16-bit words.
void qv_predict_intra_luma_4x4_dc_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_dc_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// The 1-2-1 sum still fits an unsigned 16-bit lane at 14 bits, the deepest luma H.264 allows: 4 *
// 16383 + 2 = 65534. It does not fit a signed lane there, so the shift has to be a logical one.
void qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_vertical_right_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_4x4_vertical_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_vertical_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_horizontal_down_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// The reference kernel is this family's one member, so choosing by instruction set has no
// alternative to weigh here. The same holds for the 8u family of this mode.
void qv_predict_intra_luma_4x4_horizontal_down_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_vertical_left_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// Depends on the row above only, reaching up to three samples past the block's right edge. Those
// samples follow the same substitution rule as in the diagonal down left mode.
void qv_predict_intra_luma_4x4_vertical_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_4x4_vertical_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_4x4_horizontal_up_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_4x4_horizontal_up_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);

// luma 8x8, 8u
namespace qv_predict_intra_luma_8x8_vertical_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// H.264 does not predict 8x8 luma from raw neighbours but first smooths them with the 1-2-1
// filter. A 10 20 40 run above therefore puts 23 in the middle column, not 20. Kernels of one
// family must agree on whether that smoothing is theirs or the caller's, or swapping them changes
// the decoded picture.
void qv_predict_intra_luma_8x8_vertical_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_horizontal_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// The smoothing at the ends of the left column is special: the last sample has no neighbour below
// and becomes (left6 + 3 * left7 + 2) >> 2. The first uses the corner when it is available and
// otherwise weights itself by three.
void qv_predict_intra_luma_8x8_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_dc_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Sixteen smoothed neighbours are averaged as (sum + 8) >> 4, or eight as (sum + 4) >> 3 when only
// one side exists. Summing raw samples instead gives a slightly different average, because the
// smoothing rounds each sample.
void qv_predict_intra_luma_8x8_dc_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Sixteen samples above are needed, eight of them past the right edge. The block holds only 15
// distinct values, one per diagonal, and each row is the previous one moved by one sample.
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Uses 17 neighbours: eight above, eight at the left and the corner. As bytes they are one too
// many for a 128-bit register, so they cannot all be held in one at the same time.
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_vertical_right_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// The selector 2x - y runs from -7 to 14 here, which makes 22 distinct values for 64 samples.
// Values from -2 down to -7 come from the left column, so odd and even rows pull in different left
// samples as they shift right.
void qv_predict_intra_luma_8x8_vertical_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_vertical_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_vertical_right_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_horizontal_down_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Rows and columns swap roles against the vertical right mode, with 2y - x as selector. Each row
// repeats the one above moved right by two samples, with two new values entering at the left.
void qv_predict_intra_luma_8x8_horizontal_down_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_horizontal_down_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_horizontal_down_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_vertical_left_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// The furthest smoothed sample used is at 7 + 3 + 2 = 12. Its own smoothing reads raw sample 13,
// so the last two of the sixteen samples above do not influence the result.
void qv_predict_intra_luma_8x8_vertical_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_vertical_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_vertical_left_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_8x8_horizontal_up_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// With z = x + 2y, z = 13 gives (left6 + 3 * left7 + 2) >> 2 and larger values copy left7, all
// taken from the smoothed left column. The row above is not used.
void qv_predict_intra_luma_8x8_horizontal_up_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_horizontal_up_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_8x8_horizontal_up_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);

// luma 8x8, 16u
namespace qv_predict_intra_luma_8x8_vertical_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_8x8_vertical_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_horizontal_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_8x8_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_dc_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// Sixteen samples of 12 bits add up to at most 65520, and the rounding term 8 still fits an
// unsigned 16-bit lane. At 14 bits the sum no longer fits, so wider lanes are needed there.
void qv_predict_intra_luma_8x8_dc_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_dc_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// The 15 diagonal values take 30 bytes at this sample size, more than one 128-bit register but
// within a 256-bit one.
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_vertical_right_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// Even and odd rows form two separate chains: row y equals row y - 2 moved right by one sample,
// with a new value from the left column entering in front.
void qv_predict_intra_luma_8x8_vertical_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_vertical_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_vertical_right_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_horizontal_down_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_8x8_horizontal_down_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_horizontal_down_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_horizontal_down_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_vertical_left_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_8x8_vertical_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_vertical_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_vertical_left_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_8x8_horizontal_up_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// Each row starts two values further along the same sequence than the row above it, so padding the
// sequence with copies of the last left sample covers the tail.
void qv_predict_intra_luma_8x8_horizontal_up_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_horizontal_up_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_8x8_horizontal_up_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);

// luma 16x16, 8u
namespace qv_predict_intra_luma_16x16_vertical_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// 16x16 prediction uses raw neighbours, without the smoothing that belongs to 8x8 luma.
void qv_predict_intra_luma_16x16_vertical_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
// Plain SSE is enough for this mode because it only loads one 16-byte row and stores it sixteen
// times, with no integer arithmetic.
void qv_predict_intra_luma_16x16_vertical_h264_8u_sse_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_16x16_horizontal_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
void qv_predict_intra_luma_16x16_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_16x16_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_16x16_horizontal_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_16x16_horizontal_h264_8u_avx2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_16x16_dc_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// With both sides present the result is (sum of 32 + 16) >> 5, with one side (sum of 16 + 8) >> 4,
// and with none the mid value 128.
void qv_predict_intra_luma_16x16_dc_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_16x16_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
namespace qv_predict_intra_luma_16x16_plane_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
}
// Fits a sloped plane to the edges and needs the corner as well as both sides. If the row above
// rises by 2 per sample, the weighted differences give H = 4 * 204 = 816, b = (5 * 816 + 32) >> 6
// = 64, and the final >> 5 turns that into a step of 2 per column. Results must be clipped, since
// the plane can run past 0 or 255.
void qv_predict_intra_luma_16x16_plane_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);
void qv_predict_intra_luma_16x16_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams);

// luma 16x16, 16u
namespace qv_predict_intra_luma_16x16_vertical_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// One row is 32 bytes, so a 128-bit kernel needs two registers per row where a 256-bit one needs a
// single register.
void qv_predict_intra_luma_16x16_vertical_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_16x16_vertical_h264_16u_sse_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_16x16_vertical_h264_16u_avx_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_16x16_horizontal_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
void qv_predict_intra_luma_16x16_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_16x16_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_16x16_horizontal_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
void qv_predict_intra_luma_16x16_horizontal_h264_16u_avx2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_16x16_dc_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// Thirty-two 10-bit samples sum to at most 32736, which fits 16 bits, but 12-bit samples reach
// 131040 and need a wider accumulator.
void qv_predict_intra_luma_16x16_dc_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
namespace qv_predict_intra_luma_16x16_plane_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);
}
// The gradient sum can reach 36 * 1023 = 36828 for 10-bit video, beyond a signed 16-bit value even
// before the multiplication by 5. The upper clip limit is (1 << bitDepth) - 1, so 1023 there, not
// 65535.
void qv_predict_intra_luma_16x16_plane_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams);

// chroma 420, 8u
namespace qv_predict_intra_chroma_420_dc_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
// Each 4x4 quarter of the 8x8 chroma block gets its own average. Top left and bottom right use
// both sides when available, top right prefers the samples above it, and bottom left prefers those
// at its left. One DC for the whole block would be wrong. Chroma modes are also numbered
// differently from luma: DC is 0, horizontal 1, vertical 2 and plane 3.
void qv_predict_intra_chroma_420_dc_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_420_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
namespace qv_predict_intra_chroma_420_horizontal_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
void qv_predict_intra_chroma_420_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_420_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_420_horizontal_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
namespace qv_predict_intra_chroma_420_vertical_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
void qv_predict_intra_chroma_420_vertical_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_420_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
namespace qv_predict_intra_chroma_420_plane_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
// The factor is 34 where 16x16 luma has 5, because only four differences are summed. A row above
// that rises by 2 per sample gives H = 4 * 30 = 120 and b = (34 * 120 + 32) >> 6 = 64, again a
// step of 2 after >> 5.
void qv_predict_intra_chroma_420_plane_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_420_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_420_plane_h264_8u_avx_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);

// chroma 420, 16u
namespace qv_predict_intra_chroma_420_dc_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
// A quarter without any available neighbour takes 1 << (bitDepth - 1), using the chroma bit depth,
// which H.264 signals separately from the luma one.
void qv_predict_intra_chroma_420_dc_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
namespace qv_predict_intra_chroma_420_horizontal_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
void qv_predict_intra_chroma_420_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_420_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_420_horizontal_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_420_horizontal_h264_16u_avx2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
namespace qv_predict_intra_chroma_420_vertical_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
void qv_predict_intra_chroma_420_vertical_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_420_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
namespace qv_predict_intra_chroma_420_plane_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
// Multiplying by 34 needs more than 16 bits at higher depths: four weighted 10-bit differences
// reach 10 * 1023 = 10230, and 34 times that is 347820.
void qv_predict_intra_chroma_420_plane_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);

// chroma 422, 8u
namespace qv_predict_intra_chroma_422_dc_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
// A 4:2:2 chroma block is 8 wide and 16 high, so eight averages are formed. The top right 4x4
// prefers the samples above, the lower three at the left edge prefer their left samples, and the
// lower three on the right combine both sides. A 4:2:0 kernel would leave the lower half
// unpredicted.
void qv_predict_intra_chroma_422_dc_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_422_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
namespace qv_predict_intra_chroma_422_horizontal_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
// Sixteen left samples are read, one for each row, twice as many as for 4:2:0.
void qv_predict_intra_chroma_422_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_422_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_422_horizontal_h264_8u_sse3s_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
namespace qv_predict_intra_chroma_422_vertical_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
void qv_predict_intra_chroma_422_vertical_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_422_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
namespace qv_predict_intra_chroma_422_plane_h264_8u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
}
// The two directions are scaled differently: the 8-sample width keeps the factor 34, while the
// 16-sample height sums eight differences and uses 5 as luma does. Vertical offsets are counted
// from row 7 and horizontal ones from column 3.
void qv_predict_intra_chroma_422_plane_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);
void qv_predict_intra_chroma_422_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams);

// chroma 422, 16u
namespace qv_predict_intra_chroma_422_dc_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
// The 4x4 blocks average at most eight samples, and even at 14 bits that sum stays below 131072,
// so 32-bit accumulation has ample room.
void qv_predict_intra_chroma_422_dc_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
namespace qv_predict_intra_chroma_422_horizontal_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
void qv_predict_intra_chroma_422_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_422_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_422_horizontal_h264_16u_sse3s_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_422_horizontal_h264_16u_avx2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
namespace qv_predict_intra_chroma_422_vertical_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
void qv_predict_intra_chroma_422_vertical_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
void qv_predict_intra_chroma_422_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
namespace qv_predict_intra_chroma_422_plane_h264_16u_namespace {
using function_t = void (*)(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
}
// Takes the same record type as the 4:2:0 plane kernel, so the compiler cannot catch a mix-up of
// the two. Chroma format has to be settled before the pointer is chosen.
void qv_predict_intra_chroma_422_plane_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams);
