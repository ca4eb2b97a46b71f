// Signatures and rows of the BGRA and BGR into mixing-buffer families.
// Declarations only: the instruction-set units include this and nothing
// that instantiates code.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

// Opens one namespace per family, holding the shared signature, its pointer type and the
// declaration of the reference. The vector rows reopen the same namespaces further down and use
// signature_t from there, so the macro lists have to come first. The family tables then pick up
// function_t and the row names from these namespaces.
#define QV_RGB_BUFFER_FAMILY(name)                                                                          \
    namespace name##_namespace {                                                                            \
    using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);       \
    using function_t = signature_t*;                                                                        \
    signature_t name##_reference;                                                                           \
    }

// The name is pasted twice: this line yields qv_add_bgra_to_xyzy_buffer_8u_namespace and, inside
// it, qv_add_bgra_to_xyzy_buffer_8u_reference. The expansion ends in a closing brace, so no
// semicolon follows.
QV_RGB_BUFFER_FAMILY(qv_add_bgra_to_xyzy_buffer_8u)
QV_RGB_BUFFER_FAMILY(qv_add_bgra_to_xyzy_buffer_a255_8u)
QV_RGB_BUFFER_FAMILY(qv_add_bgra_to_y216_buffer_8u16u)
QV_RGB_BUFFER_FAMILY(qv_add_bgra_to_y216_buffer_a255_8u16u)
QV_RGB_BUFFER_FAMILY(qv_add_bgr_to_xyzy_buffer_8u)
QV_RGB_BUFFER_FAMILY(qv_add_bgr_to_y216_buffer_8u16u)

#undef QV_RGB_BUFFER_FAMILY

// Moves: the buffer is written over black, never read.
#define QV_RGB_MOVE_FAMILY(name)                                                                            \
    namespace name##_namespace {                                                                            \
    using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);       \
    using function_t = signature_t*;                                                                        \
    signature_t name##_reference;                                                                           \
    }

QV_RGB_MOVE_FAMILY(qv_move_bgra_to_xyzy_buffer_8u)
QV_RGB_MOVE_FAMILY(qv_move_bgra_to_xyzy_buffer_a255_8u)
QV_RGB_MOVE_FAMILY(qv_move_bgra_to_y216_buffer_8u16u)
QV_RGB_MOVE_FAMILY(qv_move_bgra_to_y216_buffer_a255_8u16u)
QV_RGB_MOVE_FAMILY(qv_move_bgr_to_xyzy_buffer_8u)
QV_RGB_MOVE_FAMILY(qv_move_bgr_to_y216_buffer_8u16u)

#undef QV_RGB_MOVE_FAMILY

// The vector rows.
namespace qv_add_bgra_to_xyzy_buffer_8u_namespace {
// Declared through the alias, the row takes the same three parameters as the reference. A
// definition with other parameters would be a separate overload and leave this name unresolved at
// link time.
signature_t qv_add_bgra_to_xyzy_buffer_8u_sse3s_asm;
signature_t qv_add_bgra_to_xyzy_buffer_8u_avx2_asm;
}
namespace qv_add_bgra_to_xyzy_buffer_a255_8u_namespace {
signature_t qv_add_bgra_to_xyzy_buffer_a255_8u_sse3s_asm;
signature_t qv_add_bgra_to_xyzy_buffer_a255_8u_avx2_asm;
}
namespace qv_move_bgra_to_xyzy_buffer_8u_namespace {
signature_t qv_move_bgra_to_xyzy_buffer_8u_sse3s_asm;
signature_t qv_move_bgra_to_xyzy_buffer_8u_avx2_asm;
}
namespace qv_move_bgra_to_xyzy_buffer_a255_8u_namespace {
signature_t qv_move_bgra_to_xyzy_buffer_a255_8u_sse3s_asm;
signature_t qv_move_bgra_to_xyzy_buffer_a255_8u_avx2_asm;
}
namespace qv_move_bgra_to_y216_buffer_a255_8u16u_namespace {
// These rows write 16-bit samples, 4 bytes a pixel against 2 in the UYVY and YUY2 buffers, though
// the source stays 8-bit BGRA.
signature_t qv_move_bgra_to_y216_buffer_a255_8u16u_sse3s_asm;
signature_t qv_move_bgra_to_y216_buffer_a255_8u16u_avx2_asm;
}
