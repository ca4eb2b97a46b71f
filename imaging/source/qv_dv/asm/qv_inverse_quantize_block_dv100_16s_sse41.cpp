// Row qv_inverse_quantize_block_dv100_16s_sse41_asm: four 32-bit products
// per multiply, rounded, shifted and cut to 16 bits. Blocks of at most 10
// levels touch rows 0-3 only.
#include "qv_dv/asm/qv_dv_iq_walk.h"

#include <smmintrin.h>

namespace {

// Reads just the low four 16-bit lanes of c16 and w16. With c = -3 and weight times step = 40,
// -120 + 16 = -104, which shifts to -4.
inline __m128i scale4(__m128i c16, __m128i w16, __m128i q)
{
    const __m128i m = _mm_mullo_epi32(_mm_cvtepu16_epi32(w16), q);
    const __m128i p = _mm_add_epi32(_mm_mullo_epi32(_mm_cvtepi16_epi32(c16), m), _mm_set1_epi32(16));
    // The mask leaves 0 to 65535, so the unsigned pack in iq_row cannot saturate; -4 passes
    // through as 0xFFFC.
    return _mm_and_si128(_mm_srai_epi32(p, 5), _mm_set1_epi32(0xFFFF));
}

// In row 0 this scales the DC lane too; dv100_block then overwrites it with the value it saved.
inline void iq_row(int16_t* b, const uint16_t* w, __m128i q)
{
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i lo = scale4(c, wv, q);
    // Moves the upper four lanes down to where scale4 widens them.
    const __m128i hi = scale4(_mm_srli_si128(c, 8), _mm_srli_si128(wv, 8), q);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packus_epi32(lo, hi));
}

struct rows {
    static __m128i step(uint32_t qStep) { return _mm_set1_epi32(static_cast<int>(qStep)); }
    static void row(int16_t* b, const uint16_t* w, __m128i q) { iq_row(b, w, q); }
};

} // namespace

void qv_inverse_quantize_block_dv100_16s_sse41_asm(int16_t* psBlock, uint32_t numLevels,
                                                   QuovantSoftware::eDV100WeightingType type, uint32_t qStep)
{
    qv_dv_iq::dv100_block<rows>(psBlock, numLevels, type, qStep);
}
