// Row 0 of qv_quantize_blocks_on_value_16s: one quantiser value, the DC kept.
#include "qv_codec/block/qv_codec_levels.h"
#include "qv_codec/block/qv_codec_block_rows.h"

#include <cstddef>

// Scales the AC coefficients by the reciprocal looked up for qValue, or copies the block, then
// counts the levels either way.
void qv_quantize_blocks_on_value_16s_reference(const QV_QUANTIZE_PARAMETERS* p)
{
    // Read before qValue is tested, so even 0 and 1 must be valid indexes.
    const int32_t r = QuovantSoftware::codec::InverseQValues[p->qValue];
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        const int16_t* src = p->psSource + 64 * size_t{b};
        int16_t* dst = p->psDestination + 64 * size_t{b};
        // Below 2 the reciprocal is not used.
        if (p->qValue >= 2) {
            dst[0] = src[0];
            for (int i = 1; i < 64; ++i)
                dst[i] = static_cast<int16_t>((int32_t{src[i]} * r + 16384) >> 15);
        } else {
            for (int i = 0; i < 64; ++i)
                dst[i] = src[i];
        }
        p->pNumLevels[b] = QuovantSoftware::codec::number_of_levels(dst);
    }
}
