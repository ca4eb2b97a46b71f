// Row qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_sse41_asm.
#include "qv_h264_inverse_transform_simd.h"

// The flat LevelScale for qP + 3 with its weight of 16.
void qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_sse41_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    itx::chroma422_dc_32s(pParams, 16 * static_cast<uint32_t>(itx::kFlat.s4[(pParams->Qp + 3) % 6][0]));
}
