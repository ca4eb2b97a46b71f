// Row qv_do_8x8_dct_scale_16s_avx512bwvl_asm: four blocks a step in 512-bit vectors, the rest one at a time.
// GCC 12's own AVX-512 header reads a deliberately undefined vector in its
// unpack forms and then warns about it (its bug 105593).
#pragma GCC diagnostic ignored "-Wuninitialized"
#include "qv_codec/block/asm/qv_codec_dct_skeleton.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_dct_scale_16s_avx512bwvl_asm(int16_t* psBlocks, uint32_t numBlocks)
{
    uint32_t b = 0;
    for (; b + 4 <= numBlocks; b += 4)
        dct_8x8_step<V512>(psBlocks + 64 * size_t{b}, 4, false);
    for (; b < numBlocks; ++b)
        dct_8x8_step<V128>(psBlocks + 64 * size_t{b}, 4, false);
}
