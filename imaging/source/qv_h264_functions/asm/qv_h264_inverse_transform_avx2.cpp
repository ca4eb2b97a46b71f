// The AVX2 rows of the H.264 inverse transforms (scaling or dequantising, then adding
// the residual), both coefficient widths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_inverse_transform_simd.h"

// Dequantises 32-bit coefficients, transforms them and adds the clipped residual to 16-bit
// samples, for one 8x8 block or one pair of 4x4 blocks a call. The quant rows scale from the flat
// table, the scale rows from pScaleMatrix. Every call leaves pCoeffs just past the coefficients it
// used, so calls must follow storage order: the 8x8 kernel advances it itself, the pair kernel
// leaves that to the functions here. pPlane is not moved.
void qv_inverse_quant_transform_add_block_8x8_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::block8x8_32s_x8<itx::kQuant8x8>(pParams);
}

void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::pair_32s_x2<itx::kQuant4x4, itx::Row::inter_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, nullptr);
    pParams->pCoeffs += 32;
}

void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    // DCs[0] and DCs[1] overwrite position 0 of the left and right block after dequantisation, so
    // they must arrive already scaled.
    itx::pair_32s_x2<itx::kQuant4x4, itx::Row::intra_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, DCs);
    pParams->pCoeffs += 32;
}

void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    // The right block has no coefficients but still gets its DC residual: DCs[1] = 100 adds (100 +
    // 32) >> 6 = 2 to each sample.
    itx::pair_32s_x2<itx::kQuant4x4, itx::Row::intra_left>(pParams, pParams->pCoeffs, nullptr, DCs);
    pParams->pCoeffs += 16;
}

void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s_x2<itx::kQuant4x4, itx::Row::intra_right>(pParams, nullptr, pParams->pCoeffs, DCs);
    // Only the right block's 16 coefficients are stored, so stepping by 32 would skip the next
    // block.
    pParams->pCoeffs += 16;
}

void qv_inverse_scale_transform_add_block_8x8_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    // Below Qp 36 this shifts right with rounding: Qp 30 gives (c * m + 1) >> 1. From 36 it shifts
    // left by Qp / 6 - 6.
    itx::block8x8_32s_x8<itx::kScale8x8>(pParams);
}

void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::pair_32s_x2<itx::kScale4x4, itx::Row::inter_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, nullptr);
    pParams->pCoeffs += 32;
}

void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s_x2<itx::kScale4x4, itx::Row::intra_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, DCs);
    pParams->pCoeffs += 32;
}

void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s_x2<itx::kScale4x4, itx::Row::intra_left>(pParams, pParams->pCoeffs, nullptr, DCs);
    pParams->pCoeffs += 16;
}

void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_avx2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s_x2<itx::kScale4x4, itx::Row::intra_right>(pParams, nullptr, pParams->pCoeffs, DCs);
    pParams->pCoeffs += 16;
}
