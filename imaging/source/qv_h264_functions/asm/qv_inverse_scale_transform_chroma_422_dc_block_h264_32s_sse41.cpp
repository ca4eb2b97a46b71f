// Row qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_sse41_asm.
#include "qv_h264_inverse_transform_simd.h"

// The caller's matrix is already the one for qP + 3.
void qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    itx::chroma422_dc_32s(pParams, pParams->pScaleMatrix[0]);
}
