// The ladders of to 420 families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_repacking_peer_test
// (libyuv and libswscale) and qv_convert_planar_420_test and
// qv_convert_board_block_test (every served destination read back through the
// test system's accessors).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

QV_KERNEL_FAMILY(qv_convert_uyvy_to_nv12_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_nv12_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_nv12_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_nv12_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_nv12_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_nv12_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_nv12_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_nv12_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_nv12_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_nv12_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_yvyu_to_nv12_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_nv12_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_nv12_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_nv12_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_nv12_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_xyzy_to_i420_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_i420_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_i420_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_i420_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_i420_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_y16_to_i420_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_i420_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y16x_to_i420_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16x_to_i420_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y422_to_i420_chroma_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y422_to_i420_chroma_8u_reference, eCpu_plain));
