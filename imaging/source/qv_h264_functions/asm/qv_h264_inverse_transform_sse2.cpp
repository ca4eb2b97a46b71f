// The SSE2 rows of the H.264 inverse transforms (scaling or dequantising, then adding
// the residual), both coefficient widths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_inverse_transform_simd.h"

// The flat LevelScale for qP + 3 with its weight of 16.
void qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    // Level scales repeat every six qP steps, so the remainder alone picks the row: with Qp 28,
    // (28 + 3) % 6 is 1 and entry 0 of row 1 is read. The factor 16 stands in for the weight that
    // a caller's matrix would already include, so both chroma DC rows hand the helper a scale of
    // the same magnitude.
    itx::chroma422_dc_32s(pParams, 16 * static_cast<uint32_t>(itx::kFlat.s4[(pParams->Qp + 3) % 6][0]));
}

// Shares its helper with the scaling row of this shape; kQuant4x4 instead of kScale4x4 is the
// whole difference between the two.
void qv_inverse_quant_transform_add_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    itx::block4x4_16s<itx::kQuant4x4>(pParams);
}

// The 32S structure and the 32s helper belong together: pointer steps count elements, so a
// mismatched width would read the wrong coefficients.
void qv_inverse_quant_transform_add_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::block4x4_32s<itx::kQuant4x4>(pParams);
}

// One 8x8 transform over 64 coefficients, not four 4x4 ones, hence the separate kQuant8x8 mode.
void qv_inverse_quant_transform_add_block_8x8_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    itx::block8x8_16s<itx::kQuant8x8>(pParams);
}

void qv_inverse_quant_transform_add_block_8x8_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::block8x8_32s<itx::kQuant8x8>(pParams);
}

// Handles two 4x4 blocks in one call, both with coefficients. Inter blocks keep their DC among
// their own 16 coefficients, so no DC array is passed.
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    // The second block's coefficients start 16 elements after the first's.
    itx::pair_16s<itx::kQuant4x4, itx::Row::inter_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, nullptr);
    // Steps past both blocks, 2 * 16 elements, so that the next call starts at the next coded
    // block. This must follow the transform, which takes its block pointers from pCoeffs.
    pParams->pCoeffs += 32;
}

// Same packing as the 16-bit row; the offsets 16 and 32 stay the same because they count elements,
// not bytes.
void qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::pair_32s<itx::kQuant4x4, itx::Row::inter_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, nullptr);
    pParams->pCoeffs += 32;
}

// Both blocks have coefficients, but their DC values come from DCs, since the DCs of such
// macroblocks are coded and transformed apart from the rest.
void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    itx::pair_16s<itx::kQuant4x4, itx::Row::intra_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, DCs);
    pParams->pCoeffs += 32;
}

void qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s<itx::kQuant4x4, itx::Row::intra_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, DCs);
    pParams->pCoeffs += 32;
}

// Only the left block has coefficients. DCs is still needed, because a block without coefficients
// can have a nonzero DC that changes its samples.
void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    // The null pointer marks the right block as having no coefficients to read.
    itx::pair_16s<itx::kQuant4x4, itx::Row::intra_left>(pParams, pParams->pCoeffs, nullptr, DCs);
    // Coefficients are packed, so an uncoded block takes up no room and the step is 16, not 32.
    pParams->pCoeffs += 16;
}

void qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s<itx::kQuant4x4, itx::Row::intra_left>(pParams, pParams->pCoeffs, nullptr, DCs);
    pParams->pCoeffs += 16;
}

// Mirror of the left row: the right block alone has coefficients.
void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    // The right block reads from pCoeffs itself, not pCoeffs + 16, because the uncoded left block
    // left no gap in the buffer.
    itx::pair_16s<itx::kQuant4x4, itx::Row::intra_right>(pParams, nullptr, pParams->pCoeffs, DCs);
    pParams->pCoeffs += 16;
}

void qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s<itx::kQuant4x4, itx::Row::intra_right>(pParams, nullptr, pParams->pCoeffs, DCs);
    pParams->pCoeffs += 16;
}

// Neither block has coefficients, so the residual comes from DCs alone. pCoeffs is not advanced
// here: nothing was consumed, and a step would misalign each later block.
void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    itx::pair_16s<itx::kQuant4x4, itx::Row::intra_none>(pParams, nullptr, nullptr, DCs);
}

void qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s<itx::kQuant4x4, itx::Row::intra_none>(pParams, nullptr, nullptr, DCs);
}

// Works on the luma DC values as a block of their own and takes the plain parameter structure, not
// the ADD one; its output supplies the intra rows' DCs.
void qv_inverse_quant_transform_luma_dc_block_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S* pParams)
{
    itx::luma_dc_16s(pParams);
}

void qv_inverse_quant_transform_luma_dc_block_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    itx::luma_dc_32s(pParams);
}

// The caller's matrix is already the one for qP + 3.
void qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S* pParams)
{
    // Entry 0 is the DC position, and its one scale serves the whole DC block. No factor of 16 is
    // applied, as the matrix entry already includes its weight.
    itx::chroma422_dc_32s(pParams, pParams->pScaleMatrix[0]);
}

// kScale4x4 makes the helper weight coefficients by the caller's scaling matrix.
void qv_inverse_scale_transform_add_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    itx::block4x4_16s<itx::kScale4x4>(pParams);
}

void qv_inverse_scale_transform_add_block_8x8_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    itx::block8x8_16s<itx::kScale8x8>(pParams);
}

void qv_inverse_scale_transform_add_block_8x8_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::block8x8_32s<itx::kScale8x8>(pParams);
}

// Consumes coefficients exactly as the dequantising row does, 32 elements per pair, so the caller
// can switch families without changing how it walks the buffer.
void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams)
{
    itx::pair_16s<itx::kScale4x4, itx::Row::inter_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, nullptr);
    pParams->pCoeffs += 32;
}

// DCs arrive separately here too.
void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    itx::pair_16s<itx::kScale4x4, itx::Row::intra_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, DCs);
    pParams->pCoeffs += 32;
}

void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    itx::pair_16s<itx::kScale4x4, itx::Row::intra_left>(pParams, pParams->pCoeffs, nullptr, DCs);
    // One coded block, one step of 16.
    pParams->pCoeffs += 16;
}

void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S* pParams, const int16_t* DCs)
{
    // Argument position tells left from right: null comes first, then the coded block's pointer.
    itx::pair_16s<itx::kScale4x4, itx::Row::intra_right>(pParams, nullptr, pParams->pCoeffs, DCs);
    pParams->pCoeffs += 16;
}

void qv_inverse_scale_transform_add_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::block4x4_32s<itx::kScale4x4>(pParams);
}

void qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams)
{
    itx::pair_32s<itx::kScale4x4, itx::Row::inter_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, nullptr);
    // Advances only after both pointers have been handed over.
    pParams->pCoeffs += 32;
}

void qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s<itx::kScale4x4, itx::Row::intra_both>(pParams, pParams->pCoeffs, pParams->pCoeffs + 16, DCs);
    pParams->pCoeffs += 32;
}

// The uncoded right block still receives its DC.
void qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s<itx::kScale4x4, itx::Row::intra_left>(pParams, pParams->pCoeffs, nullptr, DCs);
    pParams->pCoeffs += 16;
}

void qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_sse2_asm(QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S* pParams, const int32_t* DCs)
{
    itx::pair_32s<itx::kScale4x4, itx::Row::intra_right>(pParams, nullptr, pParams->pCoeffs, DCs);
    // Only the right block's 16 elements were consumed.
    pParams->pCoeffs += 16;
}
