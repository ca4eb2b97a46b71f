// Rows of the inverse-transform kernel families; the families of one record share one pointer type.
#pragma once

#include "qv_h264_functions/qv_h264_records.h"

#include <array>
#include <cstdint>

namespace qv_inverse_transform_h264_16s_kind {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
namespace qv_inverse_transform_h264_32s_kind {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
namespace qv_inverse_transform_add_h264_16s_kind {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
}
namespace qv_inverse_transform_add_h264_32s_kind {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
}
namespace qv_inverse_transform_add_dc_h264_16s_kind {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
namespace qv_inverse_transform_add_dc_h264_32s_kind {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}

void qv_inverse_quant_transform_luma_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_luma_dc_block_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_luma_dc_block_h264_16s_sse3s_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_luma_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_luma_dc_block_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_luma_dc_block_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_luma_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_luma_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_quant_transform_add_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_add_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_add_block_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_add_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_block_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_add_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_scale_transform_add_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_add_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_block_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

void qv_inverse_quant_transform_add_block_8x8_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_add_block_8x8_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_add_block_8x8_h264_16s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_quant_transform_add_block_8x8_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_add_block_8x8_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_block_8x8_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_block_8x8_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_block_8x8_h264_32s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_add_block_8x8_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_add_block_8x8_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_scale_transform_add_block_8x8_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_scale_transform_add_block_8x8_h264_16s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qv_inverse_scale_transform_add_block_8x8_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_add_block_8x8_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_block_8x8_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_block_8x8_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_block_8x8_h264_32s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_add_block_8x8_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

void qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

void qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

void qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
void qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

// Slot helpers of the outer tables.
template <class Params>
void qvNothingToDo(Params*)
{
}
void qvInverseQuantTransformAddInterRightBlock4x4_h264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformAddInterRightBlock4x4_h264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformAddInterRightBlock4x4_h264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformAddInterRightBlock4x4_h264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

// normAdjust4x4 and normAdjust8x8 by qP % 6 and raster position: the flat
// LevelScale divided by its weight of 16. Built from the six values per row
// that the position classes select.
namespace qv_h264_transform_tables {

inline constexpr uint16_t kNormAdjust4x4[6][3] = {{10, 16, 13}, {11, 18, 14}, {13, 20, 16},
                                                  {14, 23, 18}, {16, 25, 20}, {18, 29, 23}};
inline constexpr uint16_t kNormAdjust8x8[6][6] = {{20, 18, 32, 19, 25, 24}, {22, 19, 35, 21, 28, 26},
                                                  {26, 23, 42, 24, 33, 31}, {28, 25, 45, 26, 35, 33},
                                                  {32, 28, 51, 30, 40, 38}, {36, 32, 58, 34, 46, 43}};

constexpr int class_4x4(int i, int j)
{
    if (i % 2 == 0 && j % 2 == 0)
        return 0;
    return (i % 2 == 1 && j % 2 == 1) ? 1 : 2;
}

constexpr int class_8x8(int i, int j)
{
    if (i % 4 == 0 && j % 4 == 0)
        return 0;
    if (i % 2 == 1 && j % 2 == 1)
        return 1;
    if (i % 4 == 2 && j % 4 == 2)
        return 2;
    if ((i % 4 == 0 && j % 2 == 1) || (i % 2 == 1 && j % 4 == 0))
        return 3;
    if ((i % 4 == 0 && j % 4 == 2) || (i % 4 == 2 && j % 4 == 0))
        return 4;
    return 5;
}

template <int N>
constexpr std::array<std::array<uint16_t, N * N>, 6> build()
{
    std::array<std::array<uint16_t, N * N>, 6> t{};
    for (int m = 0; m < 6; ++m)
        for (int k = 0; k < N * N; ++k)
            t[m][k] = N == 4 ? kNormAdjust4x4[m][class_4x4(k / 4, k % 4)] : kNormAdjust8x8[m][class_8x8(k / 8, k % 8)];
    return t;
}

} // namespace qv_h264_transform_tables

inline constexpr auto DefaultScaleTable4x4 = qv_h264_transform_tables::build<4>();
inline constexpr auto DefaultScaleTable8x8 = qv_h264_transform_tables::build<8>();
