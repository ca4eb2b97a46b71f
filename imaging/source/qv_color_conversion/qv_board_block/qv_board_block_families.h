// The ladders of board block families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by
// qv_convert_board_block_test (the samples of every destination each source
// serves, and worked values through every row).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

// Lists, for each conversion between a 4:2:2 layout and a board block, the rows that implement it,
// each paired with the CPU level it needs. The plain reference row comes first in each family,
// followed by SSE2 and then SSSE3 where such rows exist. The rows of one family share a signature
// and do the same conversion, so a change to the byte layout has to reach them all. The family
// name also forms the namespace through which the check unit reaches impl.
QV_KERNEL_FAMILY(qv_convert_uyvy_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y16_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y16_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y16_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y16_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_yvyu_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_y16_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_y16_8u_sse3s_asm, eCpu_sse3s));

// The y16x families write 48-byte blocks with 255 in the alpha bytes, so they are kept apart from
// the y16 ones, whose blocks are 32 bytes.
QV_KERNEL_FAMILY(qv_convert_uyvy_to_y16x_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y16x_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y16x_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_uyvy_to_y16x_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_yuy2_to_y16x_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y16x_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y16x_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yuy2_to_y16x_8u_sse3s_asm, eCpu_sse3s));

QV_KERNEL_FAMILY(qv_convert_yvyu_to_y16x_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_y16x_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_y16x_8u_sse2_asm,  eCpu_sse2),
    QV_KERNEL_VARIANT(qv_convert_yvyu_to_y16x_8u_sse3s_asm, eCpu_sse3s));

// The ladder ends at SSE2 in this direction. Rebuilding packed pixels takes byte interleaves and
// one byte shift, all of them SSE2 instructions, whereas sorting packed bytes into planes gains
// from the SSSE3 byte shuffle.
QV_KERNEL_FAMILY(qv_convert_y16_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_uyvy_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_y16_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_yuy2_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_y16_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_yvyu_8u_sse2_asm,  eCpu_sse2));

// Reading Y16X skips the alpha, so one family serves a Y16A source whatever its alpha bytes hold.
QV_KERNEL_FAMILY(qv_convert_y16x_to_uyvy_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16x_to_uyvy_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_uyvy_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_y16x_to_yuy2_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16x_to_yuy2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_yuy2_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_y16x_to_yvyu_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16x_to_yvyu_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_yvyu_8u_sse2_asm,  eCpu_sse2));

// Between the two block layouts whole 16-byte registers are moved and no byte changes its
// neighbours, so SSE2 loads and stores are enough.
QV_KERNEL_FAMILY(qv_convert_y16_to_y16x_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_y16x_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16_to_y16x_8u_sse2_asm,  eCpu_sse2));

QV_KERNEL_FAMILY(qv_convert_y16x_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16x_to_y16_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_y16x_to_y16_8u_sse2_asm,  eCpu_sse2));

// The planar Y422 families have the reference row alone, so it runs at every CPU level. The note
// at the top on families with only row 0 applies to these four.
QV_KERNEL_FAMILY(qv_convert_y422_to_y16_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y422_to_y16_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y422_to_y16x_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y422_to_y16x_8u_reference, eCpu_plain));

// In the planar direction the destination has three planes, which the row fills from one block
// plane.
QV_KERNEL_FAMILY(qv_convert_y16_to_y422_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16_to_y422_8u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_y16x_to_y422_8u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_y16x_to_y422_8u_reference, eCpu_plain));
