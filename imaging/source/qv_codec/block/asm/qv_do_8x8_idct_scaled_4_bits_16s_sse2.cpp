// Row qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm: coefficients with four fraction bits, in 128-bit vectors.
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_idct_scaled_4_bits_16s_sse2_asm(const QV_IDCT_MCU* pMCU)
{
    for (uint32_t i = 0; i < pMCU->numBlocks; ++i)
        idct_8x8_block(pMCU->psMCU + 64 * size_t{i}, pMCU->pNumLevels[i], 4);
}
