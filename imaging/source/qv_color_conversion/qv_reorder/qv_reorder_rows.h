// Reordering of the packed 4:2:2 orders, packed to and from planar Y422, and
// Y400 into packed with neutral chroma.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

// Byte permutations of the SSSE3 and AVX2 rows, from the layouts: the
// source byte of each destination byte in a group of 16.
constexpr qv_packed_422::pattern qv_uyvy_to_yuy2_shuffle_pattern =
    qv_packed_422::reorder_pattern(qv_packed_422::kUYVY, qv_packed_422::kYUY2);
// UYVY to YVYU, then YUY2 to YVYU.
constexpr qv_packed_422::pattern qv_conversion_xyzy_to_yxyz_shuffle_pattern[2] = {
    qv_packed_422::reorder_pattern(qv_packed_422::kUYVY, qv_packed_422::kYVYU),
    qv_packed_422::reorder_pattern(qv_packed_422::kYUY2, qv_packed_422::kYVYU),
};
constexpr qv_packed_422::pattern qv_yvyu_to_uyvy_shuffle_pattern =
    qv_packed_422::reorder_pattern(qv_packed_422::kYVYU, qv_packed_422::kUYVY);

QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yuy2_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yuy2_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yuy2_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yuy2_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yvyu_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yvyu_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yvyu_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yvyu_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_yvyu_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_yvyu_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_yvyu_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_yvyu_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_uyvy_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_uyvy_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_uyvy_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_uyvy_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y422_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_y422_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y422_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_y422_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y422_to_uyvy_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y422_to_yuy2_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y400_to_uyvy_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y400_to_yuy2_8u_reference);
