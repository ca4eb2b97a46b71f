// The ladders of the widening families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_copy_image_test
// (CopyPlaneExpand.Y400ToS400AtTheDestinationDepth: worked values at three
// depths).
#pragma once

#include "qv_color_conversion/qv_expand/qv_expand_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

QV_KERNEL_FAMILY(qv_convert_y400_to_s400_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y400_to_s400_8u16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_copy_plane_expand_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_copy_plane_expand_8u16u_reference,     eCpu_plain),
    QV_KERNEL_VARIANT(qv_copy_plane_expand_8u16u_sse2_asm,      eCpu_sse2),
    QV_KERNEL_VARIANT(qv_copy_plane_expand_8u16u_sse41_asm,     eCpu_sse41),
    QV_KERNEL_VARIANT(qv_copy_plane_expand_8u16u_avx2_asm,      eCpu_avx2),
    QV_KERNEL_VARIANT(qv_copy_plane_expand_8u16u_avx512bw_asm,  eCpu_avx512bw));
