// Deep-colour layouts to BGR and BGRX: signatures and rows. Samples in
// 16-bit words (P010, P210, S420) or packed 10-bit groups (QV10); the result
// is 8-bit.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_p010_to_bgr_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p010_to_bgr_16u8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_p010_to_bgrx_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p010_to_bgrx_16u8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_p210_to_bgr_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p210_to_bgr_16u8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_p210_to_bgrx_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_p210_to_bgrx_16u8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_p210_to_bgrx_16u8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_s420_to_bgr_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_s420_to_bgr_16u8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_s420_to_bgrx_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_s420_to_bgrx_16u8u_avx2_asm);

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_bgr_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_bgr_16u8u_sse3s_asm);

QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_bgrx_16u8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_bgrx_16u8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_bgrx_16u8u_avx2_asm);
