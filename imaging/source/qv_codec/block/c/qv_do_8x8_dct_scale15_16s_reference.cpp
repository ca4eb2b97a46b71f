// Row 0 of qv_do_8x8_dct_scale15_16s: coefficients of every bit depth in the same 15 bits.
#include "qv_codec/block/qv_codec_dct_passes.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_do_8x8_dct_scale15_16s_reference(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8)
{
    for (uint32_t b = 0; b < numBlocks; ++b)
        QuovantSoftware::codec::dct_ref::dct_8x8(psBlocks + 64 * static_cast<size_t>(b), 4 - bitDepthMinus8);
}
