// The ladders of luma families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_luma/qv_luma_rows.h"

QV_KERNEL_FAMILY(qv_convert_xyzy_to_y400_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y400_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y400_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y400_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_xyzy_to_xyzy_grayscale_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_xyzy_grayscale_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_xyzy_grayscale_8u_sse3s_asm, eCpu_sse3s));
