// BGR and BGRX to YUV kernels: signatures and rows. BGRX sources never have
// their fourth byte read.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace qv_convert_bgr_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Destination comes first and source second, and width and height are read from the destination,
// so the source must cover at least that area. Bytes come out as U, Y0, V, Y1 for each pair of
// pixels. Rows are flipped: at height 3, source rows 0, 1, 2 land in rows 2, 1, 0.
void qv_convert_bgr_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
// This has the same signature as the reference, so either fits the conversion's function_t
// pointer.
void qv_convert_bgr_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_uyvy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The byte order is Y0, U, Y1, V. Chroma is computed once from the sum of both pixels, and an odd
// last column is left unwritten because the walk runs width / 2 times.
void qv_convert_bgr_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_yuy2_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_yvyu_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The order is Y0, V, Y1, U, so only the two chroma positions differ from YUY2.
void qv_convert_bgr_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_y422_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Planar output: Y goes to plane 0, U to plane 1 and V to plane 2. The chroma planes have half the
// width but the full height, and each plane is flipped using its own stride.
void qv_convert_bgr_to_y422_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_i420_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Chroma is averaged over 2 x 2 blocks, so rows are consumed in twos. At height 3, source rows 0
// and 1 fill luma rows 2 and 1, while source row 2 is not read and luma row 0 is not written.
// Height 1 writes nothing.
void qv_convert_bgr_to_i420_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_nv12_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Luma is the same as for I420, but U and V alternate in plane 1 with U first, and plane 2 is not
// used.
void qv_convert_bgr_to_nv12_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_uyvy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The only difference from the BGR kernel is the step of 4 bytes per pixel, so equal colours give
// equal output whatever the fourth byte holds.
void qv_convert_bgrx_to_uyvy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_uyvy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_uyvy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_yuy2_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_bgrx_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_yuy2_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_yvyu_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_bgrx_to_yvyu_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_yvyu_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_y422_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_bgrx_to_y422_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_i420_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The four pixels of a block are summed before the matrix is applied, so a channel sum reaches at
// most 4 * 255 = 1020.
void qv_convert_bgrx_to_i420_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_i420_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_i420_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_i420_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_nv12_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_bgrx_to_nv12_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_nv12_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_nv12_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_y400_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Luma alone is written, one byte per pixel. With no pairs to form, an odd width is converted in
// full, unlike in the 4:2:2 and 4:2:0 kernels.
void qv_convert_bgr_to_y400_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Output is in blocks of 16 pixels, and the block count is width / 16 rounded down: width 40 gives
// two blocks and leaves the last 8 pixels unconverted. The samples equal those of BGR to UYVY
// repacked into blocks.
void qv_convert_bgr_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_y16_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
void qv_convert_bgrx_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgr_to_y16x_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The colour samples are those of Y16, and each of the block's alpha bytes is set to 255 because
// BGR has no alpha to carry.
void qv_convert_bgr_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgr_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgra_to_y16a_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Here the source's fourth byte is read, and it becomes that pixel's alpha in the block.
void qv_convert_bgra_to_y16a_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgra_to_y16a_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgra_to_y16a_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgra_to_xyzy_8u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// The packed order is chosen at run time from the destination's colorFormat, so the caller must
// set that field before the call. Plane 3 must exist, as it receives one alpha byte per pixel.
void qv_convert_bgra_to_xyzy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgra_to_xyzy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgra_to_xyzy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgra_to_qv10_8u16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Each pair of pixels becomes a 5-byte group in plane 0, and the source alpha goes unchanged, as 8
// bits, to plane 3.
void qv_convert_bgra_to_qv10_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgra_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgra_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);

namespace qv_convert_bgrx_to_qv10_8u16u_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
}
// Plane 0 is the same as from the BGRA kernel, but plane 3 is neither needed nor touched.
void qv_convert_bgrx_to_qv10_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource);
void qv_convert_bgrx_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource);
