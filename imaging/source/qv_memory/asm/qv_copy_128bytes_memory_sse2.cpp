// Row qv_copy_128bytes_memory_sse2_asm: eight aligned 16-byte moves.
#include "qv_memory/qv_memory_rows.h"

#include <emmintrin.h>

namespace qv_copy_128bytes_memory_namespace {
// Copies exactly 128 bytes through SSE2 registers, with no length argument. Both pointers must be
// 16-byte aligned, since the aligned loads and stores fault on other addresses. All eight loads
// come before the first store, so overlapping ranges still copy correctly.
void qv_copy_128bytes_memory_sse2_asm(void* pDst, const void* pSrc)
{
    auto* d = static_cast<__m128i*>(pDst);
    const auto* s = static_cast<const __m128i*>(pSrc);
    const __m128i a = _mm_load_si128(s), b = _mm_load_si128(s + 1), c = _mm_load_si128(s + 2),
                  e = _mm_load_si128(s + 3), f = _mm_load_si128(s + 4), g = _mm_load_si128(s + 5),
                  h = _mm_load_si128(s + 6), i = _mm_load_si128(s + 7);
    _mm_store_si128(d, a);
    _mm_store_si128(d + 1, b);
    _mm_store_si128(d + 2, c);
    _mm_store_si128(d + 3, e);
    _mm_store_si128(d + 4, f);
    _mm_store_si128(d + 5, g);
    _mm_store_si128(d + 6, h);
    _mm_store_si128(d + 7, i);
}
} // namespace qv_copy_128bytes_memory_namespace
