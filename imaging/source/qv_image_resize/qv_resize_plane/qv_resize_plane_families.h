// The ladders of the plane resampling families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

// The reference row stands first in each ladder and must stay there: the tests take table[0] as
// the expected result and run the rows from index 1 on against it. This family takes any narrowing
// ratio, such as 5 to 2 or 1921 to 7.
QV_KERNEL_FAMILY(qv_scale_plane_image_down_horz_8u, qv_resize_plane_width_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_plane_image_down_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_plane_image_down_horz_8u_sse2_asm, eCpu_sse2));

// For widths of exactly two to one; the reference reads a source pair for each output sample
// whatever the ratio.
QV_KERNEL_FAMILY(qv_scale_plane_image_down_horz_2to1_8u, qv_resize_plane_width_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_plane_image_down_horz_2to1_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_plane_image_down_horz_2to1_8u_sse3s_asm, eCpu_sse3s));

// Checked for D < S ≤ 3 × D only. At exactly three to one it must agree with the general reducer
// above.
QV_KERNEL_FAMILY(qv_scale_plane_image_down_horz_1till3to1_8u, qv_resize_plane_width_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_plane_image_down_horz_1till3to1_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_plane_image_down_horz_1till3to1_8u_sse3s_asm, eCpu_sse3s));

// The one family whose vector rows may differ from row 0: by one, in the columns tie_columns
// marks. All other samples must match.
QV_KERNEL_FAMILY(qv_resize_plane_image_width_out_8u, qv_resize_plane_width_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_plane_image_width_out_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_resize_plane_image_width_out_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_resize_plane_image_width_out_8u_sse3s_asm, eCpu_sse3s));

// Height kernels take imageWidth as an extra argument, hence the other function type. The results
// sit slightly low because weights are truncated: 200 rows of 255 reduce to 254, and the faster
// rows must reproduce that value too.
QV_KERNEL_FAMILY(qv_resize_plane_image_height_in_8u, qv_resize_plane_height_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_in_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_in_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_in_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_in_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_in_8u_avx2_asm, eCpu_avx2),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_in_8u_avx512bwvl_asm, eCpu_avx512bwvl));

// Compared byte for byte with row 0, with no allowance for ties as in the width enlarger.
QV_KERNEL_FAMILY(qv_resize_plane_image_height_out_8u, qv_resize_plane_height_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_out_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_out_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_out_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_out_8u_sse41_asm, eCpu_sse41));

// The 16-bit families below have row 0 alone: their values are judged by
// qv_image_resize_test's ResizePlaneModel.* (each against the exact area
// mean or end-aligned line) and ResizePlaneGolden.WorkedValues.
QV_KERNEL_FAMILY(qv_scale_plane_image_down_horz_16u, qv_resize_plane_width_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_plane_image_down_horz_16u_reference, eCpu_plain));

// The first and last output samples must equal the source's own ends.
QV_KERNEL_FAMILY(qv_resize_plane_image_width_out_16u, qv_resize_plane_width_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_plane_image_width_out_16u_reference, eCpu_plain));

// The destination's depth limits the result: at depth 2 no sample may exceed 1023, even from
// 65535.
QV_KERNEL_FAMILY(qv_resize_plane_image_height_in_16u, qv_resize_plane_height_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_in_16u_reference, eCpu_plain));

// With 15 fractional bits in the weight, full-range samples may miss the exact line by about 2.5.
QV_KERNEL_FAMILY(qv_resize_plane_image_height_out_16u, qv_resize_plane_height_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_plane_image_height_out_16u_reference, eCpu_plain));
