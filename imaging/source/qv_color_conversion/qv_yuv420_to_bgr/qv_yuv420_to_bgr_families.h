// The ladders of the 4:2:0 to BGR families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_yuv_rgb_test (worked
// cases), qv_yuv_rgb_peer_test (libswscale and libyuv) and
// qv_convert_planar_420_test.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"

QV_KERNEL_FAMILY(qv_convert_nv12_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_nv12_to_bgr_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_nv12_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_nv12_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_bgrx_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_bgrx_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_i420_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_bgr_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_i420_to_bgr_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_i420_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_i420_to_bgrx_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_i420_to_bgrx_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_dv12_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_dv12_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_dv12_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_dv12_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_bgrx_8u_sse3s_asm, eCpu_sse3s));
