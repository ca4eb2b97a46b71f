// The title-to-BGRA arithmetic of title_to_bgra_ops on 256-bit registers
// for the 16-pixel step: every operation works within 128-bit lanes, so
// each lane is the SSE4.1 step of four pixels (the same reciprocal
// estimate, lane by lane); the results go back as four 16-byte vectors for
// the walk to store with either policy. The 4- and 1-pixel steps are the
// SSE4.1 ones. For AVX2 units only; internal linkage, see
// qv_title_row_walk.h.
#pragma once

#include "qv_title_to_bgra_ops.h"

namespace {

struct title_to_bgra_avx2_ops : title_to_bgra_ops<Isa::sse41> {
    static constexpr bool kWide = true;
    __m256 scale8;
    __m256i limit8, alphaMask8, first8, second8;

    title_to_bgra_avx2_ops()
        : scale8(_mm256_castsi256_ps(_mm256_broadcastsi128_si256(_mm_castps_si128(scale)))),
          limit8(_mm256_broadcastsi128_si256(limit)), alphaMask8(_mm256_broadcastsi128_si256(alphaMask)),
          first8(_mm256_broadcastsi128_si256(first)), second8(_mm256_broadcastsi128_si256(second))
    {
    }

    __m256i colour8(__m256i cw, __m256i mw) const { return _mm256_min_epu8(_mm256_mulhi_epu16(cw, mw), limit8); }

    __m256i eight(const uint8_t* s) const
    {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256 a = _mm256_cvtepi32_ps(_mm256_srli_epi32(t, 24));
        const __m256i m = _mm256_cvtps_epi32(_mm256_min_ps(_mm256_mul_ps(_mm256_rcp_ps(a), scale8), scale8));
        const __m256i zero = _mm256_setzero_si256();
        const __m256i c = _mm256_packus_epi16(colour8(_mm256_unpacklo_epi8(zero, t), _mm256_shuffle_epi8(m, first8)),
                                              colour8(_mm256_unpackhi_epi8(zero, t), _mm256_shuffle_epi8(m, second8)));
        return _mm256_blendv_epi8(c, t, alphaMask8);
    }

    void sixteen(const uint8_t*, const uint8_t* s, bool, __m128i (&out)[4]) const
    {
        four_quarters(eight(s), eight(s + 32), out);
    }
};

} // namespace
