// The family entries and kernel choice of the whole-factor down-conversion
// (packed 4:2:2 into NV12 through a 16-bit buffer).
#pragma once

#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

// Each passes the call on to its family's dispatch pointer.
void qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling);
void qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling);
void qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u(IMAGE* pDestination, IMAGE* pSource,
                                                                  uint32_t scaling);
void qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u(IMAGE* pDestination, IMAGE* pSource,
                                                                    uint32_t scaling);
void qv_convert_buffer_to_nv12_descale_16u8u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling);
void qv_convert_buffer_to_nv12_descale_log2_16u8u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling);

namespace QuovantSoftware::image_scaling {

using horz_scaling_function_t = qv_scale_buffer_namespace::function_t;
using conv_function_t = qv_scale_buffer_namespace::function_t;

// The horizontal family of a packed source and a factor of 2 and up; null
// for any other format or factor.
horz_scaling_function_t GetHorzFunction(eColorFormat srcFormat, uint32_t horzFactor);
// The descale family of an NV12 destination (shift for power-of-two totals);
// null for any other format.
conv_function_t GetConvFunction(eColorFormat dstFormat, uint32_t totalFactor);

} // namespace QuovantSoftware::image_scaling
