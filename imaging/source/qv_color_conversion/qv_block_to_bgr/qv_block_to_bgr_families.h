// The ladders of the board-block to BGR families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"

// Lists, for each conversion, interchangeable kernels with the lowest processor feature each one
// needs, from which dispatch picks one for the running machine. The reference row asks only for
// eCpu_plain, so there is a row to fall back on. A row qualifies when the processor has all its
// required bits: with SSE3 but not SSSE3, the SSE2 row is the highest that does. All rows share
// one signature, so callers need not know which was chosen.
QV_KERNEL_FAMILY(qv_convert_y16_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y16_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16_to_bgrx_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y16a_to_bgra_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16a_to_bgra_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16a_to_bgra_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16a_to_bgra_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y16x_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16x_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_bgr_8u_sse3s_asm, eCpu_sse3s));

// Rows read the sample set at the plane pointer. A caller wanting set 2 passes the pointer 16
// bytes on, which leaves its 16-byte alignment as it was.
QV_KERNEL_FAMILY(qv_convert_y32_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgr_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y32_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32_to_bgrx_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_y32a_to_bgra_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y32a_to_bgra_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32a_to_bgra_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32a_to_bgra_8u_sse3s_asm, eCpu_sse3s));

// Reads set 1 of a Y32A block and ignores its alpha.
QV_KERNEL_FAMILY(qv_convert_y32x_to_bgr_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgr_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgr_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgr_8u_sse3s_asm, eCpu_sse3s));

// Reads set 2, unlike the y32x family above, which reads set 1. The two are therefore not the same
// picture in two pixel sizes, and one cannot replace the other.
QV_KERNEL_FAMILY(qv_convert_y32x_to_bgrx_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgrx_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgrx_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_y32x_to_bgrx_8u_sse3s_asm, eCpu_sse3s));
