// The ladders of the Y41P to 4:2:2 families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_rows.h"

// Lists for each conversion the rows that can run it, from the plain reference up to the SIMD
// rows, each tagged with the CPU feature it needs. The rows of a family share one function type,
// so any of them can stand in for another.
QV_KERNEL_FAMILY(qv_convert_y41p_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y41p_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_uyvy_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_y41p_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y41p_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_yuy2_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_y41p_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y41p_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_yvyu_8u_sse2_asm,  eCpu_sse2));

// Y16 alone has a third, SSSE3 row; the packed orders end at SSE2.
QV_KERNEL_FAMILY(qv_convert_y41p_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y41p_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_y16_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y41p_to_y16_8u_sse3s_asm, eCpu_sse3s));
