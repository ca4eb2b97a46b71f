// The board blocks Y16 and Y16A (read or written as Y16X, without alpha) to
// and from the 4:2:2 layouts.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

// The SSSE3 rows' permutation of 16 source bytes into 8 luma, 4 U and 4 V
// bytes, by source order: UYVY, YUY2, YVYU.
constexpr qv_packed_422::pattern qv_conversion_xyzy_to_y16_shuffle_pattern[3] = {
    qv_packed_422::planar_pattern(qv_packed_422::kUYVY),
    qv_packed_422::planar_pattern(qv_packed_422::kYUY2),
    qv_packed_422::planar_pattern(qv_packed_422::kYVYU),
};

namespace qv_convert_uyvy_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_uyvy_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yuy2_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yuy2_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yvyu_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yvyu_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_uyvy_to_y16x_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_uyvy_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_uyvy_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yuy2_to_y16x_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yuy2_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yuy2_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_yvyu_to_y16x_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_yvyu_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_yvyu_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16_to_yvyu_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16x_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16x_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16x_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16x_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16x_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16x_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16x_to_yvyu_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16x_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16x_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16_to_y16x_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16x_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16x_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_y16x_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y422_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y422_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y422_to_y16x_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y422_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16_to_y422_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16_to_y422_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_y16x_to_y422_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_y16x_to_y422_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
