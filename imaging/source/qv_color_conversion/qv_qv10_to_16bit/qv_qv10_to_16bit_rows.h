// QV10 unpacked into the high-aligned 16-bit P01X and P21X formats and
// repacked into V210.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_qv10_to_p01x_16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_qv10_to_p01x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_p01x_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_qv10_to_p21x_16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_qv10_to_p21x_16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_p21x_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_qv10_to_v210_16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_qv10_to_v210_16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_v210_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_qv10_to_v210_16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
