// Signatures and rows of the inverse-transform kernel families.
#pragma once

#include "qv_h264_functions/qv_h264_functions.h"

namespace qv_inverse_quant_transform_luma_dc_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_luma_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_luma_dc_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_luma_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_luma_dc_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_luma_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_luma_dc_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_luma_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_add_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_add_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_add_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_add_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

namespace qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}
void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

namespace qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

namespace qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

namespace qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

namespace qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

namespace qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

namespace qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

namespace qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

namespace qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}
void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

namespace qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

namespace qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

namespace qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);
}
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs);

namespace qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);
}
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs);

namespace qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_quant_transform_add_block_8x8_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_add_block_8x8_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_add_block_8x8_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_add_block_8x8_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_add_block_8x8_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_add_block_8x8_h264_16s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_add_block_8x8_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_add_block_8x8_h264_32s_reference(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

namespace qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);
}
void qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams);

namespace qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_namespace {
using function_t = void (*)(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);
}
void qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_reference(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams);

// Slot helpers of the outer tables.
template <class Params>
void qvNothingToDo(Params*)
{
}
void qvInverseQuantTransformAddInterRightBlock4x4_h264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseQuantTransformAddInterRightBlock4x4_h264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
void qvInverseScaleTransformAddInterRightBlock4x4_h264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams);
void qvInverseScaleTransformAddInterRightBlock4x4_h264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams);
