// 4:4:4, grey and 4:1:1 to BGR and BGRX: signatures and rows.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_y444_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y444_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y444_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y444_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y400_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y400_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y41p_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y41p_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y41p_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y41p_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_bgrx_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y41p_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
