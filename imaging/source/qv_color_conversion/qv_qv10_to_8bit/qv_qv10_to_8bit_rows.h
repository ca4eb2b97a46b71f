// QV10 reduced to 8-bit NV12, packed 4:2:2 and Y400: every byte is the top
// eight bits of its 10-bit sample.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_qv10_to_nv12_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_qv10_to_nv12_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_nv12_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_qv10_to_xyzy_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_qv10_to_xyzy_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_xyzy_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_qv10_to_y400_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_qv10_to_y400_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_y400_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_y400_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
