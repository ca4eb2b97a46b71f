// The AVX-512F rows of the memory kernels. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_memory/qv_memory_rows.h"

#include <immintrin.h>

// qv_zero_64byte_memory_avx512f: one 64-byte store a chunk.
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
