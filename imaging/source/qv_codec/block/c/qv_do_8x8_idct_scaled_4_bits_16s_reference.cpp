// Row 0 of qv_do_8x8_idct_scaled_4_bits_16s: coefficients with four fraction bits.
#include "qv_codec/block/qv_codec_idct_passes.h"
#include "qv_codec/block/qv_codec_block_rows.h"

// Hands each run of 64 coefficients and its level count to the shared transform with the depth
// fixed at 0, so the bitDepthMinus8 of pMCU has no effect here.
void qv_do_8x8_idct_scaled_4_bits_16s_reference(const QV_IDCT_MCU* pMCU)
{
    for (uint32_t i = 0; i < pMCU->numBlocks; ++i)
        QuovantSoftware::codec::idct_ref::do_8x8_idct_block_16s(pMCU->psMCU + 64 * static_cast<size_t>(i),
                                                                static_cast<int32_t>(pMCU->pNumLevels[i]),
                                                                0, 4);
}
