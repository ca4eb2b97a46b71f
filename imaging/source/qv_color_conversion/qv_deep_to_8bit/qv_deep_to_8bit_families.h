// The ladders of the P010/P210 to 8-bit families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_rows.h"

// Lists the rows of each conversion family, the reference first for eCpu_plain and then the vector
// rows for higher processor levels; the pointer impl::p is the one entry to whichever row was
// selected.
QV_KERNEL_FAMILY(qv_convert_p010_to_nv12_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p010_to_nv12_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p010_to_nv12_16u8u_sse2_asm,  eCpu_sse2));

// A destination other than UYVY is written as YUY2, in the reference and the SSSE3 row alike.
QV_KERNEL_FAMILY(qv_convert_p010_to_yxyz_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p010_to_yxyz_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p010_to_yxyz_16u8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_p210_to_nv12_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p210_to_nv12_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p210_to_nv12_16u8u_sse2_asm,  eCpu_sse2));

// The one family here with an eCpu_avx2 row.
QV_KERNEL_FAMILY(qv_convert_p210_to_xyzy_16u8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p210_to_xyzy_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_p210_to_xyzy_16u8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_p210_to_xyzy_16u8u_avx2_asm,  eCpu_avx2));
