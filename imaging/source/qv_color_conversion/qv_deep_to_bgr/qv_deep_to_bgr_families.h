// The ladders of the deep-colour to BGR families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_deep_to_bgr_test
// (worked cases, equalities with the 8-bit references, P210 against the
// standard equations) and qv_convert_deep_colour_test (every destination read
// back).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"

QV_KERNEL_FAMILY(qv_convert_p010_to_bgr_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p010_to_bgr_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p010_to_bgr_16u8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_p010_to_bgrx_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p010_to_bgrx_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p010_to_bgrx_16u8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_p210_to_bgr_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p210_to_bgr_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p210_to_bgr_16u8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_p210_to_bgrx_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p210_to_bgrx_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p210_to_bgrx_16u8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_p210_to_bgrx_16u8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_s420_to_bgr_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s420_to_bgr_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_s420_to_bgr_16u8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_s420_to_bgrx_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s420_to_bgrx_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_s420_to_bgrx_16u8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_qv10_to_bgr_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_qv10_to_bgr_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_bgr_16u8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_qv10_to_bgrx_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_qv10_to_bgrx_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_bgrx_16u8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_bgrx_16u8u_avx2_asm,  eCpu_avx2));
