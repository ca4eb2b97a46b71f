// Luma of the packed 4:2:2 orders: into Y400, or into a grey packed image
// with neutral chroma.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_xyzy_to_y400_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_xyzy_to_y400_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_y400_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_y400_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_xyzy_to_xyzy_grayscale_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_xyzy_to_xyzy_grayscale_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_xyzy_grayscale_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
