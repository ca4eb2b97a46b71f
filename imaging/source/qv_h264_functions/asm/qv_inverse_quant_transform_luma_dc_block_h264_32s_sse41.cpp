// Row qv_inverse_quant_transform_luma_dc_block_h264_32s_sse41_asm.
#include "qv_h264_inverse_transform_simd.h"

// Runs the same 32-bit luma DC helper as SSE2, built for SSE4.1.
void qv_inverse_quant_transform_luma_dc_block_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    itx::luma_dc_32s(pParams);
}
