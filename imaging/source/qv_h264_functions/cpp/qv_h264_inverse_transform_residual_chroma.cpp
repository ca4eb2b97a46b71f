// The chroma DC entry points: slot 0 writes zero DC values, slot 1
// transforms the plane's DC block.
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"

// Handles a chroma plane's DC block by jumping through a two-slot table, with one table for each
// mix of chroma format, coefficient width and quant or scale family. Although named cbp, the
// argument is used as the slot number itself, so the caller must reduce a coded-block pattern to 0
// or 1 first. The call is needed for 0 as well, because that slot writes the zeros.
void qvInverseQuantTransformChroma420DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_chroma_420_dc_h264_16s_namespace::table[cbp](pParams);
}

void qvInverseQuantTransformChroma422DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_quant_transform_chroma_422_dc_h264_16s_namespace::table[cbp](pParams);
}

void qvInverseQuantTransformChroma420DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_quant_transform_chroma_420_dc_h264_32s_namespace::table[cbp](pParams);
}

void qvInverseQuantTransformChroma422DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_quant_transform_chroma_422_dc_h264_32s_namespace::table[cbp](pParams);
}

// The scale functions take the same record types as the quant ones, so only the function name
// decides which family runs.
void qvInverseScaleTransformChroma420DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_chroma_420_dc_h264_16s_namespace::table[cbp](pParams);
}

void qvInverseScaleTransformChroma422DCBlock_H264_16s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    qv_inverse_scale_transform_chroma_422_dc_h264_16s_namespace::table[cbp](pParams);
}

void qvInverseScaleTransformChroma420DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_chroma_420_dc_h264_32s_namespace::table[cbp](pParams);
}

void qvInverseScaleTransformChroma422DCBlock_H264_32s(uint32_t cbp, QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    qv_inverse_scale_transform_chroma_422_dc_h264_32s_namespace::table[cbp](pParams);
}
