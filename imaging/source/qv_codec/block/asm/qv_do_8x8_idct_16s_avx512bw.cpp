// Row qv_do_8x8_idct_16s_avx512bw_asm: plain coefficients of 8-bit samples,
// four blocks a pass where their paths agree, else as the AVX2 row; deeper
// samples go to the reference, which honours their bit depth.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_idct_16s_avx512bw_asm(const QV_IDCT_MCU* pMCU)
{
    if (pMCU->bitDepthMinus8 != 0) {
        qv_do_8x8_idct_16s_reference(pMCU);
        return;
    }
    idct_8x8_blocks_avx512(pMCU->psMCU, pMCU->pNumLevels, pMCU->numBlocks, 0);
}
