// The ladders of the QV10 to 16-bit and V210 families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_rows.h"

// Ties each conversion's rows to the CPU level they need, from the plain reference upwards, and so
// gives callers and the checks one impl per conversion.
QV_KERNEL_FAMILY(qv_convert_qv10_to_p01x_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_qv10_to_p01x_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_p01x_16u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_qv10_to_p21x_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_qv10_to_p21x_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_p21x_16u_sse3s_asm, eCpu_sse3s));

// The pixel format of the destination is a family of its own here because V210 packs three
// components to a 32-bit word.
QV_KERNEL_FAMILY(qv_convert_qv10_to_v210_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_qv10_to_v210_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_v210_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_v210_16u_avx2_asm,  eCpu_avx2));
