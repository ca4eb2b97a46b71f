// The BGR, BGRA and NV12 chroma resampling kernels: their one signature and
// every row. A kernel takes the destination first, returns nothing and
// trusts its route for every precondition.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_image_resize/base/qv_resize_weight_tables.h"

#include <cstdint>

namespace qv_scale_pixel_namespace {
// Sizes, planes and strides come from the two descriptors.
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
} // namespace qv_scale_pixel_namespace

#define QV_SCALE_PIXEL_ROW(name) void name(const IMAGE* pDestination, const IMAGE* pSource)

QV_SCALE_PIXEL_ROW(qv_resize_bgra_image_width_out_8u_reference);
QV_SCALE_PIXEL_ROW(qv_resize_bgra_image_width_out_8u_sse2_asm);
QV_SCALE_PIXEL_ROW(qv_resize_bgra_image_width_out_8u_sse3s_asm);
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_8u_reference);
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_8u_sse3s_asm);
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_8u_avx2_asm);
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_1till3to1_8u_reference);
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_1till3to1_8u_sse3s_asm);
QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_1till3to1_8u_avx2_asm);
QV_SCALE_PIXEL_ROW(qv_resize_bgr_image_width_out_8u_reference);
QV_SCALE_PIXEL_ROW(qv_resize_bgr_image_width_out_8u_sse2_asm);
QV_SCALE_PIXEL_ROW(qv_resize_bgr_image_width_out_8u_sse3s_asm);
QV_SCALE_PIXEL_ROW(qv_scale_bgr_image_down_horz_8u_reference);
QV_SCALE_PIXEL_ROW(qv_scale_bgr_image_down_horz_8u_sse3s_asm);
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_up_horz_8u_reference);
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_up_horz_8u_sse3s_asm);
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_8u_reference);
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_8u_sse3s_asm);
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_1till3to1_8u_reference);
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_1till3to1_8u_sse3s_asm);

// The middle of one BGRA row of the 1till3to1 avx2 row, 8 destination pixels
// a step from a table re-laid by avx2::RepackConstants: at most count pixels
// from pDst, pSrc (the window start of the first record) advanced past the
// windows used. Returns count rounded down to 8, the pixels written.
uint32_t qv_scale_bgra_row_down_horz_1till3to1_8u_avx2_asm(uint8_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable);
