// The ladders of the mixing-buffer families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_mixing_buffer_test
// (the closed forms, exhaustive over 8-bit samples, and worked cases; the
// QV10 blend by plane as the Y21X blend of its unpacked words).
#pragma once

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Region-alpha family with 4 bytes per pair on both sides. The reference reads the buffer as well
// as writing it.
QV_KERNEL_FAMILY(qv_add_xyzy_to_xyzy_buffer_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_xyzy_to_xyzy_buffer_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_xyzy_to_xyzy_buffer_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_xyzy_to_xyzy_buffer_8u_avx2_asm,  eCpu_avx2));

// Takes 8-bit sources into 16-bit words, so the destination advances 8 bytes for 4 source bytes.
QV_KERNEL_FAMILY(qv_add_xyzy_to_y216_buffer_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_add_xyzy_to_y216_buffer_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_xyzy_to_y216_buffer_8u16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_xyzy_to_y216_buffer_8u16u_avx2_asm,  eCpu_avx2));

// Source and buffer both hold 16-bit words; the SSSE3 row shares to_y216 with the 8-bit source,
// told apart by its second template argument.
QV_KERNEL_FAMILY(qv_add_y21x_to_y216_buffer_16u, function_t,
    QV_KERNEL_VARIANT(qv_add_y21x_to_y216_buffer_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_y21x_to_y216_buffer_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_y21x_to_y216_buffer_16u_avx2_asm,  eCpu_avx2));

// QV10 pairs are 5 packed bytes that must be unpacked first; the reference is the sole row.
QV_KERNEL_FAMILY(qv_add_qv10_to_y216_buffer_16u, function_t,
    QV_KERNEL_VARIANT(qv_add_qv10_to_y216_buffer_16u_reference, eCpu_plain));

// Same signature as the 8-bit add, but the old buffer contents do not enter the result.
QV_KERNEL_FAMILY(qv_move_xyzy_to_xyzy_buffer_8u, function_t,
    QV_KERNEL_VARIANT(qv_move_xyzy_to_xyzy_buffer_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_move_xyzy_to_xyzy_buffer_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_move_xyzy_to_xyzy_buffer_8u_avx2_asm,  eCpu_avx2));

// The SSSE3 row is to_y216 with its first template argument true, where the add passes false.
QV_KERNEL_FAMILY(qv_move_xyzy_to_y216_buffer_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_move_xyzy_to_y216_buffer_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_move_xyzy_to_y216_buffer_8u16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_move_xyzy_to_y216_buffer_8u16u_avx2_asm,  eCpu_avx2));

// Both to_y216 arguments are true in the SSSE3 row: move, and 16-bit source words.
QV_KERNEL_FAMILY(qv_move_y21x_to_y216_buffer_16u, function_t,
    QV_KERNEL_VARIANT(qv_move_y21x_to_y216_buffer_16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_move_y21x_to_y216_buffer_16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_move_y21x_to_y216_buffer_16u_avx2_asm,  eCpu_avx2));

QV_KERNEL_FAMILY(qv_move_qv10_to_y216_buffer_16u, function_t,
    QV_KERNEL_VARIANT(qv_move_qv10_to_y216_buffer_16u_reference, eCpu_plain));

// Plane families have no regionAlpha parameter, so their function_t differs from the one above.
// This one also has an AVX-512 row.
QV_KERNEL_FAMILY(qv_blend_xyzy_to_xyzy_by_plane_8u, function_t,
    QV_KERNEL_VARIANT(qv_blend_xyzy_to_xyzy_by_plane_8u_reference,      eCpu_plain),
    QV_KERNEL_VARIANT(qv_blend_xyzy_to_xyzy_by_plane_8u_sse3s_asm,      eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_blend_xyzy_to_xyzy_by_plane_8u_avx2_asm,       eCpu_avx2),
    QV_KERNEL_VARIANT(qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_asm, eCpu_avx512bwvl));

QV_KERNEL_FAMILY(qv_blend_xyzy_to_y216_by_plane_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_blend_xyzy_to_y216_by_plane_8u16u_reference, eCpu_plain));

// Source plane 3 supplies the alpha here, one sample per pixel.
QV_KERNEL_FAMILY(qv_blend_y21x_to_y216_by_plane_16u, function_t,
    QV_KERNEL_VARIANT(qv_blend_y21x_to_y216_by_plane_16u_reference, eCpu_plain));

// Alpha 0 must keep the buffer word in any row added here, as the reference does.
QV_KERNEL_FAMILY(qv_blend_qv10_to_y216_by_plane_16u, function_t,
    QV_KERNEL_VARIANT(qv_blend_qv10_to_y216_by_plane_16u_reference, eCpu_plain));
