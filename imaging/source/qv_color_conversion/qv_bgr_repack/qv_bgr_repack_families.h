// The ladders of the BGR and BGRX repacking families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

// Each family ties one repacking direction to its rows, from the plain reference up to AVX-512
// VBMI, each listed beside the CPU level it is registered with. The tests and the check take their
// rows from the same lists through impl.
QV_KERNEL_FAMILY(qv_convert_bgr_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_bgrx_8u_avx2_asm, eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_bgrx_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_bgrx_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_bgr_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_bgr_8u_avx2_asm, eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_bgr_8u_avx512vbmi_asm, eCpu_avx512vbmi));
