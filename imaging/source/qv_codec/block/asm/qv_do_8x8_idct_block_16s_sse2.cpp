// Row qv_do_8x8_idct_block_16s_sse2_asm: one block of plain coefficients, in 128-bit vectors.
#include "qv_codec/block/asm/qv_codec_idct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_idct_block_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels)
{
    idct_8x8_block(psBlock, numLevels, 0);
}
