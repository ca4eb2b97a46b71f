// The board blocks Y16 and Y16A (read or written as Y16X, without alpha) to and from the 4:2:2 layouts.
#pragma once

#include "qv_basic/qv_image_types.h"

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
