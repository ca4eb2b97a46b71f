// The ladders of the 4:4:4, grey and 4:1:1 to BGR families; callers call
// impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_y4xx_to_bgr_test
// (every (Y, U, V) against the standard equations, libswscale and libyuv).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_rows.h"

QV_KERNEL_FAMILY(qv_convert_y444_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y444_to_bgr_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y444_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y444_to_bgrx_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y400_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y400_to_bgr_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y41p_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y41p_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y41p_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y41p_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_bgrx_8u_sse3s_asm, eCpu_sse3s));
