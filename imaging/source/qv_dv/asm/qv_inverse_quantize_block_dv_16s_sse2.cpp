// Row qv_inverse_quantize_block_dv_16s_sse2_asm: steps by one 16-bit
// multiply, weights by the 32-bit products rounded and narrowed. Blocks of
// at most 10 levels touch only the four rows their scan can reach there.
#include "qv_dv/asm/qv_dv_iq_walk.h"

#include <emmintrin.h>

namespace {

inline void iq_row(int16_t* b, const int16_t* m, const uint16_t* w)
{
    const __m128i c = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i lo = _mm_mullo_epi16(c, wv), hi = _mm_mulhi_epi16(c, wv);
    const __m128i round = _mm_set1_epi32(16384);
    const __m128i p0 = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), round), 15);
    const __m128i p1 = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), round), 15);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packs_epi32(p0, p1));
}

} // namespace

void qv_inverse_quantize_block_dv_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels, uint32_t qno,
                                               uint32_t classNumber, uint32_t mo)
{
    qv_dv_iq::dv_block<iq_row>(psBlock, numLevels, qno, classNumber, mo);
}
