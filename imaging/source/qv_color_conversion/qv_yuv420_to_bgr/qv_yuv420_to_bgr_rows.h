// 4:2:0 to BGR kernels (NV12, I420, DV12): signatures and rows.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

#include <cstdint>

// Declares the conversion functions that the family ladders choose between by processor type, each
// taking the destination image before the source.
QV_IMAGE_PAIR_ROW(qv_convert_nv12_to_bgr_8u_reference);

QV_IMAGE_PAIR_ROW(qv_convert_nv12_to_bgrx_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_nv12_to_bgrx_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_nv12_to_bgrx_8u_avx2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_nv12_to_bgrx_8u_avx512vbmi_asm);

QV_IMAGE_PAIR_ROW(qv_convert_i420_to_bgr_8u_reference);

// Also runs on processors with SSE2 or SSE3 alone, since the next row up needs SSSE3.
QV_IMAGE_PAIR_ROW(qv_convert_i420_to_bgrx_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_i420_to_bgrx_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_i420_to_bgrx_8u_avx2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_i420_to_bgrx_8u_avx512vbmi_asm);

QV_IMAGE_PAIR_ROW(qv_convert_dv12_to_bgr_8u_reference);
// The DV12 rows are checked against their reference only at widths that are multiples of 16.
QV_IMAGE_PAIR_ROW(qv_convert_dv12_to_bgr_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_dv12_to_bgr_8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_dv12_to_bgrx_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_dv12_to_bgrx_8u_sse2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_dv12_to_bgrx_8u_sse3s_asm);
