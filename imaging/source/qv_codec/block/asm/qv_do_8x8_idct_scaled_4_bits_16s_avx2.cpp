// Row qv_do_8x8_idct_scaled_4_bits_16s_avx2_asm: coefficients with four
// fraction bits, two blocks a pass where their paths agree.
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_idct_scaled_4_bits_16s_avx2_asm(const QV_IDCT_MCU* pMCU)
{
    idct_8x8_blocks_avx2(pMCU->psMCU, pMCU->pNumLevels, pMCU->numBlocks, 4);
}
