// Packed 4:2:2 into the 10-bit and 16-bit packed layouts: 8-bit UYVY, YUY2
// and YVYU into QV10, V210 and Y210/Y216, and Y210/Y216 into QV10.
// Widening is a left shift with zero fill, narrowing a truncating right
// shift. The XYZY rows take the source's order from its colour-format code.
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_qv10_8u16u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_qv10_8u16u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_qv10_8u16u_avx2_asm);

// A partial last block keeps the destination's bits of the missing pixels
// and clears bits 30-31 of the word it writes in part.
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_v210_8u16u_reference);

// Y210 and Y216 are written alike: the low eight bits of every sample are 0.
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_y21x_8u16u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_xyzy_to_y21x_8u16u_sse3s_asm);

// The top ten bits of every sample, whatever the low six hold.
QV_IMAGE_PAIR_ROW(qv_convert_y21x_to_qv10_16u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_y21x_to_qv10_16u_sse3s_asm);
QV_IMAGE_PAIR_ROW(qv_convert_y21x_to_qv10_16u_avx2_asm);

// QV10 into Y210/Y216, written alike: every 10-bit sample v as v << 6. The
// rows read exactly the 5 bytes of each pair.
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_y21x_16u_reference);
QV_IMAGE_PAIR_ROW(qv_convert_qv10_to_y21x_16u_sse3s_asm);
