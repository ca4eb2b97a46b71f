// The Y210/Y216 to QV10 rows' walk, written once over the lane operations
// of each vector width: 16 pixels a step (64 bytes in, 40 out), every lane
// shifted down to its top ten bits, then single pairs. Ordinary unaligned
// stores throughout: a 5-byte group has no alignment to reach.
//
// Everything sits in an unnamed namespace: each instruction-set unit
// compiles its own copy. The 256-bit part exists only in units built for it.
#pragma once

#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/qv_to_10bit/asm/qv_qv10_lane_helpers.h"
#include "qv_color_conversion/qv_to_10bit/asm/qv_to_10bit_ops.h"

#include <immintrin.h>

namespace {
namespace qv_y21x_to_qv10 {

using namespace qv_packed_422;
using namespace qv_to_10bit;

inline constexpr pattern kHigh = compact(kY21xGroup, true);
inline constexpr pattern kLow = compact(kY21xGroup, false);

using namespace qv_qv10_lanes;

// SSSE3: four 16-byte loads of two pairs each.
struct V128 {
    using T = __m128i;
    struct constants {
        T multipliers, high, low;
    };
    static T table(const pattern& p) { return pattern_bytes(p); }

    // Two pairs (16 bytes) into their 10 bytes, the rest of the register zero.
    static T two_pairs(const constants& k, const unsigned char* s)
    {
        const T v = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), 6);
        const T products = _mm_mullo_epi16(v, k.multipliers);
        return _mm_or_si128(_mm_shuffle_epi8(products, k.high), _mm_shuffle_epi8(products, k.low));
    }

    // Groups 0-3, 4-7, 8-11 and 12-15 of the 40 bytes at 0, 10, 20, 30.
    static void sixteen(const constants& k, const unsigned char* s, unsigned char* d)
    {
        const T g0 = two_pairs(k, s), g1 = two_pairs(k, s + 16);
        const T g2 = two_pairs(k, s + 32), g3 = two_pairs(k, s + 48);
        auto* o = reinterpret_cast<__m128i*>(d);
        _mm_storeu_si128(o, _mm_or_si128(g0, _mm_slli_si128(g1, 10)));
        _mm_storeu_si128(o + 1, _mm_or_si128(_mm_or_si128(_mm_srli_si128(g1, 6), _mm_slli_si128(g2, 4)),
                                             _mm_slli_si128(g3, 14)));
        _mm_storel_epi64(o + 2, _mm_srli_si128(g3, 2));
    }

    static void leave() { _mm_empty(); }
};

#ifdef __AVX2__
// AVX2: two 32-byte loads whose 16-byte halves are regrouped so that each
// lane holds eight consecutive pixels, the SSSE3 step in both lanes.
struct V256 {
    using T = __m256i;
    struct constants {
        T multipliers, high, low;
    };
    static T table(const pattern& p) { return _mm256_broadcastsi128_si256(pattern_bytes(p)); }

    static T two_pairs(const constants& k, T v)
    {
        const T products = _mm256_mullo_epi16(_mm256_srli_epi16(v, 6), k.multipliers);
        return _mm256_or_si256(_mm256_shuffle_epi8(products, k.high), _mm256_shuffle_epi8(products, k.low));
    }

    static void sixteen(const constants& k, const unsigned char* s, unsigned char* d)
    {
        const T a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const T b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
        // Pixels 0-3 and 8-11, then 4-7 and 12-15.
        const T first = two_pairs(k, _mm256_permute2x128_si256(a, b, 0x20));
        const T second = two_pairs(k, _mm256_permute2x128_si256(a, b, 0x31));
        const T head = _mm256_or_si256(first, _mm256_bslli_epi128(second, 10));
        const T tail = _mm256_bsrli_epi128(second, 6);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(head));
        store4(d + 16, _mm256_castsi256_si128(tail));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 20), _mm256_extracti128_si256(head, 1));
        store4(d + 36, _mm256_extracti128_si256(tail, 1));
    }

    static void leave() { _mm256_zeroupper(); }
};
#endif

template <class V>
void convert(const IMAGE* pDestination, const IMAGE* pSource)
{
    const typename V::constants k{V::table(kY21xMultipliers), V::table(kHigh), V::table(kLow)};
    qv10_cursor<8> c{static_cast<const unsigned char*>(pSource->pvPlane[0]),
                     static_cast<unsigned char*>(pDestination->pvPlane[0]), pSource->planeStride[0],
                     pDestination->planeStride[0]};
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y, c.next_row()) {
        qv10_cursor<8> r = c;
        uint32_t n = width;
        for (; n >= 16; n -= 16, r.advance(16)) {
            _mm_prefetch(reinterpret_cast<const char*>(r.s + 256), _MM_HINT_NTA);
            V::sixteen(k, r.s, r.d);
        }
        for (; n >= 2; n -= 2, r.advance(2))
            store_group(r.d, word_at(r.s + 2) >> 6, word_at(r.s) >> 6, word_at(r.s + 6) >> 6, word_at(r.s + 4) >> 6);
    }
    _mm_sfence();
    V::leave();
}

} // namespace qv_y21x_to_qv10
} // namespace
