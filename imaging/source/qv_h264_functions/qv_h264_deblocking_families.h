// The deblocking ladders.
//
// qv_kernel_check runs each row against row 0 on the strength shapes and table thresholds a
// conforming stream gives. The reference's values are judged through the entry points by qv_h264_deblocking_test (H264Deblocking.* against
// the per-line model of tests/qv_h264_deblocking_model.h) and the qv_h264_deblocking_fuzz target
// against the same model.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_h264_functions/qv_h264_deblocking_rows.h"

// Lists the routines that can stand behind each deblocking kernel, pairing every one with the CPU
// level it is written for. A family names its call signature once, so all its rows take the same
// arguments; the routines are declared in qv_h264_deblocking_rows.h. Rows climb from eCpu_plain
// upward, and row 0 is the reference the others are checked against, so it has to stay first.
// Sample type and edge direction split the luma kernels, because they change the record layout and
// the walk through memory, and chroma format splits most of the chroma ones as well.
QV_KERNEL_FAMILY(qv_deblocking_filter_luma_horz_edge_h264_8u, qv_deblocking_filter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_8u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_8u_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_8u_avx2_asm, eCpu_avx2));

// A row of the 8-bit ladder cannot serve here, even through a cast: the 16-bit record keeps beta
// at byte 20 instead of 18 and clipValues at 24 instead of 20.
QV_KERNEL_FAMILY(qv_deblocking_filter_luma_horz_edge_h264_16u, qv_deblocking_filter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_16u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_16u_avx_asm, eCpu_avx),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_horz_edge_h264_16u_avx2_asm, eCpu_avx2));

// The samples across a vertical edge lie side by side in one plane row, not one pitch apart as in
// the horizontal ladders. This ladder steps straight from eCpu_sse2 to eCpu_avx2.
QV_KERNEL_FAMILY(qv_deblocking_filter_luma_vert_edge_h264_8u, qv_deblocking_filter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_vert_edge_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_vert_edge_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_vert_edge_h264_8u_avx2_asm, eCpu_avx2));

// Unlike its 8-bit twin this ladder has an eCpu_sse41 row, so the two sample types must not be
// assumed to share the same levels.
QV_KERNEL_FAMILY(qv_deblocking_filter_luma_vert_edge_h264_16u, qv_deblocking_filter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_vert_edge_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_vert_edge_h264_16u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_vert_edge_h264_16u_sse41_asm, eCpu_sse41),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_vert_edge_h264_16u_avx2_asm, eCpu_avx2));

// The signature is the one from deblocking_chroma_horz_edge_h264_8u_namespace, with separate
// pointers instead of a record. The lowest SIMD row is eCpu_sse3s; there is no eCpu_sse2 row as in
// the other ladders.
QV_KERNEL_FAMILY(deblocking_chroma_horz_edge_h264_8u, function_t,
    QV_KERNEL_VARIANT(deblocking_chroma_horz_edge_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma_horz_edge_h264_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(deblocking_chroma_horz_edge_h264_8u_avx2_asm, eCpu_avx2));

// Each of the four strengths along a 4:2:0 vertical edge covers two chroma lines, since 8 lines /
// 4 segments = 2.
QV_KERNEL_FAMILY(deblocking_chroma420_vert_edge_h264_8u, qv_deblocking_filter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(deblocking_chroma420_vert_edge_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma420_vert_edge_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(deblocking_chroma420_vert_edge_h264_8u_avx2_asm, eCpu_avx2));

// Kept apart from 4:2:0 because the chroma block is 16 lines tall here, so one strength covers 16
// / 4 = 4 lines.
QV_KERNEL_FAMILY(deblocking_chroma422_vert_edge_h264_8u, qv_deblocking_filter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(deblocking_chroma422_vert_edge_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma422_vert_edge_h264_8u_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(deblocking_chroma422_vert_edge_h264_8u_avx2_asm, eCpu_avx2));

// The 16-bit vertical chroma ladders end at eCpu_sse2, while the 8-bit ones go on to eCpu_avx2.
QV_KERNEL_FAMILY(deblocking_chroma420_vert_edge_h264_16u, qv_deblocking_filter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(deblocking_chroma420_vert_edge_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma420_vert_edge_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(deblocking_chroma422_vert_edge_h264_16u, qv_deblocking_filter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(deblocking_chroma422_vert_edge_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma422_vert_edge_h264_16u_sse2_asm, eCpu_sse2));

// Filters only the left edge, for the rows of one MBAFF half, so pPlane has to point at the first
// of those rows.
QV_KERNEL_FAMILY(qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u, qv_deblocking_filter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u, qv_deblocking_filter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(deblocking_chroma422_mbaff_vert_edge_h264_8u, qv_deblocking_filter_h264_8u_kind::function_t,
    QV_KERNEL_VARIANT(deblocking_chroma422_mbaff_vert_edge_h264_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma422_mbaff_vert_edge_h264_8u_sse2_asm, eCpu_sse2));

QV_KERNEL_FAMILY(deblocking_chroma422_mbaff_vert_edge_h264_16u, qv_deblocking_filter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(deblocking_chroma422_mbaff_vert_edge_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma422_mbaff_vert_edge_h264_16u_sse2_asm, eCpu_sse2));

// This is the 4:2:2 case and takes the record, whereas the 8-bit horizontal chroma family is the
// 4:2:0 case and takes separate pointers.
QV_KERNEL_FAMILY(deblocking_chroma422_horz_edge_h264_16u, qv_deblocking_filter_h264_16u_kind::function_t,
    QV_KERNEL_VARIANT(deblocking_chroma422_horz_edge_h264_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(deblocking_chroma422_horz_edge_h264_16u_sse2_asm, eCpu_sse2));
