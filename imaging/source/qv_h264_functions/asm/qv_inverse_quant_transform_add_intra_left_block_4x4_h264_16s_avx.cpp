// Row qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_avx_asm.
#include "qv_h264_inverse_transform_simd.h"

// Adds a pair whose left block alone has coefficients, then steps pCoeffs past those 16; Row keeps
// its default.
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_avx_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    itx::pair_16s<itx::kQuant4x4>(pParams, pParams->pCoeffs, nullptr, DCs);
    pParams->pCoeffs += 16;
}
