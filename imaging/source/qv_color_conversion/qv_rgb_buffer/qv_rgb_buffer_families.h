// The ladders of the BGRA and BGR into mixing-buffer families; callers
// call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_rgb_buffer_test (the
// per-sample forms against their closed forms in 64 bits, worked values
// through the entries).
#pragma once

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Lists, for each add and move into a mixing buffer, the functions able to do it and the processor
// feature each needs, from the plain reference up to AVX2. Both function_t and the row names come
// from the per-family namespaces in qv_rgb_buffer_rows.h, so a row has to be declared there before
// it can stand here. The tests read the result as impl::table, impl::names and impl::tableSize and
// take row 0 as the reference for the rows after it, so the order of the variants matters.
QV_KERNEL_FAMILY(qv_add_bgra_to_xyzy_buffer_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgra_to_xyzy_buffer_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_bgra_to_xyzy_buffer_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_bgra_to_xyzy_buffer_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_add_bgra_to_xyzy_buffer_a255_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgra_to_xyzy_buffer_a255_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_add_bgra_to_xyzy_buffer_a255_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_add_bgra_to_xyzy_buffer_a255_8u_avx2_asm, eCpu_avx2));

// With the reference alone, tableSize is 1. A vector row added here also needs its declaration in
// the rows header, a new size in TablesHoldTheirRowsInRisingOrder and an entry in that test's
// families() list.
QV_KERNEL_FAMILY(qv_add_bgra_to_y216_buffer_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgra_to_y216_buffer_8u16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_add_bgra_to_y216_buffer_a255_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgra_to_y216_buffer_a255_8u16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_add_bgr_to_xyzy_buffer_8u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgr_to_xyzy_buffer_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_add_bgr_to_y216_buffer_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_add_bgr_to_y216_buffer_8u16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_move_bgra_to_xyzy_buffer_8u, function_t,
    QV_KERNEL_VARIANT(qv_move_bgra_to_xyzy_buffer_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_move_bgra_to_xyzy_buffer_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_move_bgra_to_xyzy_buffer_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_move_bgra_to_xyzy_buffer_a255_8u, function_t,
    QV_KERNEL_VARIANT(qv_move_bgra_to_xyzy_buffer_a255_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_move_bgra_to_xyzy_buffer_a255_8u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_move_bgra_to_xyzy_buffer_a255_8u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_move_bgra_to_y216_buffer_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_move_bgra_to_y216_buffer_8u16u_reference, eCpu_plain));

// Of the six Y216 families, only this one has vector rows.
QV_KERNEL_FAMILY(qv_move_bgra_to_y216_buffer_a255_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_move_bgra_to_y216_buffer_a255_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_move_bgra_to_y216_buffer_a255_8u16u_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_move_bgra_to_y216_buffer_a255_8u16u_avx2_asm, eCpu_avx2));

QV_KERNEL_FAMILY(qv_move_bgr_to_xyzy_buffer_8u, function_t,
    QV_KERNEL_VARIANT(qv_move_bgr_to_xyzy_buffer_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_move_bgr_to_y216_buffer_8u16u, function_t,
    QV_KERNEL_VARIANT(qv_move_bgr_to_y216_buffer_8u16u_reference, eCpu_plain));
