// Row qv_copy_128bytes_memory_avx_asm: four aligned 32-byte moves.
#include "qv_memory/qv_memory_rows.h"

#include <immintrin.h>

namespace qv_copy_128bytes_memory_namespace {
void qv_copy_128bytes_memory_avx_asm(void* pDst, const void* pSrc)
{
    auto* d = static_cast<__m256i*>(pDst);
    const auto* s = static_cast<const __m256i*>(pSrc);
    const __m256i a = _mm256_load_si256(s), b = _mm256_load_si256(s + 1), c = _mm256_load_si256(s + 2),
                  e = _mm256_load_si256(s + 3);
    _mm256_store_si256(d, a);
    _mm256_store_si256(d + 1, b);
    _mm256_store_si256(d + 2, c);
    _mm256_store_si256(d + 3, e);
    // Dirty upper halves would slow every later SSE instruction.
    _mm256_zeroupper();
}
} // namespace qv_copy_128bytes_memory_namespace
