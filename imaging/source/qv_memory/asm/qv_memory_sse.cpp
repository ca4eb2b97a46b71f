// The SSE rows of the memory kernels. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_memory/qv_memory_rows.h"

#include <xmmintrin.h>

// qv_zero_64byte_memory_sse: SSE stores only, so any processor
// with SSE can take it.
namespace qv_zero_64byte_memory_namespace {
void qv_zero_64byte_memory_sse_asm(void* pDst, uint32_t numChunks)
{
    auto* d = static_cast<unsigned char*>(pDst);
    const __m128 zero = _mm_setzero_ps();
    if ((reinterpret_cast<uintptr_t>(pDst) & 15) == 0) {
        for (uint32_t i = 0; i < numChunks; ++i, d += 64) {
            _mm_store_ps(reinterpret_cast<float*>(d + 0), zero);
            _mm_store_ps(reinterpret_cast<float*>(d + 16), zero);
            _mm_store_ps(reinterpret_cast<float*>(d + 32), zero);
            _mm_store_ps(reinterpret_cast<float*>(d + 48), zero);
        }
    } else {
        for (uint32_t i = 0; i < numChunks; ++i, d += 64) {
            _mm_storeu_ps(reinterpret_cast<float*>(d + 0), zero);
            _mm_storeu_ps(reinterpret_cast<float*>(d + 16), zero);
            _mm_storeu_ps(reinterpret_cast<float*>(d + 32), zero);
            _mm_storeu_ps(reinterpret_cast<float*>(d + 48), zero);
        }
    }
}
} // namespace qv_zero_64byte_memory_namespace
