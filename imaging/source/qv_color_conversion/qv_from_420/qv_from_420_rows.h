// 4:2:0 sources into packed 4:2:2 and board blocks (chroma doubled
// vertically), and the chroma-plane steps between NV12, I420 and P01X.
#pragma once

#include "qv_basic/qv_image_types.h"

namespace qv_convert_nv12_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The destination comes first and both parameters have the same type, so a swapped call still
// compiles. The const covers the IMAGE descriptor only; the pixels behind the destination's planes
// are written. Nothing is returned, so a row can't report an unsuitable format or size to its
// caller.
void qv_convert_nv12_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
// The check runs this family twice, the second time with the stream limit set to 0, because small
// pictures alone would not reach the streaming stores.
void qv_convert_nv12_to_uyvy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_nv12_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// YUY2 stores two pixels as Y0 U Y1 V where UYVY stores U Y0 V Y1, so only the byte positions
// differ from the family above.
void qv_convert_nv12_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_nv12_to_yvyu_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// YVYU is YUY2 with U and V exchanged: Y0 V Y1 U.
void qv_convert_nv12_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_nv12_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Odd rows blend two chroma rows, except the last one, which has no chroma row below it to read.
// With height 6, row 3 averages chroma rows 1 and 2, while row 5 takes chroma row 2 unchanged.
void qv_convert_nv12_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// I420 keeps U and V in separate planes where NV12 interleaves them in one. A 16x4 image has two
// 8-byte by 2-row chroma planes here, against one 16-byte by 2-row plane in NV12.
void qv_convert_i420_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_uyvy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_i420_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_i420_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_y16x_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_i420_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_dv12_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The check registers the DV12 families with 16 and 2, where NV12 into the same packed formats has
// 2 and 2.
void qv_convert_dv12_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_dv12_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_dv12_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_dv12_to_yvyu_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_dv12_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_dv12_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_dv12_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_dv12_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_nv12_to_i420_chroma_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Splits each interleaved chroma row in two: U0 V0 U1 V1 becomes U0 U1 in one plane and V0 V1 in
// the other. Luma is not part of this step.
void qv_convert_nv12_to_i420_chroma_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_i420_chroma_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_nv12_to_i420_chroma_8u_avx512bwvl_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_nv12_chroma_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The inverse of the split above: U0 U1 and V0 V1 are woven into U0 V0 U1 V1, so a round trip
// gives back the same chroma bytes.
void qv_convert_i420_to_nv12_chroma_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_nv12_chroma_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_nv12_chroma_8u_avx512bwvl_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_i420_to_p01x_chroma_8u16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Interleaves as for NV12 but widens each byte to 16 bits, so a chroma row takes twice the bytes
// it would in NV12.
void qv_convert_i420_to_p01x_chroma_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_p01x_chroma_8u16u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_i420_to_p01x_chroma_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
// qv_from_420_emulated_rows.cpp compiles this row's source again and renames it with a macro on
// this exact name. A rename here must be repeated there, or the emulated copy is built under the
// native name.
void qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl_asm(const IMAGE* pDestination, const IMAGE* pSource);
