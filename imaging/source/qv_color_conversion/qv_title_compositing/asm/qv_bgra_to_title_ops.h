// The BGRA-to-title pixel arithmetic at each instruction-set level, for the
// row walk: C' = (C * a) >> 16, A' = a >> 8 with a = (r + 1) * A, in 16-bit
// lanes. Internal linkage, see qv_title_row_walk.h.
#pragma once

#include "qv_title_row_walk.h"

namespace {

// Words 0, 0, 0, 256 twice; then the shuffle that spreads the widened
// alpha words (bytes 6-7 and 14-15) over their pixel's four lanes.
alignas(16) constexpr uint8_t qv_convert_bgra_to_title_const_table[32] = {
    0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
};

template <Isa Level>
struct bgra_to_title_ops {
    static constexpr size_t kSourceBytes = 4;
    __m128i m, raise, spread;

    explicit bgra_to_title_ops(uint32_t regionAlpha)
        : m(_mm_set1_epi16(static_cast<short>(regionAlpha + 1))),
          raise(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_bgra_to_title_const_table))),
          spread(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_bgra_to_title_const_table + 16)))
    {
    }

    // Two pixels widened to words.
    __m128i pair(__m128i w) const
    {
        const __m128i copy = _mm_max_epi16(w, raise);
        const __m128i a = _mm_mullo_epi16(w, m);
        __m128i spreadA;
        if constexpr (Level == Isa::sse2)
            spreadA = _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        else
            spreadA = _mm_shuffle_epi8(a, spread);
        return _mm_mulhi_epu16(copy, spreadA);
    }

    __m128i four(const uint8_t*, const uint8_t* s, bool sourceAligned, bool) const
    {
        __m128i lo, hi;
        if constexpr (Level == Isa::sse41) {
            lo = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
            hi = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 8)));
        } else {
            const __m128i v = load16(s, sourceAligned);
            const __m128i zero = _mm_setzero_si128();
            lo = _mm_unpacklo_epi8(v, zero);
            hi = _mm_unpackhi_epi8(v, zero);
        }
        return _mm_packus_epi16(pair(lo), pair(hi));
    }

    void one(uint8_t* d, const uint8_t* s) const
    {
        __m128i w;
        if constexpr (Level == Isa::sse41)
            w = _mm_cvtepu8_epi16(load4(s));
        else
            w = _mm_unpacklo_epi8(load4(s), _mm_setzero_si128());
        store4(d, _mm_packus_epi16(pair(w), pair(w)));
    }
};

} // namespace
