// The inverse-transform entry points of luma and of chroma AC: one jump
// through a family's own pointer or through the slot of an outer table
// indexed by the coded-block pattern.
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"

void qvInverseQuantTransformLumaDCBlock_H264_16s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_luma_dc_block_h264_16s_namespace::impl::p(pParams);
}

void qvInverseQuantTransformAddBlock4x4_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl::p(pParams);
}

void qvInverseQuantTransformAddIntraBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* dc)
{
    qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table[cbp](pParams, dc);
}

void qvInverseQuantTransformAddInterBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table[cbp](pParams);
}

void qvInverseQuantTransformAddBlock8x8_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_add_block_8x8_h264_16s_namespace::impl::p(pParams);
}

// Slot 2 of the inter-pair table: the right block alone, through the
// single-block family's own pointer, with pPlane put back afterwards.
void qvInverseQuantTransformAddInterRightBlock4x4_h264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    pParams->pPlane += 4;
    qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl::p(pParams);
    pParams->pPlane -= 4;
}

void qvInverseQuantTransformLumaDCBlock_H264_32s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_quant_transform_luma_dc_block_h264_32s_namespace::impl::p(pParams);
}

void qvInverseQuantTransformAddBlock4x4_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl::p(pParams);
}

void qvInverseQuantTransformAddIntraBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* dc)
{
    qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table[cbp](pParams, dc);
}

void qvInverseQuantTransformAddInterBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table[cbp](pParams);
}

void qvInverseQuantTransformAddBlock8x8_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_quant_transform_add_block_8x8_h264_32s_namespace::impl::p(pParams);
}

// Slot 2 of the inter-pair table: the right block alone, through the
// single-block family's own pointer, with pPlane put back afterwards.
void qvInverseQuantTransformAddInterRightBlock4x4_h264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    pParams->pPlane += 4;
    qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl::p(pParams);
    pParams->pPlane -= 4;
}

void qvInverseScaleTransformLumaDCBlock_H264_16s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_luma_dc_block_h264_16s_namespace::impl::p(pParams);
}

void qvInverseScaleTransformAddBlock4x4_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl::p(pParams);
}

void qvInverseScaleTransformAddIntraBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* dc)
{
    qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table[cbp](pParams, dc);
}

void qvInverseScaleTransformAddInterBlocks4x4_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table[cbp](pParams);
}

void qvInverseScaleTransformAddBlock8x8_H264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_add_block_8x8_h264_16s_namespace::impl::p(pParams);
}

// Slot 2 of the inter-pair table: the right block alone, through the
// single-block family's own pointer, with pPlane put back afterwards.
void qvInverseScaleTransformAddInterRightBlock4x4_h264_16s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    pParams->pPlane += 4;
    qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl::p(pParams);
    pParams->pPlane -= 4;
}

void qvInverseScaleTransformLumaDCBlock_H264_32s(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_luma_dc_block_h264_32s_namespace::impl::p(pParams);
}

void qvInverseScaleTransformAddBlock4x4_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl::p(pParams);
}

void qvInverseScaleTransformAddIntraBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* dc)
{
    qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table[cbp](pParams, dc);
}

void qvInverseScaleTransformAddInterBlocks4x4_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[cbp](pParams);
}

void qvInverseScaleTransformAddBlock8x8_H264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_add_block_8x8_h264_32s_namespace::impl::p(pParams);
}

// Slot 2 of the inter-pair table: the right block alone, through the
// single-block family's own pointer, with pPlane put back afterwards.
void qvInverseScaleTransformAddInterRightBlock4x4_h264_32s(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    pParams->pPlane += 4;
    qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl::p(pParams);
    pParams->pPlane -= 4;
}
