// The ladders of the 16-bit to 8-bit families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by
// qv_convert_deep_colour_test and qv_convert_planar_420_test (every served
// destination read back through the test system's accessors, round trips).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_rows.h"

QV_KERNEL_FAMILY(qv_convert_s420_to_i420_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s420_to_i420_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_s420_to_i420_16u8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_s420_to_yxyz_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s420_to_yxyz_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_s420_to_yxyz_16u8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_s422_to_uyvy_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s422_to_uyvy_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_s422_to_uyvy_16u8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_s422_to_yuy2_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s422_to_yuy2_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_s422_to_yuy2_16u8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_s422_to_y422_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s422_to_y422_16u8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_i420_to_s420_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_s420_8u16u_reference, eCpu_plain));
