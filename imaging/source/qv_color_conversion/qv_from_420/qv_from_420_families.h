// The ladders of the 4:2:0 source families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by
// qv_convert_planar_420_test (the samples of every served destination read
// back through the test system's accessors, worked values, round trips).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

// Lists, for each 4:2:0 conversion, the implementations to choose from, starting with the plain
// reference in row 0 and climbing to the widest instruction set provided. Each row pairs a
// function declared in qv_from_420_rows.h with the eCpu_ level it needs. The family name with
// _namespace appended is where the tests find impl, and they call impl::p with the destination
// first and the source second. Ladders differ in height, so adding a row means declaring the
// function in the rows header and listing it here in rising order.
QV_KERNEL_FAMILY(qv_convert_nv12_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_nv12_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_uyvy_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_uyvy_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_nv12_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_nv12_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_yuy2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_yuy2_8u_avx2_asm,  eCpu_avx2));

// With one row, the reference is what runs on every processor, so a change to it changes the
// output everywhere.
QV_KERNEL_FAMILY(qv_convert_nv12_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_nv12_to_yvyu_8u_reference, eCpu_plain));

// Also a reference alone. Its values are pinned by the Nv12ToY16Values tests, where chroma 255
// above chroma 0 must give (255 + 0 + 1) >> 1 = 128 on the row between.
QV_KERNEL_FAMILY(qv_convert_nv12_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_nv12_to_y16_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_i420_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_uyvy_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_i420_to_uyvy_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_i420_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_yuy2_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_i420_to_yuy2_8u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_convert_i420_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_y16_8u_sse2_asm,  eCpu_sse2));

// The check registers this family with QV_FORMAT_Y16A as its destination, while the family above
// is registered with QV_FORMAT_Y16.
QV_KERNEL_FAMILY(qv_convert_i420_to_y16x_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_y16x_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_y16x_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_dv12_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_dv12_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_uyvy_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_dv12_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_dv12_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_yuy2_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_dv12_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_dv12_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_yvyu_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_dv12_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_dv12_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_dv12_to_y16_8u_sse2_asm,  eCpu_sse2));

// There is no SSE2 row here, so a processor without AVX2 is left with the reference.
QV_KERNEL_FAMILY(qv_convert_nv12_to_i420_chroma_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_nv12_to_i420_chroma_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_i420_chroma_8u_avx2_asm,       eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_nv12_to_i420_chroma_8u_avx512bwvl_asm, eCpu_avx512bwvl));

QV_KERNEL_FAMILY(qv_convert_i420_to_nv12_chroma_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_nv12_chroma_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_nv12_chroma_8u_avx2_asm,       eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_i420_to_nv12_chroma_8u_avx512bwvl_asm, eCpu_avx512bwvl));

// One family serves both P010 and P016, which keep their samples in the high bits of a 16-bit
// word. The check therefore merges the cases of both destinations, and a change to any row has to
// hold for both.
QV_KERNEL_FAMILY(qv_convert_i420_to_p01x_chroma_8u16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_i420_to_p01x_chroma_8u16u_reference,       eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_i420_to_p01x_chroma_8u16u_sse2_asm,        eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_i420_to_p01x_chroma_8u16u_avx2_asm,        eCpu_avx2),
    QV_KERNEL_VARIANT(qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl_asm,  eCpu_avx512bwvl));
