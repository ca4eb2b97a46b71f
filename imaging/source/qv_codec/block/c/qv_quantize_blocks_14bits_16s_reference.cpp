// Row 0 of qv_quantize_blocks_14bits_16s: a run of blocks, 14-bit descale.
#include "qv_codec/block/qv_codec_levels.h"
#include "qv_codec/block/qv_codec_block_rows.h"

#include <cstddef>

// Runs the blocks one by one against a single shared table, leaving one level count per block.
void qv_quantize_blocks_14bits_16s_reference(const QV_QUANTIZE_PARAMETERS* p)
{
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        const int16_t* src = p->psSource + 64 * size_t{b};
        int16_t* dst = p->psDestination + 64 * size_t{b};
        // 8192 is half of 1 << 14, so 3 * 8192 becomes 32768 >> 14 = 2.
        for (int i = 0; i < 64; ++i)
            dst[i] = static_cast<int16_t>((int32_t{src[i]} * p->psTable[i] + 8192) >> 14);
        p->pNumLevels[b] = QuovantSoftware::codec::number_of_levels(dst);
    }
}
