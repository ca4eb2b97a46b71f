// Signatures and rows of the mixing-buffer families: packed YUV added
// (cross-faded by a region alpha), moved (over black) and blended by the
// source's alpha plane into UYVY, YUY2 and Y216 buffers. Declarations only:
// the instruction-set units include this and nothing that instantiates code.
//
// Every row takes the rows from the destination's height and the pairs from
// its width, which must be even; the 8-bit sources' order comes from the
// source's format code, an 8-bit buffer is UYVY for QV_FORMAT_UYVY and YUY2
// otherwise.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

// Region-alpha rows: void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha).
#define QV_MIXING_ALPHA_FAMILY(name)                                                                         \
    namespace name##_namespace {                                                                             \
    using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);        \
    using function_t = signature_t*;                                                                         \
    }
// Alpha-plane rows read the source's plane 3: void(const IMAGE* pDestination, const IMAGE* pSource).
#define QV_MIXING_PLANE_FAMILY(name)                                                                         \
    namespace name##_namespace {                                                                             \
    using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource);                              \
    using function_t = signature_t*;                                                                         \
    }
QV_MIXING_ALPHA_FAMILY(qv_add_xyzy_to_xyzy_buffer_8u)
QV_MIXING_ALPHA_FAMILY(qv_add_xyzy_to_y216_buffer_8u16u)
QV_MIXING_ALPHA_FAMILY(qv_add_y21x_to_y216_buffer_16u)
QV_MIXING_ALPHA_FAMILY(qv_add_qv10_to_y216_buffer_16u)
QV_MIXING_ALPHA_FAMILY(qv_move_xyzy_to_xyzy_buffer_8u)
QV_MIXING_ALPHA_FAMILY(qv_move_xyzy_to_y216_buffer_8u16u)
QV_MIXING_ALPHA_FAMILY(qv_move_y21x_to_y216_buffer_16u)
QV_MIXING_ALPHA_FAMILY(qv_move_qv10_to_y216_buffer_16u)
QV_MIXING_PLANE_FAMILY(qv_blend_xyzy_to_xyzy_by_plane_8u)
QV_MIXING_PLANE_FAMILY(qv_blend_xyzy_to_y216_by_plane_8u16u)
QV_MIXING_PLANE_FAMILY(qv_blend_y21x_to_y216_by_plane_16u)
QV_MIXING_PLANE_FAMILY(qv_blend_qv10_to_y216_by_plane_16u)

#undef QV_MIXING_ALPHA_FAMILY
#undef QV_MIXING_PLANE_FAMILY

namespace qv_add_xyzy_to_xyzy_buffer_8u_namespace {
signature_t qv_add_xyzy_to_xyzy_buffer_8u_reference;
signature_t qv_add_xyzy_to_xyzy_buffer_8u_sse3s_asm;
signature_t qv_add_xyzy_to_xyzy_buffer_8u_avx2_asm;
}
namespace qv_add_xyzy_to_y216_buffer_8u16u_namespace {
signature_t qv_add_xyzy_to_y216_buffer_8u16u_reference;
signature_t qv_add_xyzy_to_y216_buffer_8u16u_sse3s_asm;
signature_t qv_add_xyzy_to_y216_buffer_8u16u_avx2_asm;
}
namespace qv_add_y21x_to_y216_buffer_16u_namespace {
signature_t qv_add_y21x_to_y216_buffer_16u_reference;
signature_t qv_add_y21x_to_y216_buffer_16u_sse3s_asm;
signature_t qv_add_y21x_to_y216_buffer_16u_avx2_asm;
}
namespace qv_add_qv10_to_y216_buffer_16u_namespace {
signature_t qv_add_qv10_to_y216_buffer_16u_reference;
}
namespace qv_move_xyzy_to_xyzy_buffer_8u_namespace {
signature_t qv_move_xyzy_to_xyzy_buffer_8u_reference;
signature_t qv_move_xyzy_to_xyzy_buffer_8u_sse3s_asm;
signature_t qv_move_xyzy_to_xyzy_buffer_8u_avx2_asm;
}
namespace qv_move_xyzy_to_y216_buffer_8u16u_namespace {
signature_t qv_move_xyzy_to_y216_buffer_8u16u_reference;
signature_t qv_move_xyzy_to_y216_buffer_8u16u_sse3s_asm;
signature_t qv_move_xyzy_to_y216_buffer_8u16u_avx2_asm;
}
namespace qv_move_y21x_to_y216_buffer_16u_namespace {
signature_t qv_move_y21x_to_y216_buffer_16u_reference;
signature_t qv_move_y21x_to_y216_buffer_16u_sse3s_asm;
signature_t qv_move_y21x_to_y216_buffer_16u_avx2_asm;
}
namespace qv_move_qv10_to_y216_buffer_16u_namespace {
signature_t qv_move_qv10_to_y216_buffer_16u_reference;
}
namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace {
signature_t qv_blend_xyzy_to_xyzy_by_plane_8u_reference;
signature_t qv_blend_xyzy_to_xyzy_by_plane_8u_sse3s_asm;
signature_t qv_blend_xyzy_to_xyzy_by_plane_8u_avx2_asm;
signature_t qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_asm;
}
namespace qv_blend_xyzy_to_y216_by_plane_8u16u_namespace {
signature_t qv_blend_xyzy_to_y216_by_plane_8u16u_reference;
}
namespace qv_blend_y21x_to_y216_by_plane_16u_namespace {
signature_t qv_blend_y21x_to_y216_by_plane_16u_reference;
}
namespace qv_blend_qv10_to_y216_by_plane_16u_namespace {
signature_t qv_blend_qv10_to_y216_by_plane_16u_reference;
}
