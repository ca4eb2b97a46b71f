// Row qv_zero_64byte_memory_avx512f_asm: one 64-byte store a chunk.
#include "qv_memory/qv_memory_rows.h"

#include <immintrin.h>

namespace qv_zero_64byte_memory_namespace {
void qv_zero_64byte_memory_avx512f_asm(void* pDst, uint32_t numChunks)
{
    auto* d = static_cast<unsigned char*>(pDst);
    const __m512i zero = _mm512_setzero_si512();
    for (uint32_t i = 0; i < numChunks; ++i, d += 64)
        _mm512_storeu_si512(d, zero);
    _mm256_zeroupper();
}
} // namespace qv_zero_64byte_memory_namespace
