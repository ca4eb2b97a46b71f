// Row qv_inverse_quantize_blocks_16s_avx512bw_asm: every block whole, two
// vectors of 32 products, with no test of its levels (see the AVX2 row).
#include "qv_codec/block/qv_codec_block_rows.h"

#include <immintrin.h>

#include <cstddef>

void qv_inverse_quantize_blocks_16s_avx512bw_asm(const QV_INVERSE_QUANTIZING_PARAMETERS* p)
{
    const __m512i t0 = _mm512_loadu_si512(p->psTable), t1 = _mm512_loadu_si512(p->psTable + 32);
    for (uint32_t b = 0; b < p->numBlocks; ++b) {
        int16_t* block = p->psBlocks + 64 * size_t{b};
        _mm512_storeu_si512(block, _mm512_mullo_epi16(_mm512_loadu_si512(block), t0));
        _mm512_storeu_si512(block + 32, _mm512_mullo_epi16(_mm512_loadu_si512(block + 32), t1));
    }
}
