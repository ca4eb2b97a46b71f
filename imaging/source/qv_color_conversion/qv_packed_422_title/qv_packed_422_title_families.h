// The ladders of the packed 4:2:2 to title families; callers call impl::p.
#pragma once

#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Pairs each family's functions with the CPU level each one needs, from the plain reference
// upwards. The variants of a family share one function_t and must give the same bytes, since the
// kernel check compares rows with the reference. How far a ladder climbs depends on the byte order
// and on whether the family converts or adds.
QV_KERNEL_FAMILY(qv_convert_uyvy_to_title_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_temporal_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_temporal_8u_avx512bw_asm, eCpu_avx512bw));

// Same pixels as the temporal family; the choice of store kind belongs to the caller, who picks
// the family, and not to the CPU level.
QV_KERNEL_FAMILY(qv_convert_uyvy_to_title_non_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_non_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_non_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_non_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_non_temporal_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_title_non_temporal_8u_avx512bw_asm, eCpu_avx512bw));

// YUY2 climbs as far as UYVY: the core takes the byte order as a template flag, so its wide steps
// serve both.
QV_KERNEL_FAMILY(qv_convert_yuy2_to_title_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_temporal_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_temporal_8u_avx512bw_asm, eCpu_avx512bw));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_title_non_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_non_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_non_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_non_temporal_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_non_temporal_8u_avx2_asm,  eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_title_non_temporal_8u_avx512bw_asm, eCpu_avx512bw));

// YVYU stops at eCpu_sse3s. Its chroma swap is done by source() on 128-bit registers, while the
// AVX2 and AVX-512BW main steps hand the source pointer straight to the core, so a wider variant
// would need its own swap there.
QV_KERNEL_FAMILY(qv_convert_yvyu_to_title_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_title_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_title_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_title_temporal_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_yvyu_to_title_non_temporal_8u, function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_title_non_temporal_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_title_non_temporal_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_title_non_temporal_8u_sse3s_asm, eCpu_sse3s));

// Ends at AVX2, as run_main keeps its 512-bit step for conversions. Adds have no temporal and
// non-temporal pair: they read the title back before storing.
QV_KERNEL_FAMILY(qv_add_uyvy_to_title_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_uyvy_to_title_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_uyvy_to_title_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_add_uyvy_to_title_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_uyvy_to_title_8u_avx2_asm,  eCpu_avx2));

// An AVX2 entry here would first need a declaration in the rows header, which names that add for
// UYVY alone.
QV_KERNEL_FAMILY(qv_add_yuy2_to_title_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_yuy2_to_title_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_yuy2_to_title_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_add_yuy2_to_title_8u_sse3s_asm, eCpu_sse3s));

// Like the other adds, this accepts region alphas up to 256, one more than the conversions, whose
// alpha byte holds 255 at most.
QV_KERNEL_FAMILY(qv_add_yvyu_to_title_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_yvyu_to_title_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_yvyu_to_title_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_add_yvyu_to_title_8u_sse3s_asm, eCpu_sse3s));
