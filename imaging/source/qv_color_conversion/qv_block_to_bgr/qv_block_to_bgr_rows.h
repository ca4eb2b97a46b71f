// Board blocks to BGR, BGRX and BGRA: signatures and rows.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_y16_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The size comes from the destination, and only whole blocks of 16 pixels are converted: a width
// of 40 gives 40 / 16 = 2 blocks, so 32 pixels. Rows come out flipped, source row r landing in row
// H - 1 - r. With Y 100, U 100 and V 128 in BT.601, pixel 15 of a lone block is B 41, G 109, R 98;
// a second block with U 101 makes the mean 100.5 and B becomes 42.
void qv_convert_y16_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Four bytes a pixel, the fourth set to 255 because a Y16 block has no alpha to carry.
void qv_convert_y16_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_bgrx_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16a_to_bgra_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Each pixel's alpha goes unchanged into its fourth byte, without the averaging that chroma gets,
// and moves to the flipped row with its pixel.
void qv_convert_y16a_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16a_to_bgra_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16a_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16x_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Takes the same alpha-carrying blocks as the BGRA form, but the alpha bytes have no influence on
// the result.
void qv_convert_y16x_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16x_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16x_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y32_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Reads sample set 1. To convert set 2 of the same buffer, pass an image whose plane pointer is
// moved 16 bytes on, with the stride unchanged.
void qv_convert_y32_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y32_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y32_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32_to_bgrx_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y32a_to_bgra_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y32a_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32a_to_bgra_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32a_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y32x_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Reads set 1 of a Y32A buffer and ignores both its alpha and set 2.
void qv_convert_y32x_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32x_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32x_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y32x_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Differs from the BGR form in more than pixel size: it reads set 2 of the Y32A buffer. Pass the
// plane pointer unmoved, since the kernel finds the second set by itself.
void qv_convert_y32x_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32x_to_bgrx_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y32x_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
