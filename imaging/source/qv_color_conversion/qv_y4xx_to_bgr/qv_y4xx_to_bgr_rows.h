// 4:4:4, grey and 4:1:1 to BGR and BGRX: signatures and rows.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

// Declares the rows that the family tables list, all through one macro so that they share a
// signature. Only the Y41P conversions have SIMD rows beside their references.
QV_IMAGE_PAIR_ROW(qv_convert_y444_to_bgr_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y444_to_bgrx_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y400_to_bgr_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_bgr_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_bgr_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_bgr_8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_bgrx_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_bgrx_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_y41p_to_bgrx_8u_sse3s_asm);
