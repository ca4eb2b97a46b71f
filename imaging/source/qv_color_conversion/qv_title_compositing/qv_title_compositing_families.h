// The ladders of the title kernel families; callers call impl::p.
#pragma once

#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Ties each row function to the processor level it needs, one ladder per conversion, running from
// the plain C++ reference up to the widest instruction set. Where a conversion has temporal and
// non-temporal families, the caller chooses the store policy by choosing the family. Rungs differ
// from ladder to ladder, so a new row needs its own entry here as well as its definition.
QV_KERNEL_FAMILY(qv_convert_bgra_to_title_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_temporal_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_temporal_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_temporal_8u_avx512bw_asm, eCpu_avx512bw));

// The rungs mirror the temporal ladder, so the choice of store policy does not change which
// instruction sets are on offer.
QV_KERNEL_FAMILY(qv_convert_bgra_to_title_non_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_non_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_non_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_non_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_non_temporal_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_non_temporal_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_title_non_temporal_8u_avx512bw_asm, eCpu_avx512bw));

// NP titles: no SSSE3 row.
QV_KERNEL_FAMILY(qv_convert_bgra_to_np_title_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_bgra_to_np_title_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_np_title_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_np_title_temporal_8u_sse41_asm, eCpu_sse41));

QV_KERNEL_FAMILY(qv_convert_bgra_to_np_title_non_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_bgra_to_np_title_non_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_np_title_non_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgra_to_np_title_non_temporal_8u_sse41_asm, eCpu_sse41));

// BGR has no SSE4.1 rung; its ladder goes from SSSE3 to AVX2.
QV_KERNEL_FAMILY(qv_convert_bgr_to_title_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_temporal_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_bgr_to_title_non_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_non_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_non_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_non_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_bgr_to_title_non_temporal_8u_avx2_asm,  eCpu_avx2));

// Adds have a single family with no store choice, because they read the title they write. In the
// reference, title alpha 55, regionAlpha 127 and image alpha 128 give a weight of 200 * 128 =
// 25600, which adds 25600 * 128 >> 16 = 50 to the title alpha, making 105.
QV_KERNEL_FAMILY(qv_add_bgra_to_title_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgra_to_title_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_bgra_to_title_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_add_bgra_to_title_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_bgra_to_title_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_add_bgra_to_title_8u_avx2_asm,  eCpu_avx2));

// With the image counted as opaque, the same title and region add 25600 >> 8 = 100, making 155. A
// title pixel of alpha 255 has weight zero and stays as it is.
QV_KERNEL_FAMILY(qv_add_bgr_to_title_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgr_to_title_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_bgr_to_title_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_add_bgr_to_title_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_bgr_to_title_8u_avx2_asm,  eCpu_avx2));

// These rows take two images and no region alpha. The reference divides exactly while the SIMD
// rungs use a reciprocal estimate, so a comparison between rungs must allow colour to differ by
// one; alpha is copied and must match.
QV_KERNEL_FAMILY(qv_convert_title_to_bgra_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_temporal_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_temporal_8u_avx2_asm,  eCpu_avx2));

// The same tolerance holds here, as the store policy leaves the arithmetic alone.
QV_KERNEL_FAMILY(qv_convert_title_to_bgra_non_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_non_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_non_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_non_temporal_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_convert_title_to_bgra_non_temporal_8u_avx2_asm,  eCpu_avx2));
