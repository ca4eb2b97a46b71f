// The ladders of the BGR and BGRX repacking families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

namespace qv_convert_bgr_to_bgrx_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_bgr_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_bgrx_8u_avx512vbmi_asm, eCpu_avx512vbmi),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_bgr_to_bgrx_8u_namespace

namespace qv_convert_bgrx_to_bgr_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_bgr_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_bgr_8u_avx512vbmi_asm, eCpu_avx512vbmi),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_bgrx_to_bgr_8u_namespace
