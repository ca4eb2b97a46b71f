// The ladders of luma families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_luma/qv_luma_rows.h"

namespace qv_convert_xyzy_to_y400_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y400_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y400_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_y400_8u_avx2_asm,  eCpu_avx2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_xyzy_to_y400_8u_namespace

namespace qv_convert_xyzy_to_xyzy_grayscale_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_xyzy_grayscale_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_xyzy_to_xyzy_grayscale_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_xyzy_to_xyzy_grayscale_8u_namespace
