// The packed 4:2:2 kernels (UYVY, YUY2 and YVYU read as YUY2), the packed
// to NV12 kernels and the 16-bit buffer kernels of the whole-factor
// down-conversion: their signatures and every row. A kernel takes the
// destination first, returns nothing and trusts its route.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_image_resize/base/qv_resize_weight_tables.h"

#include <cstdint>

namespace qv_scale_packed_namespace {
// Sizes, planes and strides come from the two descriptors.
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource);
} // namespace qv_scale_packed_namespace

namespace qv_scale_buffer_namespace {
// One step of the buffer walk: works on the rows at the descriptors' plane
// pointers and moves those pointers on (the descriptors are the caller's
// working copies); scaling is the horizontal or the total factor.
using function_t = void (*)(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling);
} // namespace qv_scale_buffer_namespace

#define QV_SCALE_PACKED_ROW(name) void name(const IMAGE* pDestination, const IMAGE* pSource)
#define QV_SCALE_BUFFER_ROW(name) void name(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling)

QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_down_horz_8to6_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_down_horz_8to6_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_down_horz_8to6_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_down_horz_8to6_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_down_horz_6to4_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_down_horz_6to4_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_down_horz_6to4_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_down_horz_6to4_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_6to8_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_6to8_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_up_horz_6to8_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_up_horz_6to8_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_4to6_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_4to6_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_up_horz_4to6_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_up_horz_4to6_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_8u_sse2_asm);
QV_SCALE_PACKED_ROW(qv_scale_uyvy_image_up_horz_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_up_horz_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_up_horz_8u_sse2_asm);
QV_SCALE_PACKED_ROW(qv_scale_yuy2_image_up_horz_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_8u_sse3s_asm);
// Row 0 of the 1:1 to 3:1 reducer: the general reducer itself.
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx2_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx512bwvl_asm);
// The middle of one row of the 1till3to1 avx2 row, 16 pixels a step from a
// table re-laid by avx2::RepackConstants: at most count pixels from pDst,
// pSrc (the window of the table's first record) advanced past the windows
// used. Returns count rounded down to 16, the pixels written.
uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm(uint16_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable);
// The same with a table re-laid by avx512bw::RepackConstants, 32 pixels a
// step; returns count rounded down to 32.
uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx512bwvl_asm(uint16_t* pDst, const uint8_t*& pSrc,
                                                                 uint32_t srcWidth, uint32_t count,
                                                                 const int8_t* pSrcInc, const sse3s::const_t* pTable);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_1to2_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_1to2_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_1to2_8u_avx2_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_avx2_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_1to3_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_1to3_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_up_1to3_8u_avx2_asm);

QV_SCALE_PACKED_ROW(qv_scale_xyzy_to_nv12_down_horz_2to1_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_xyzy_to_nv12_down_horz_2to1_8u_sse3s_asm);
QV_SCALE_PACKED_ROW(qv_scale_xyzy_to_nv12_down_horz_8u_reference);
QV_SCALE_PACKED_ROW(qv_scale_xyzy_to_nv12_down_horz_8u_sse3s_asm);

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_reference);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_reference);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_sse3s_asm);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_avx2_asm);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_reference);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_sse3s_asm);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_avx2_asm);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_reference);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_sse3s_asm);
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_avx2_asm);
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_16u8u_reference);
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_16u8u_sse3s_asm);
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_16u8u_avx2_asm);
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_log2_16u8u_reference);
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_log2_16u8u_sse3s_asm);
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_log2_16u8u_avx2_asm);

namespace UYVY {
// One destination component of a two-dimensional enlarger row: width
// samples step bytes apart; B lies srcStride after A (0 repeats A).
template <uint32_t nom, uint32_t denom, uint32_t step>
void qv_scale_component_up_8u_reference(uint8_t* pDst, const uint8_t* pSrc, ptrdiff_t srcStride, uint32_t width,
                                        uint32_t aboveWeight, uint32_t belowWeight);
} // namespace UYVY
