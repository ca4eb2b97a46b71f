// The ladders of reorder families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_repacking_peer_test
// (libyuv and libswscale on whole planes, worked values and identities).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

QV_KERNEL_FAMILY(qv_convert_uyvy_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yuy2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yuy2_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yuy2_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_uyvy_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yvyu_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yvyu_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_yvyu_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_yvyu_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_yvyu_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_yvyu_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_yvyu_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_uyvy_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_uyvy_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_uyvy_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_uyvy_to_y422_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y422_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y422_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_y422_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y422_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y422_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_y422_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y422_to_uyvy_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y422_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y422_to_yuy2_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y400_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y400_to_uyvy_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y400_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y400_to_yuy2_8u_reference, eCpu_plain));
