// Signatures and rows of the title kernel families. Declarations only: the
// instruction-set units include this and nothing that instantiates code.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

// Rows with a region alpha: void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha).
#define QV_TITLE_ALPHA_FAMILY(name)                                                                          \
    namespace name##_namespace {                                                                             \
    using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);        \
    using function_t = signature_t*;                                                                         \
    }

// Gives the kernels of each title family one function type and declares their rows with it. A
// family's namespace first receives signature_t and the pointer type function_t, and is reopened
// further down, where each line declares one implementation. The check compares the rows of a
// family with its reference, and the temporal and non-temporal references share one global
// function, so a change of result must reach that function and the rows of both families. The
// const on pDestination covers the descriptor only; the pixels behind it are written.
QV_TITLE_ALPHA_FAMILY(qv_convert_bgra_to_title_temporal_8u)
QV_TITLE_ALPHA_FAMILY(qv_convert_bgra_to_title_non_temporal_8u)
QV_TITLE_ALPHA_FAMILY(qv_convert_bgra_to_np_title_temporal_8u)
QV_TITLE_ALPHA_FAMILY(qv_convert_bgra_to_np_title_non_temporal_8u)
QV_TITLE_ALPHA_FAMILY(qv_convert_bgr_to_title_temporal_8u)
QV_TITLE_ALPHA_FAMILY(qv_convert_bgr_to_title_non_temporal_8u)
QV_TITLE_ALPHA_FAMILY(qv_add_bgra_to_title_8u)
QV_TITLE_ALPHA_FAMILY(qv_add_bgr_to_title_8u)

#undef QV_TITLE_ALPHA_FAMILY

// Titles back to BGRA have no region alpha; pSource is the title.
namespace qv_convert_title_to_bgra_temporal_8u_namespace {
using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource);
using function_t = signature_t*;
}
namespace qv_convert_title_to_bgra_non_temporal_8u_namespace {
using signature_t = void(const IMAGE* pDestination, const IMAGE* pSource);
using function_t = signature_t*;
}

// The one reference of each pair; both reference rows call it.
void qv_convert_bgra_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);
// The shared walk takes width and height from the destination alone, so the source must cover at
// least that many pixels.
void qv_convert_bgra_to_np_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);
void qv_convert_bgr_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha);
void qv_convert_title_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgra_to_title_temporal_8u_namespace {
// Declares a function through its type, not a variable. A definition cannot use the alias: it
// spells out the parameters within this namespace, and a differing list makes a separate overload
// that leaves this one undefined.
signature_t qv_convert_bgra_to_title_temporal_8u_reference;
signature_t qv_convert_bgra_to_title_temporal_8u_sse2_asm;
signature_t qv_convert_bgra_to_title_temporal_8u_sse3s_asm;
signature_t qv_convert_bgra_to_title_temporal_8u_sse41_asm;
signature_t qv_convert_bgra_to_title_temporal_8u_avx2_asm;
signature_t qv_convert_bgra_to_title_temporal_8u_avx512bw_asm;
}
namespace qv_convert_bgra_to_title_non_temporal_8u_namespace {
// The benchmark selects this family and its temporal twin with one name pattern ending in
// *temporal_8u, so a rename can drop it from the measurements.
signature_t qv_convert_bgra_to_title_non_temporal_8u_reference;
signature_t qv_convert_bgra_to_title_non_temporal_8u_sse2_asm;
signature_t qv_convert_bgra_to_title_non_temporal_8u_sse3s_asm;
signature_t qv_convert_bgra_to_title_non_temporal_8u_sse41_asm;
signature_t qv_convert_bgra_to_title_non_temporal_8u_avx2_asm;
signature_t qv_convert_bgra_to_title_non_temporal_8u_avx512bw_asm;
}
namespace qv_convert_bgra_to_np_title_temporal_8u_namespace {
signature_t qv_convert_bgra_to_np_title_temporal_8u_reference;
signature_t qv_convert_bgra_to_np_title_temporal_8u_sse2_asm;
// Takes region alphas 0 to 254 only: its multiplier would wrap at 255, where the entry copies
// instead.
signature_t qv_convert_bgra_to_np_title_temporal_8u_sse41_asm;
}
namespace qv_convert_bgra_to_np_title_non_temporal_8u_namespace {
signature_t qv_convert_bgra_to_np_title_non_temporal_8u_reference;
signature_t qv_convert_bgra_to_np_title_non_temporal_8u_sse2_asm;
signature_t qv_convert_bgra_to_np_title_non_temporal_8u_sse41_asm;
}
namespace qv_convert_bgr_to_title_temporal_8u_namespace {
// Source pixels take 3 bytes and title pixels 4, so at width 1920 a row reads 5760 bytes and
// writes 7680.
signature_t qv_convert_bgr_to_title_temporal_8u_reference;
signature_t qv_convert_bgr_to_title_temporal_8u_sse2_asm;
signature_t qv_convert_bgr_to_title_temporal_8u_sse3s_asm;
signature_t qv_convert_bgr_to_title_temporal_8u_avx2_asm;
}
namespace qv_convert_bgr_to_title_non_temporal_8u_namespace {
signature_t qv_convert_bgr_to_title_non_temporal_8u_reference;
signature_t qv_convert_bgr_to_title_non_temporal_8u_sse2_asm;
signature_t qv_convert_bgr_to_title_non_temporal_8u_sse3s_asm;
signature_t qv_convert_bgr_to_title_non_temporal_8u_avx2_asm;
}
namespace qv_add_bgra_to_title_8u_namespace {
// Adds read the title already in pDestination and write over it. They are checked at region alpha
// 256 as well, which cut to a byte would become 0.
signature_t qv_add_bgra_to_title_8u_reference;
signature_t qv_add_bgra_to_title_8u_sse2_asm;
signature_t qv_add_bgra_to_title_8u_sse3s_asm;
signature_t qv_add_bgra_to_title_8u_sse41_asm;
signature_t qv_add_bgra_to_title_8u_avx2_asm;
}
namespace qv_add_bgr_to_title_8u_namespace {
signature_t qv_add_bgr_to_title_8u_reference;
signature_t qv_add_bgr_to_title_8u_sse2_asm;
signature_t qv_add_bgr_to_title_8u_sse3s_asm;
signature_t qv_add_bgr_to_title_8u_avx2_asm;
}
namespace qv_convert_title_to_bgra_temporal_8u_namespace {
// Rows may differ from this by one in colour where the title alpha is 1 to 254: for 200 here, 199
// to 201 pass. Alpha must match exactly, as must colour at title alpha 0 or 255.
signature_t qv_convert_title_to_bgra_temporal_8u_reference;
signature_t qv_convert_title_to_bgra_temporal_8u_sse2_asm;
signature_t qv_convert_title_to_bgra_temporal_8u_sse41_asm;
signature_t qv_convert_title_to_bgra_temporal_8u_avx2_asm;
}
namespace qv_convert_title_to_bgra_non_temporal_8u_namespace {
signature_t qv_convert_title_to_bgra_non_temporal_8u_reference;
signature_t qv_convert_title_to_bgra_non_temporal_8u_sse2_asm;
signature_t qv_convert_title_to_bgra_non_temporal_8u_sse41_asm;
signature_t qv_convert_title_to_bgra_non_temporal_8u_avx2_asm;
}
