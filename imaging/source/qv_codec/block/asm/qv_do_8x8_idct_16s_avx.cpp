// Row qv_do_8x8_idct_16s_avx_asm: plain coefficients of 8-bit samples in the 128-bit steps in VEX forms;
// deeper samples go to the reference, which honours their bit depth.
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_idct_16s_avx_asm(const QV_IDCT_MCU* pMCU)
{
    if (pMCU->bitDepthMinus8 != 0) {
        qv_do_8x8_idct_16s_reference(pMCU);
        return;
    }
    for (uint32_t i = 0; i < pMCU->numBlocks; ++i)
        idct_8x8_block(pMCU->psMCU + 64 * size_t{i}, pMCU->pNumLevels[i], 0);
}
