// The BGRA-to-title arithmetic of bgra_to_title_ops on 256-bit registers
// for the 16-pixel step: two 32-byte halves, each the SSE4.1 lanes of eight
// pixels, given back as four 16-byte vectors so that the walk stores them
// with either policy. The 4- and 1-pixel steps are the SSE4.1 ones. For
// AVX2 units only; internal linkage, see qv_title_row_walk.h.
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

    // Eight pixels; the in-lane pack interleaves 64-bit quarters, put back.
    __m256i eight(const uint8_t* s) const
    {
        const __m256i lo = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        const __m256i hi = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)));
        return _mm256_permute4x64_epi64(_mm256_packus_epi16(four8(lo), four8(hi)), _MM_SHUFFLE(3, 1, 2, 0));
    }

    void sixteen(const uint8_t*, const uint8_t* s, bool, __m128i (&out)[4]) const
    {
        four_quarters(eight(s), eight(s + 32), out);
    }
};

} // namespace
