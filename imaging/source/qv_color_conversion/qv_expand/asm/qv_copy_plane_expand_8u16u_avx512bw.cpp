// Plane expansion, AVX-512BW row (no VL encodings): a masked head up to the
// next cache line, whole lines streamed, a masked tail.
#include "qv_color_conversion/qv_expand/qv_expand_rows.h"

#include <immintrin.h>

namespace {

// 32 bytes into 32 high-aligned words.
__m512i widen(__m256i bytes) { return _mm512_slli_epi16(_mm512_cvtepu8_epi16(bytes), 8); }

// The first n (below 32) bytes of s, the rest of the lanes zero; only the
// lanes asked for are read.
__m256i load_first(const unsigned char* s, uint32_t n)
{
    const __mmask64 lanes = (__mmask64{1} << n) - 1;
    return _mm512_castsi512_si256(_mm512_maskz_loadu_epi8(lanes, s));
}

void store_first(unsigned char* d, __m512i words, uint32_t n)
{
    const __mmask32 lanes = static_cast<__mmask32>((uint64_t{1} << n) - 1);
    _mm512_mask_storeu_epi16(d, lanes, words);
}

void expand_row(unsigned char* d, const unsigned char* s, uint32_t n)
{
    const bool even = (reinterpret_cast<uintptr_t>(d) & 1) == 0;
    if (even) {
        const uintptr_t past = reinterpret_cast<uintptr_t>(d) & 63;
        const uint32_t head = past ? static_cast<uint32_t>((64 - past) / 2) : 0;
        if (head != 0 && head <= n) {
            store_first(d, widen(load_first(s, head)), head);
            d += 2 * size_t{head};
            s += head;
            n -= head;
        }
    }
    const bool stream = even && (reinterpret_cast<uintptr_t>(d) & 63) == 0;
    for (; n >= 32; n -= 32, s += 32, d += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        const __m512i w = widen(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
        if (stream)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(d), w);
        else
            _mm512_storeu_si512(d, w);
    }
    if (n != 0)
        store_first(d, widen(load_first(s, n)), n);
}

} // namespace

void qv_copy_plane_expand_8u16u_avx512bw_asm(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                             ptrdiff_t sourcePitch, uint32_t width, uint32_t height)
{
    auto* d = static_cast<unsigned char*>(pDestination);
    const auto* s = static_cast<const unsigned char*>(pSource);
    for (uint32_t r = 0; r < height; ++r, d += destinationPitch, s += sourcePitch)
        expand_row(d, s, width);
    _mm_sfence();
    _mm256_zeroupper();
}
