// BGR and BGRX repacked into each other without colour arithmetic and
// without a vertical flip: signatures and rows. BGRX gets 255 as each
// fourth byte; BGR drops it unread.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_bgr_to_bgrx_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_bgr_to_bgrx_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_bgr_to_bgrx_8u_avx2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_bgr_to_bgrx_8u_avx512vbmi_asm);

QV_IMAGE_PAIR_ROW(qv_convert_bgrx_to_bgr_8u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_bgrx_to_bgr_8u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_bgrx_to_bgr_8u_avx2_asm);
QV_IMAGE_PAIR_ROW(qv_convert_bgrx_to_bgr_8u_avx512vbmi_asm);
