// High-aligned 16-bit semi-planar P010/P210 reduced to 8-bit NV12 and
// packed 4:2:2: every byte is the high byte of its word.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_p010_to_nv12_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p010_to_nv12_16u8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_p010_to_yxyz_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p010_to_yxyz_16u8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_p210_to_nv12_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p210_to_nv12_16u8u_sse2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_p210_to_xyzy_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p210_to_xyzy_16u8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_p210_to_xyzy_16u8u_avx2_asm);
