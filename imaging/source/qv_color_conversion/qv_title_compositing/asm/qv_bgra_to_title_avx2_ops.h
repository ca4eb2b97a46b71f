// The BGRA-to-title arithmetic of bgra_to_title_ops on 256-bit registers
// for the 16-pixel step: two 32-byte halves, each the SSE4.1 lanes of eight
// pixels, given back whole so that the walk stores each with one 32-byte
// store of either policy (four 16-byte stores a line measured 10-25%
// slower in the temporal row). The 4- and 1-pixel steps are the SSE4.1
// ones. For AVX2 units only; internal linkage, see qv_title_row_walk.h.
#pragma once

#include "qv_bgra_to_title_ops.h"

namespace {

struct bgra_to_title_avx2_ops : bgra_to_title_ops<Isa::sse41> {
    static constexpr bool kWide = true;
    __m256i m8, raise8, spread8;

    explicit bgra_to_title_avx2_ops(uint32_t regionAlpha)
        : bgra_to_title_ops<Isa::sse41>(regionAlpha), m8(_mm256_broadcastsi128_si256(m)),
          raise8(_mm256_broadcastsi128_si256(raise)), spread8(_mm256_broadcastsi128_si256(spread))
    {
    }

    // Four pixels widened to words (two a 128-bit lane, as pair() has them).
    __m256i four8(__m256i w) const
    {
        const __m256i copy = _mm256_max_epi16(w, raise8);
        const __m256i a = _mm256_mullo_epi16(w, m8);
        return _mm256_mulhi_epu16(copy, _mm256_shuffle_epi8(a, spread8));
    }

    // Eight pixels from one load, widened within the 128-bit lanes: pixels
    // 0, 1 | 4, 5 and 2, 3 | 6, 7, which the in-lane pack puts back in
    // order, so no lane-crossing widening or permute is needed.
    __m256i eight(const uint8_t* s) const
    {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256i zero = _mm256_setzero_si256();
        return _mm256_packus_epi16(four8(_mm256_unpacklo_epi8(x, zero)), four8(_mm256_unpackhi_epi8(x, zero)));
    }

    void sixteen_wide(const uint8_t*, const uint8_t* s, __m256i (&out)[2]) const
    {
        out[0] = eight(s);
        out[1] = eight(s + 32);
    }
};

} // namespace
