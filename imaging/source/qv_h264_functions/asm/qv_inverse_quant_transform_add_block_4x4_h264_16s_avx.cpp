// Row qv_inverse_quant_transform_add_block_4x4_h264_16s_avx_asm.
#include "qv_h264_inverse_transform_simd.h"

// Dequantises and adds one 4x4 block through the shared template, built here for AVX.
void qv_inverse_quant_transform_add_block_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    itx::block4x4_16s<itx::kQuant4x4>(pParams);
}
