// Row qv_inverse_quantize_blocks_16s_sse2_asm: a block of 10 levels or fewer
// has only its 4x4 corner multiplied, where the first ten positions of both
// scans lie; the decoders clear every block first, so the rest is zero.
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"

void qv_inverse_quantize_blocks_16s_sse2_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* p)
{
    using V = V128;
    const V::T corner = V::setr16(-1, -1, -1, -1, 0, 0, 0, 0);
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        int16_t* block = p->psBlocks + 64 * size_t{b};
        if (p->pNumLevels[b] <= 10) {
            for (int r = 0; r < 4; ++r) {
                const V::T x = V::load(block + 8 * r);
                const V::T y = V::mullo(x, V::load(p->psTable + 8 * r));
                V::store(block + 8 * r, V::or_(V::and_(corner, y), V::andnot(corner, x)));
            }
        } else {
            for (int r = 0; r < 8; ++r)
                V::store(block + 8 * r, V::mullo(V::load(block + 8 * r), V::load(p->psTable + 8 * r)));
        }
    }
}
