// Widening of 8-bit samples to 16 bits: Y400 into low-aligned S400 at the
// destination's depth, and bare planes into high-aligned words (v << 8).
#pragma once

#include "qv_cpu_features/qv_kernel_kinds.h"

#include <cstddef>
#include <cstdint>

// Declares the scalar Y400 to S400 row and five variants of the plane expansion. The variants
// share the signature function_t, which lets the kernel ladder hold them side by side. Each writes
// 2 * width bytes per row, so the destination needs twice the source's row bytes.
QV_IMAGE_PAIR_ROW(qv_convert_y400_to_s400_8u16u_reference);

namespace qv_copy_plane_expand_8u16u_namespace {
// Width in samples, pitches in bytes.
using function_t = void (*)(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                            ptrdiff_t sourcePitch, uint32_t width, uint32_t height);
}
void qv_copy_plane_expand_8u16u_reference(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                          ptrdiff_t sourcePitch, uint32_t width, uint32_t height);
// Main steps take 32 pixels; steps of 8 and 1 finish a row.
void qv_copy_plane_expand_8u16u_sse2_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                         ptrdiff_t sourcePitch, uint32_t width, uint32_t height);
void qv_copy_plane_expand_8u16u_sse41_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                          ptrdiff_t sourcePitch, uint32_t width, uint32_t height);
void qv_copy_plane_expand_8u16u_avx2_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                         ptrdiff_t sourcePitch, uint32_t width, uint32_t height);
// Byte and word masks cover the head and tail, so no pixel past the row is read or written; an odd
// destination gets unaligned stores throughout.
void qv_copy_plane_expand_8u16u_avx512bw_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                             ptrdiff_t sourcePitch, uint32_t width, uint32_t height);
