// BGR and BGRX repacked into each other without colour arithmetic and
// without a vertical flip: signatures and rows. BGRX gets 255 as each
// fourth byte; BGR drops it unread.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_bgr_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_bgr_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_bgrx_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_bgrx_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_bgr_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource);
