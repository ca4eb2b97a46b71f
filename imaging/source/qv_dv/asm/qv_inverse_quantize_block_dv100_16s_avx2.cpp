// Row qv_inverse_quantize_block_dv100_16s_avx2_asm: a row of eight 32-bit
// products per multiply, rounded, shifted and cut to 16 bits. Blocks of at
// most 10 levels touch rows 0-3 only.
#include "qv_dv/asm/qv_dv_iq_walk.h"

#include <immintrin.h>

namespace {

inline void iq_row(int16_t* b, const uint16_t* w, __m256i q)
{
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m256i m = _mm256_mullo_epi32(_mm256_cvtepu16_epi32(wv), q);
    const __m256i p = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_cvtepi16_epi32(c), m), _mm256_set1_epi32(16));
    const __m256i x = _mm256_and_si256(_mm256_srai_epi32(p, 5), _mm256_set1_epi32(0xFFFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b),
                     _mm_packus_epi32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1)));
}

struct rows {
    static __m256i step(uint32_t qStep) { return _mm256_set1_epi32(static_cast<int>(qStep)); }
    static void row(int16_t* b, const uint16_t* w, __m256i q) { iq_row(b, w, q); }
};

} // namespace

void qv_inverse_quantize_block_dv100_16s_avx2_asm(int16_t* psBlock, uint32_t numLevels,
                                                  QuovantSoftware::eDV100WeightingType type, uint32_t qStep)
{
    qv_dv_iq::dv100_block<rows>(psBlock, numLevels, type, qStep);
}
