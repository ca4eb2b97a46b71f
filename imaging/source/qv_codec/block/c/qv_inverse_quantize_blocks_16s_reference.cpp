// Row 0 of qv_inverse_quantize_blocks_16s: all 64 products, low 16 bits kept.
#include "qv_codec/block/qv_codec_block_rows.h"

#include <cstddef>

// Multiplies each block in place by the same 64-entry table, without looking at level counts; a
// product of 40000 is stored as -25536.
void qv_inverse_quantize_blocks_16s_reference(const QV_INVERSE_QUANTIZING_PARAMETERS* p)
{
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        int16_t* block = p->psBlocks + 64 * size_t{b};
        for (int i = 0; i < 64; ++i)
            block[i] = static_cast<int16_t>(static_cast<uint32_t>(int32_t{block[i]} * p->psTable[i]));
    }
}
