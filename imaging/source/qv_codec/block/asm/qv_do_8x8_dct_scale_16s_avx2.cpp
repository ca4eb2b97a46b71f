// Row qv_do_8x8_dct_scale_16s_avx2_asm: two blocks a step in 256-bit vectors, then a last single one.
#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_dct_scale_16s_avx2_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    uint32_t b = 0;
    for (; b + 2 <= numBlocks; b += 2)
        dct_8x8_step<V256>(psBlocks + 64 * size_t{b}, 4, false);
    if (b < numBlocks)
        dct_8x8_step<V128>(psBlocks + 64 * size_t{b}, 4, false);
}
