// Row 0 of qv_do_8x8_idct_scaled15_16s: coefficients filling 15 bits at every depth.
#include "qv_codec/block/qv_codec_idct_passes.h"
#include "qv_codec/block/qv_codec_block_rows.h"

// Runs the blocks one by one, each with its own level count, and passes the extra bit depth with
// the fraction bits it leaves: 10-bit samples pass 2 and 2.
void qv_do_8x8_idct_scaled15_16s_reference(const QV_IDCT_MCU* pMCU)
{
    for (uint32_t i = 0; i < pMCU->numBlocks; ++i)
        QuovantSoftware::codec::idct_ref::do_8x8_idct_block_16s(pMCU->psMCU + 64 * static_cast<size_t>(i),
                                                                static_cast<int32_t>(pMCU->pNumLevels[i]),
                                                                pMCU->bitDepthMinus8, 4 - pMCU->bitDepthMinus8);
}
