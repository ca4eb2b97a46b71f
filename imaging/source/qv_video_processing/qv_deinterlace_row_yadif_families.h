// The ladders of the YADIF row families; callers call impl::p (or the
// entry point of the same name).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_video_processing/qv_deinterlace_row_yadif_rows.h"

QV_KERNEL_FAMILY(qv_deinterlace_row_yadif_mode0_y400_8u, qv_deinterlace_row_yadif_namespace::function_t,
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_y400_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_y400_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_y400_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_y400_8u_avx2_asm, eCpu_avx2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_y400_8u_avx512bw_asm, eCpu_avx512bw));

QV_KERNEL_FAMILY(qv_deinterlace_row_yadif_mode2_y400_8u, qv_deinterlace_row_yadif_namespace::function_t,
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_y400_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_y400_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_y400_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_y400_8u_avx2_asm, eCpu_avx2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_y400_8u_avx512bw_asm, eCpu_avx512bw));

QV_KERNEL_FAMILY(qv_deinterlace_row_yadif_mode0_uyvy_8u, qv_deinterlace_row_yadif_namespace::function_t,
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_uyvy_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_uyvy_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_uyvy_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_deinterlace_row_yadif_mode2_uyvy_8u, qv_deinterlace_row_yadif_namespace::function_t,
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_uyvy_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_uyvy_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_uyvy_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_deinterlace_row_yadif_mode0_yuy2_8u, qv_deinterlace_row_yadif_namespace::function_t,
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_yuy2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_yuy2_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode0_yuy2_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_deinterlace_row_yadif_mode2_yuy2_8u, qv_deinterlace_row_yadif_namespace::function_t,
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_yuy2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_yuy2_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deinterlace_row_yadif_mode2_yuy2_8u_avx2_asm,  eCpu_avx2));
