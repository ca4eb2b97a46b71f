// Row qv_do_8x8_dct_scale_16s_sse2_asm: one block a step in 128-bit vectors.
#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_dct_scale_16s_sse2_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    for (uint32_t b = 0; b < numBlocks; ++b)
        dct_8x8_step<V128>(psBlocks + 64 * size_t{b}, 4, false);
}
