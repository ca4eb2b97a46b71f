// Low-aligned 16-bit planar 4:2:0 and 4:2:2 reduced to 8 bits (rounded,
// clamped to 255), and I420 widened to S420.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_s420_to_i420_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_s420_to_i420_16u8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_s420_to_yxyz_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_s420_to_yxyz_16u8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_s422_to_uyvy_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_s422_to_uyvy_16u8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_s422_to_yuy2_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_s422_to_yuy2_16u8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_s422_to_y422_16u8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_i420_to_s420_8u16u_reference);
