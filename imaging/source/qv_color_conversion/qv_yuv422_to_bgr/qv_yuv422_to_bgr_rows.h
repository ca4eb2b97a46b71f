// 4:2:2 to BGR kernels: signatures and rows. The BGRA rows write the low byte
// of alpha as every pixel's fourth byte; BGRX writes 255.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace qv_convert_uyvy_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_uyvy_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_uyvy_to_bgra_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
}
void qv_convert_uyvy_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_uyvy_to_bgra_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_uyvy_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_uyvy_to_bgra_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_uyvy_to_bgra_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_uyvy_to_bgra_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);

namespace qv_convert_yuy2_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yuy2_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yuy2_to_bgra_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
}
void qv_convert_yuy2_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yuy2_to_bgra_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yuy2_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yuy2_to_bgra_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yuy2_to_bgra_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yuy2_to_bgra_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);

namespace qv_convert_yvyu_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yvyu_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yvyu_to_bgra_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
}
void qv_convert_yvyu_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yvyu_to_bgra_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yvyu_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
void qv_convert_yvyu_to_bgra_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);

namespace qv_convert_y422_to_bgr_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y422_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y422_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y422_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y422_to_bgrx_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y422_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y422_to_bgrx_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y422_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y422_to_bgrx_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y422_to_bgrx_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource);
