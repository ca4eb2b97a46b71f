// The board blocks Y16 and Y16A (read or written as Y16X, without alpha) to
// and from the 4:2:2 layouts.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

// The SSSE3 rows' permutation of 16 source bytes into 8 luma, 4 U and 4 V
// bytes, by source order: UYVY, YUY2, YVYU.
constexpr qv_packed_422::pattern qv_conversion_xyzy_to_y16_shuffle_pattern[3] = {
    qv_packed_422::planar_pattern(qv_packed_422::kUYVY),
    qv_packed_422::planar_pattern(qv_packed_422::kYUY2),
    qv_packed_422::planar_pattern(qv_packed_422::kYVYU),
};

// Each row takes the destination image first and the source second, although the name gives the
// source first. The reference, sse2 and sse3s rows of one conversion must agree byte for byte on
// whole blocks.
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y16_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y16_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y16_8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y16_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y16_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y16_8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_y16_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_y16_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_y16_8u_sse3s_asm);

// Rows ending in y16x fill the alpha bytes with 255, so a Y16A destination comes out with defined
// alpha.
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y16x_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y16x_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y16x_8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y16x_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y16x_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y16x_8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_y16x_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_y16x_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_y16x_8u_sse3s_asm);

// From here on there are no sse3s rows; the shuffle patterns above serve only the packed to block
// direction.
QV_IMAGE_PAIR_ROW(qv_convert_y16_to_uyvy_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16_to_uyvy_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y16_to_yuy2_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16_to_yuy2_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y16_to_yvyu_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16_to_yvyu_8u_sse2_asm);

// Source blocks are 48 bytes here, against 32 in the y16 rows above. Passing a Y16 image to one of
// these would take chroma from the wrong offsets.
QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_uyvy_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_uyvy_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_yuy2_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_yuy2_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_yvyu_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_yvyu_8u_sse2_asm);

// Block to block rows: the sizes differ, 32 against 48 bytes, so source and destination advance at
// different rates.
QV_IMAGE_PAIR_ROW(qv_convert_y16_to_y16x_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16_to_y16x_8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_y16_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_y16_8u_sse2_asm);

// Y422 is planar, so these rows use planes 0, 1 and 2 of that image and only plane 0 of the block
// image.
QV_IMAGE_PAIR_ROW(qv_convert_y422_to_y16_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y422_to_y16x_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y16_to_y422_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_y422_8u_reference);
