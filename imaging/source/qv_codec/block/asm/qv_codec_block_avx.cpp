// The AVX rows of the block transforms: the 128-bit steps in three-operand VEX
// forms. One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"

// The 128-bit step in VEX forms; the source is read whole first, so it may be
// the destination.
void qv_do_2x4x8_dct_scale_dv_16s_avx_asm(int16_t* psDestinationBlock, const int16_t* psSourceBlock)
{
    dct_2x4x8<V128, qv_do_2x4x8_dct_scale_dv_16s_avx_asm>(psDestinationBlock, psSourceBlock);
}

// One field-mode block, in the 128-bit steps in VEX forms.
void qv_do_2x4x8_idct_block_dv_16s_avx_asm(int16_t* psBlock, uint32_t numLevels)
{
    idct_2x4x8_block<qv_do_2x4x8_idct_block_dv_16s_avx_asm>(psBlock, numLevels);
}

// The 8x8 transforms, one block at a time, in the 128-bit steps in VEX forms.
void qv_do_8x8_dct_16s_avx_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    dct_8x8_blocks<qv_do_8x8_dct_16s_avx_asm>(psBlocks, numBlocks, 4, true);
}

void qv_do_8x8_dct_scale_16s_avx_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    dct_8x8_blocks<qv_do_8x8_dct_scale_16s_avx_asm>(psBlocks, numBlocks, 4, false);
}

void qv_do_8x8_idct_16s_avx_asm(const QV_IDCT_MCU* pMCU) { idct_8x8_mcu_8bit<qv_do_8x8_idct_16s_avx_asm>(pMCU); }

void qv_do_8x8_idct_block_16s_avx_asm(int16_t* psBlock, uint32_t numLevels)
{
    idct_8x8_block<qv_do_8x8_idct_block_16s_avx_asm>(psBlock, numLevels, 0);
}

void qv_do_8x8_idct_scaled_4_bits_16s_avx_asm(const QV_IDCT_MCU* pMCU)
{
    idct_8x8_mcu<qv_do_8x8_idct_scaled_4_bits_16s_avx_asm>(pMCU, 4);
}
