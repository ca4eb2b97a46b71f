// The plane resampling kernels: their two signatures and every row. A
// kernel takes the destination first, returns nothing and trusts its
// caller (the routes check sizes).
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

namespace qv_resize_plane_width_namespace {
// Width families: the plane's size comes from the descriptors.
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex);
} // namespace qv_resize_plane_width_namespace

namespace qv_resize_plane_height_namespace {
// Height families: rows from the descriptors' dimension, imageWidth samples.
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth,
                            uint32_t planeIndex);
} // namespace qv_resize_plane_height_namespace

// Expands to a signature with no semicolon, so one macro serves the declarations below and the
// definitions in the kernel sources. Bodies use pDestination, pSource and planeIndex without
// declaring them, so renaming a parameter here breaks them.
#define QV_RESIZE_WIDTH_ROW(name) void name(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex)
// Has to stay in step with the height function_t, since the family tables hold these functions
// under that type.
#define QV_RESIZE_HEIGHT_ROW(name)                                                                             \
    void name(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth, uint32_t planeIndex)

// Accepts ratios beyond three to one, where the 1till3to1 kernels are not used.
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_8u_reference);
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_8u_sse2_asm);
// Needs a source twice as wide as the destination, which it does not verify.
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_2to1_8u_reference);
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_2to1_8u_sse3s_asm);
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_1till3to1_8u_reference);
// Must still give row 0's bytes when the tests turn on fail_nothrow_arrays around the call.
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_1till3to1_8u_sse3s_asm);
// A source one sample wide is valid: the sample is repeated across the row.
QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_reference);
QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_sse2_asm);
QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_sse3s_asm);
// Averages whole columns, so a single output row may sum hundreds of source rows; 200 to 1 is
// tested.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_reference);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_sse2_asm);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_sse3s_asm);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_sse41_asm);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_avx2_asm);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_avx512bwvl_asm);
// Source and destination end rows coincide, so the first and last rows come out unchanged.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_reference);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_sse2_asm);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_sse3s_asm);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_sse41_asm);
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_16u_reference);
QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_16u_reference);
// Reads the destination's depth as well as its size, to cap the output.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_16u_reference);
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_16u_reference);
