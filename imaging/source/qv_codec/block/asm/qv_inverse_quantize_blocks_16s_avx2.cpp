// Row qv_inverse_quantize_blocks_16s_avx2_asm: every block whole, four
// vectors of 16 products, with no test of its levels: a guess at the block's
// shape that the processor mispredicts costs more than the products saved.
#include "qv_codec/block/qv_codec_block_rows.h"

#include <immintrin.h>

#include <cstddef>

void qv_inverse_quantize_blocks_16s_avx2_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* p)
{
    __m256i t[4];
    for (int i = 0; i < 4; ++i)
        t[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p->psTable + 16 * i));
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        __m256i* block = reinterpret_cast<__m256i*>(p->psBlocks + 64 * size_t{b});
        for (int i = 0; i < 4; ++i)
            _mm256_storeu_si256(block + i, _mm256_mullo_epi16(_mm256_loadu_si256(block + i), t[i]));
    }
}
