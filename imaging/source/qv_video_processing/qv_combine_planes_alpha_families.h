// The ladder of the alpha combining family; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_video_processing/qv_combine_planes_alpha_rows.h"

QV_KERNEL_FAMILY(qv_combine_planes_alpha_8u, function_t,
    QV_KERNEL_VARIANT(qv_combine_planes_alpha_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_combine_planes_alpha_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_combine_planes_alpha_8u_avx2_asm,  eCpu_avx2));
