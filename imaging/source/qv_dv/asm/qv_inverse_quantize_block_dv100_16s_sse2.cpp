// Row qv_inverse_quantize_block_dv100_16s_sse2_asm: 32-bit products built
// from the unsigned 32 x 32 multiply of even and odd lanes (their low
// halves are the signed products' low halves), rounded, shifted and cut to
// 16 bits. Blocks of at most 10 levels touch rows 0-3 only.
#include "qv_dv/asm/qv_dv_iq_walk.h"

#include <emmintrin.h>

namespace {

inline __m128i mullo32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

inline __m128i scale4(__m128i c32, __m128i w32, __m128i q)
{
    const __m128i p = _mm_add_epi32(mullo32(c32, mullo32(w32, q)), _mm_set1_epi32(16));
    // Keep bits 5-20, sign-extended, so the narrowing pack cannot saturate.
    return _mm_srai_epi32(_mm_slli_epi32(_mm_srai_epi32(p, 5), 16), 16);
}

inline void iq_row(int16_t* b, const uint16_t* w, __m128i q)
{
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i sign = _mm_srai_epi16(c, 15), zero = _mm_setzero_si128();
    const __m128i lo = scale4(_mm_unpacklo_epi16(c, sign), _mm_unpacklo_epi16(wv, zero), q);
    const __m128i hi = scale4(_mm_unpackhi_epi16(c, sign), _mm_unpackhi_epi16(wv, zero), q);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packs_epi32(lo, hi));
}

struct rows {
    static __m128i step(uint32_t qStep) { return _mm_set1_epi32(static_cast<int>(qStep)); }
    static void row(int16_t* b, const uint16_t* w, __m128i q) { iq_row(b, w, q); }
};

} // namespace

void qv_inverse_quantize_block_dv100_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels,
                                                  QuovantSoftware::eDV100WeightingType type, uint32_t qStep)
{
    qv_dv_iq::dv100_block<rows>(psBlock, numLevels, type, qStep);
}
