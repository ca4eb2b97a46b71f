// The ladders of the 4:2:2 to BGR families; callers call impl::p. SIMD rows
// join each ladder in rising order.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

QV_KERNEL_FAMILY(qv_convert_uyvy_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_uyvy_to_bgra_8u, qv_image_pair_alpha_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgra_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgra_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgra_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgra_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgra_8u_avx512bw_asm, eCpu_avx512bw),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_bgra_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_bgra_8u, qv_image_pair_alpha_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgra_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgra_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgra_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgra_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgra_8u_avx512bw_asm, eCpu_avx512bw),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_bgra_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_yvyu_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_yvyu_to_bgra_8u, qv_image_pair_alpha_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_bgra_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_bgra_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_bgra_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_bgra_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_y422_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y422_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgrx_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_y422_to_bgrx_8u_avx512vbmi_asm, eCpu_avx512vbmi));
