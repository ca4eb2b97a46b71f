// 4:2:2 into 4:2:0: luma copied, each chroma sample the rounded mean of a row pair.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_uyvy_to_nv12_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_uyvy_to_nv12_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_nv12_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_nv12_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yuy2_to_nv12_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yuy2_to_nv12_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_nv12_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_nv12_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yvyu_to_nv12_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yvyu_to_nv12_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_nv12_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_nv12_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_xyzy_to_i420_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_xyzy_to_i420_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_i420_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_xyzy_to_i420_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16_to_i420_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16_to_i420_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16x_to_i420_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16x_to_i420_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y422_to_i420_chroma_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y422_to_i420_chroma_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
