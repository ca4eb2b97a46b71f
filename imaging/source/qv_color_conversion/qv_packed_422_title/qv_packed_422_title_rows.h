// Signatures and rows of the packed 4:2:2 to title families. Declarations
// only: the instruction-set units include this and nothing that
// instantiates code.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

// Declares, for each family name, a namespace holding the shared signature, its pointer type and
// one function per instruction set. The units under asm and c define these functions, and the
// families header lists them by the same names, so a suffix changed here must change in both. Both
// macros are undefined after their last use and do not leak into including files.
#define QV_PACKED_TITLE_FAMILY(name)                                                                        \
    namespace name##_namespace {                                                                            \
    using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);       \
    using function_t = signature_t*;                                                                        \
    signature_t name##_reference;                                                                           \
    signature_t name##_sse2_asm;                                                                            \
    signature_t name##_sse3s_asm;                                                                           \
    signature_t name##_avx2_asm; /* UYVY and YUY2 only */                                                   \
    signature_t name##_avx512bw_asm; /* UYVY and YUY2 only */                                               \
    }

// The name is pasted into every identifier, giving qv_convert_uyvy_to_title_temporal_8u_sse2_asm
// and so on. The YVYU expansions declare AVX2 and AVX-512BW names as well; a declaration alone
// needs no definition, but listing one in a ladder would.
QV_PACKED_TITLE_FAMILY(qv_convert_uyvy_to_title_temporal_8u)
QV_PACKED_TITLE_FAMILY(qv_convert_uyvy_to_title_non_temporal_8u)
QV_PACKED_TITLE_FAMILY(qv_convert_yuy2_to_title_temporal_8u)
QV_PACKED_TITLE_FAMILY(qv_convert_yuy2_to_title_non_temporal_8u)
QV_PACKED_TITLE_FAMILY(qv_convert_yvyu_to_title_temporal_8u)
QV_PACKED_TITLE_FAMILY(qv_convert_yvyu_to_title_non_temporal_8u)

#undef QV_PACKED_TITLE_FAMILY

// Packed 4:2:2 images added behind titles: one family an order.
#define QV_PACKED_ADD_FAMILY(name)                                                                          \
    namespace name##_namespace {                                                                            \
    using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);       \
    using function_t = signature_t*;                                                                        \
    signature_t name##_reference;                                                                           \
    signature_t name##_sse2_asm;                                                                            \
    signature_t name##_sse3s_asm;                                                                           \
    }

QV_PACKED_ADD_FAMILY(qv_add_uyvy_to_title_8u)

// The UYVY add's AVX2 row, past the ones the level names.
namespace qv_add_uyvy_to_title_8u_namespace {
// Reopens the namespace the macro has just made, so it must follow that expansion: signature_t
// comes from there.
signature_t qv_add_uyvy_to_title_8u_avx2_asm;
}
// Each expansion has its own namespace, so signature_t and function_t can repeat without clashing.
QV_PACKED_ADD_FAMILY(qv_add_yuy2_to_title_8u)
QV_PACKED_ADD_FAMILY(qv_add_yvyu_to_title_8u)

#undef QV_PACKED_ADD_FAMILY
