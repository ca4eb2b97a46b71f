// 4:2:2 into 4:2:0: luma copied, each chroma sample the rounded mean of a
// row pair.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

// The vector rows' permutations of 16 source bytes: NV12 into 8 luma bytes
// and 4 U V pairs; I420 into 8 luma, 4 U and 4 V bytes, one row per order
// (UYVY, YUY2, YVYU).
constexpr qv_packed_422::pattern qv_conversion_uyvy_to_nv12_shuffle_pattern =
    qv_packed_422::nv12_pattern(qv_packed_422::kUYVY);
constexpr qv_packed_422::pattern qv_conversion_yuy2_to_nv12_shuffle_pattern =
    qv_packed_422::nv12_pattern(qv_packed_422::kYUY2);
constexpr qv_packed_422::pattern qv_conversion_yvyu_to_nv12_shuffle_pattern =
    qv_packed_422::nv12_pattern(qv_packed_422::kYVYU);
constexpr qv_packed_422::pattern qv_conversion_xyzy_to_i420_shuffle_pattern[3] = {
    qv_packed_422::planar_pattern(qv_packed_422::kUYVY),
    qv_packed_422::planar_pattern(qv_packed_422::kYUY2),
    qv_packed_422::planar_pattern(qv_packed_422::kYVYU),
};

QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_nv12_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_nv12_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_nv12_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_nv12_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_nv12_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_nv12_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_nv12_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yuy2_to_nv12_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_nv12_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_nv12_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_nv12_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_yvyu_to_nv12_8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_i420_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_i420_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_i420_8u_avx2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_i420_8u_avx512vbmi_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y16_to_i420_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y16x_to_i420_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y422_to_i420_chroma_8u_reference);
