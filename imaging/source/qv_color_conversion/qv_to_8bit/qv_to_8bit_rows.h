// Low-aligned 16-bit planar 4:2:0 and 4:2:2 reduced to 8 bits (rounded,
// clamped to 255), and I420 widened to S420.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_s420_to_i420_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_s420_to_i420_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_s420_to_yxyz_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_s420_to_yxyz_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_s420_to_yxyz_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_s422_to_uyvy_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_s422_to_uyvy_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_s422_to_uyvy_16u8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_s422_to_yuy2_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_s422_to_yuy2_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_s422_to_yuy2_16u8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_s422_to_y422_16u8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_s422_to_y422_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_s420_8u16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_i420_to_s420_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
