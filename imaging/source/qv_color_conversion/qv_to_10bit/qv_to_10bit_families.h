// The ladders of the 10-bit and 16-bit packed 4:2:2 families; callers call
// impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by
// qv_convert_packed_422_test (worked values, libavcodec's V210 encoder,
// libavutil's Y210 descriptor).
#pragma once

#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

QV_KERNEL_FAMILY(qv_convert_xyzy_to_qv10_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_qv10_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_qv10_8u16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_qv10_8u16u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_xyzy_to_v210_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_v210_8u16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_xyzy_to_y21x_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y21x_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y21x_8u16u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y21x_to_qv10_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y21x_to_qv10_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y21x_to_qv10_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_y21x_to_qv10_16u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_qv10_to_y21x_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_qv10_to_y21x_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_qv10_to_y21x_16u_sse3s_asm, eCpu_sse3s));
