// Row 0 of qv_do_8x8_dct_16s: the transform, its four fraction bits rounded away.
#include "qv_codec/block/qv_codec_dct_passes.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_dct_16s_reference(int16_t* psBlocks, uint32_t numBlocks)
{
    using namespace QuovantSoftware::codec;
    for (uint32_t b = 0; b < numBlocks; ++b) {
        int16_t* block = psBlocks + 64 * static_cast<size_t>(b);
        dct_ref::dct_8x8(block, 4);
        for (int i = 0; i < 64; ++i)
            block[i] = static_cast<int16_t>(fixed::add(block[i], 8) >> 4);
    }
}
