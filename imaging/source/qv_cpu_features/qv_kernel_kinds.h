// Signature kinds that kernel families of several folders share: the
// pointer type a family is declared with and a macro that declares (or,
// followed by a body, defines) one of its rows in one line:
//
//   QV_IMAGE_PAIR_ROW(qv_convert_uyvy_to_yuy2_8u_avx2_asm);
//
// A kind used by one folder only lives in that folder's rows header, in the
// same form. Declarations only: instruction-set units include this.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

// Destination and source images, sizes from the descriptors.
namespace qv_image_pair_kind {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
#define QV_IMAGE_PAIR_ROW(name) void name(const IMAGE* pDestination, const IMAGE* pSource)

// The same with a constant alpha for the pixels' alpha bytes.
namespace qv_image_pair_alpha_kind {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha);
}
#define QV_IMAGE_PAIR_ALPHA_ROW(name) void name(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
