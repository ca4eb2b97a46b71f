// High-aligned 16-bit semi-planar P010/P210 reduced to 8-bit NV12 and
// packed 4:2:2: every byte is the high byte of its word.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_p010_to_nv12_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_p010_to_nv12_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_p010_to_nv12_16u8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_p010_to_yxyz_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_p010_to_yxyz_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_p010_to_yxyz_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_p210_to_nv12_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_p210_to_nv12_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_p210_to_nv12_16u8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_p210_to_xyzy_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_p210_to_xyzy_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_p210_to_xyzy_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_p210_to_xyzy_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
