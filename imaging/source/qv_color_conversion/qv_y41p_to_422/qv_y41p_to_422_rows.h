// Y41P to 4:2:2 (packed UYVY, YUY2, YVYU and Y16 blocks): signatures and
// rows. Width a multiple of 8 (16 for Y16); whole groups only.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_y41p_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y41p_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y41p_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y41p_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y41p_to_yvyu_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y41p_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y41p_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y41p_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
