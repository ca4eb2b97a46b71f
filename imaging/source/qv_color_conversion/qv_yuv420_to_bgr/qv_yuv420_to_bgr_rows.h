// 4:2:0 to BGR kernels (NV12, I420, DV12): signatures and rows.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace qv_convert_nv12_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_nv12_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_nv12_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_nv12_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_bgrx_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_bgrx_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_i420_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_i420_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_bgrx_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_bgrx_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_dv12_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_dv12_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_dv12_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_dv12_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_bgrx_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
