// Row qv_inverse_quant_transform_add_block_8x8_h264_32s_avx2_asm.
#include "qv_h264_inverse_transform_simd.h"

// Uses the _x8 helper, unlike the SSE2 row, to suit registers of eight 32-bit lanes.
void qv_inverse_quant_transform_add_block_8x8_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::block8x8_32s_x8<itx::kQuant8x8>(pParams);
}
