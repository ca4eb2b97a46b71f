// Packed 4:2:2 into the 10-bit and 16-bit packed layouts: 8-bit UYVY, YUY2
// and YVYU into QV10, V210 and Y210/Y216, and Y210/Y216 into QV10.
// Widening is a left shift with zero fill, narrowing a truncating right
// shift. The XYZY rows take the source's order from its colour-format code.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_xyzy_to_qv10_8u16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_xyzy_to_qv10_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

// A partial last block keeps the destination's bits of the missing pixels
// and clears bits 30-31 of the word it writes in part.
namespace qv_convert_xyzy_to_v210_8u16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_xyzy_to_v210_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource);

// Y210 and Y216 are written alike: the low eight bits of every sample are 0.
namespace qv_convert_xyzy_to_y21x_8u16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_xyzy_to_y21x_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_y21x_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

// The top ten bits of every sample, whatever the low six hold.
namespace qv_convert_y21x_to_qv10_16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y21x_to_qv10_16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y21x_to_qv10_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y21x_to_qv10_16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

// QV10 into Y210/Y216, written alike: every 10-bit sample v as v << 6. The
// rows read exactly the 5 bytes of each pair.
namespace qv_convert_qv10_to_y21x_16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_qv10_to_y21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_y21x_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
