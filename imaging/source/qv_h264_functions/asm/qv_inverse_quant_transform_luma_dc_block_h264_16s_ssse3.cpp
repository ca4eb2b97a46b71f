// Row qv_inverse_quant_transform_luma_dc_block_h264_16s_sse3s_asm.
#include "qv_h264_inverse_transform_simd.h"

// Runs the same luma DC helper as the SSE2 row, built for SSSE3.
void qv_inverse_quant_transform_luma_dc_block_h264_16s_sse3s_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    itx::luma_dc_16s(pParams);
}
