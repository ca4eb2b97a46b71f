// The ladders of the BGR and BGRX to YUV families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_yuv_rgb_test (worked
// cases, equalities between layouts), qv_yuv_rgb_peer_test (libswscale and
// libyuv) and qv_convert_bgr_test (each colour space's matrix against
// libswscale).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"

// Ties each conversion to a ladder of interchangeable kernels that share one function type, each
// row paired with the processor level it needs. Row 0 is the plain reference and the later rows
// climb through the instruction sets. The rows of a ladder do the same job, so a new one has to
// accept the same source and destination layouts as row 0. The sse3s rows are SSSE3 code, not
// SSE3.
QV_KERNEL_FAMILY(qv_convert_bgr_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_uyvy_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_uyvy_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_bgr_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_yuy2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_yuy2_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_bgr_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_yvyu_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_yvyu_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_bgr_to_y422_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y422_8u_reference, eCpu_plain));

// There is no SSE rung, so below AVX2 only the reference remains. The AVX2 row runs the same
// kernel template as the BGRX one, with 3 instead of 4 bytes per pixel.
QV_KERNEL_FAMILY(qv_convert_bgr_to_i420_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_i420_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_i420_8u_avx2_asm,  eCpu_avx2));

// The AVX2 row takes its coefficients from the same getter as the I420 row, so both use the same
// block for a given destination format.
QV_KERNEL_FAMILY(qv_convert_bgr_to_nv12_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_nv12_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_nv12_8u_avx2_asm,  eCpu_avx2));

// Four-byte pixels get an AVX2 rung, which the three-byte packed families above lack.
QV_KERNEL_FAMILY(qv_convert_bgrx_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_uyvy_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_uyvy_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_uyvy_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_bgrx_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yuy2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yuy2_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yuy2_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_bgrx_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yvyu_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yvyu_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_yvyu_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_bgrx_to_y422_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_y422_8u_reference, eCpu_plain));

// VBMI stands above BW because it adds byte permutes that BW does not have; a processor can offer
// BW without it.
QV_KERNEL_FAMILY(qv_convert_bgrx_to_i420_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_i420_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_i420_8u_avx2_asm,     eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_i420_8u_avx512bw_asm, eCpu_avx512bw),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_i420_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_bgrx_to_nv12_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_nv12_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_nv12_8u_avx2_asm,     eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_nv12_8u_avx512bw_asm, eCpu_avx512bw),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_nv12_8u_avx512vbmi_asm, eCpu_avx512vbmi));

QV_KERNEL_FAMILY(qv_convert_bgr_to_y400_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y400_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_bgr_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y16_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y16_8u_sse3s_asm, eCpu_sse3s));

// The source's fourth byte does not reach the output, so a picture whose alpha matters belongs to
// bgra_to_y16a instead.
QV_KERNEL_FAMILY(qv_convert_bgrx_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_y16_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_y16_8u_sse3s_asm, eCpu_sse3s));

// Writes the same Y16A layout as bgra_to_y16a, but three-byte pixels carry no alpha, so 255 is
// filled in.
QV_KERNEL_FAMILY(qv_convert_bgr_to_y16x_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y16x_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y16x_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_y16x_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_bgra_to_y16a_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgra_to_y16a_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_y16a_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_y16a_8u_sse3s_asm, eCpu_sse3s));

// No SSE2 rung: the order rows for this conversion are byte shuffles, and that instruction begins
// with SSSE3.
QV_KERNEL_FAMILY(qv_convert_bgra_to_xyzy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgra_to_xyzy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_xyzy_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_xyzy_8u_avx2_asm,  eCpu_avx2));

// Starts at SSSE3 too, since the QV10 packing table is largely byte shuffles. The AVX2 rows of
// this family and the next share one kernel template, with true for BGRA and false for BGRX.
QV_KERNEL_FAMILY(qv_convert_bgra_to_qv10_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgra_to_qv10_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_qv10_8u16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_qv10_8u16u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_bgrx_to_qv10_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_qv10_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_qv10_8u16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgrx_to_qv10_8u16u_avx2_asm,  eCpu_avx2));
