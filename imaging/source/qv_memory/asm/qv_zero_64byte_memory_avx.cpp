// Row qv_zero_64byte_memory_avx_asm: two 32-byte stores a chunk, half the
// stores of the SSE row; unaligned stores cost nothing more on aligned
// chunks, so one loop serves both.
#include "qv_memory/qv_memory_rows.h"

#include <immintrin.h>

namespace qv_zero_64byte_memory_namespace {
void qv_zero_64byte_memory_avx_asm(void* pDst, uint32_t numChunks)
{
    auto* d = static_cast<unsigned char*>(pDst);
    const __m256 zero = _mm256_setzero_ps();
    for (uint32_t i = 0; i < numChunks; ++i, d += 64) {
        _mm256_storeu_ps(reinterpret_cast<float*>(d), zero);
        _mm256_storeu_ps(reinterpret_cast<float*>(d + 32), zero);
    }
    // Dirty upper halves would slow every later SSE instruction.
    _mm256_zeroupper();
}
} // namespace qv_zero_64byte_memory_namespace
