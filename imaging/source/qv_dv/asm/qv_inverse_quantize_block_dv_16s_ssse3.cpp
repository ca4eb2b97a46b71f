// Row qv_inverse_quantize_block_dv_16s_sse3s_asm: steps by one 16-bit
// multiply, weights by the 32-bit products rounded and narrowed. Blocks of
// at most 10 levels touch only the four rows their scan can reach there.
#include "qv_dv/asm/qv_dv_iq_walk.h"

#include <tmmintrin.h>

namespace {

inline void iq_row(int16_t* b, const int16_t* m, const uint16_t* w)
{
    const __m128i c = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_mulhrs_epi16(c, wv));
}

} // namespace

void qv_inverse_quantize_block_dv_16s_sse3s_asm(int16_t* psBlock, uint32_t numLevels, uint32_t qno,
                                                uint32_t classNumber, uint32_t mo)
{
    qv_dv_iq::dv_block<iq_row>(psBlock, numLevels, qno, classNumber, mo);
}
