// The ladders of the board-block to BGR families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"

namespace qv_convert_y16_to_bgr_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgr_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y16_to_bgr_8u_namespace

namespace qv_convert_y16_to_bgrx_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y16_to_bgrx_8u_namespace

namespace qv_convert_y16a_to_bgra_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y16a_to_bgra_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16a_to_bgra_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16a_to_bgra_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y16a_to_bgra_8u_namespace

namespace qv_convert_y16x_to_bgr_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y16x_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_bgr_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y16x_to_bgr_8u_namespace

namespace qv_convert_y32_to_bgr_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgr_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y32_to_bgr_8u_namespace

namespace qv_convert_y32_to_bgrx_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y32_to_bgrx_8u_namespace

namespace qv_convert_y32a_to_bgra_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y32a_to_bgra_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32a_to_bgra_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32a_to_bgra_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y32a_to_bgra_8u_namespace

namespace qv_convert_y32x_to_bgr_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgr_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y32x_to_bgr_8u_namespace

namespace qv_convert_y32x_to_bgrx_8u_namespace {
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgrx_8u_sse3s_asm, eCpu_sse3s),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qv_convert_y32x_to_bgrx_8u_namespace
