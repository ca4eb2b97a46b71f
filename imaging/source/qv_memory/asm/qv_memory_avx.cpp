// The AVX rows of the memory kernels. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_memory/qv_memory_rows.h"

#include <immintrin.h>

// qv_copy_128bytes_memory_avx: four aligned 32-byte moves.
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

// qv_zero_64byte_memory_avx: two 32-byte stores a chunk, half the
// stores of the SSE row; unaligned stores cost nothing more on aligned
// chunks, so one loop serves both.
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
