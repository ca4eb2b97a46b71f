// The packed 4:2:2 to QV10 rows' walk, written once over the lane
// operations of each vector width: 16 pixels a step (32 bytes in, 40 out,
// stored 16 + 4 + 16 + 4: one 16-byte lane of 8 pixels makes 20 bytes),
// then single pairs. Ordinary unaligned stores throughout: a 5-byte group
// has no alignment to reach.
//
// Everything sits in an unnamed namespace: each instruction-set unit
// compiles its own copy. The 256-bit part exists only in units built for it.
#pragma once

#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/qv_to_10bit/asm/qv_qv10_lane_helpers.h"
#include "qv_color_conversion/qv_to_10bit/asm/qv_to_10bit_ops.h"

#include <immintrin.h>

namespace {
namespace qv_xyzy_to_qv10 {

using namespace qv_packed_422;
using namespace qv_to_10bit;

struct shuffles {
    pattern widen[2];
};
// By the source's order: UYVY, YUY2 (and every other code), YVYU.
inline constexpr shuffles kOrders[3] = {
    {{xyzy_widen(kUYVY, 0), xyzy_widen(kUYVY, 1)}},
    {{xyzy_widen(kYUY2, 0), xyzy_widen(kYUY2, 1)}},
    {{xyzy_widen(kYVYU, 0), xyzy_widen(kYVYU, 1)}},
};
inline constexpr pattern kHigh = compact(kXyzyGroup, true);
inline constexpr pattern kLow = compact(kXyzyGroup, false);

using namespace qv_qv10_lanes;

// SSSE3: two 8-pixel steps of one 16-byte load each.
struct V128 {
    using T = __m128i;
    struct constants {
        T widen0, widen1, multipliers, high, low;
    };
    static T table(const pattern& p) { return pattern_bytes(p); }

    // Two pairs' products into their 10 bytes, the rest of the register zero.
    static T pack_pairs(const constants& k, T products)
    {
        return _mm_or_si128(_mm_shuffle_epi8(products, k.high), _mm_shuffle_epi8(products, k.low));
    }

    // 8 pixels (16 bytes) to their 20 bytes at d.
    static void eight(const constants& k, const unsigned char* s, unsigned char* d)
    {
        const T v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const T a = pack_pairs(k, _mm_mullo_epi16(_mm_shuffle_epi8(v, k.widen0), k.multipliers));
        const T b = pack_pairs(k, _mm_mullo_epi16(_mm_shuffle_epi8(v, k.widen1), k.multipliers));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(a, _mm_slli_si128(b, 10)));
        store4(d + 16, _mm_srli_si128(b, 6));
    }

    static void sixteen(const constants& k, const unsigned char* s, unsigned char* d)
    {
        eight(k, s, d);
        eight(k, s + 16, d + 20);
    }

    static void leave() { _mm_empty(); }
};

#ifdef __AVX2__
// AVX2: the SSSE3 step on the two 16-byte lanes of one 32-byte load side by
// side.
struct V256 {
    using T = __m256i;
    struct constants {
        T widen0, widen1, multipliers, high, low;
    };
    static T table(const pattern& p) { return _mm256_broadcastsi128_si256(pattern_bytes(p)); }

    static T pack_pairs(const constants& k, T products)
    {
        return _mm256_or_si256(_mm256_shuffle_epi8(products, k.high), _mm256_shuffle_epi8(products, k.low));
    }

    // 16 pixels (32 bytes) to their 40 bytes at d: each lane makes 20.
    static void sixteen(const constants& k, const unsigned char* s, unsigned char* d)
    {
        const T v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const T a = pack_pairs(k, _mm256_mullo_epi16(_mm256_shuffle_epi8(v, k.widen0), k.multipliers));
        const T b = pack_pairs(k, _mm256_mullo_epi16(_mm256_shuffle_epi8(v, k.widen1), k.multipliers));
        const T head = _mm256_or_si256(a, _mm256_bslli_epi128(b, 10));
        const T tail = _mm256_bsrli_epi128(b, 6);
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
    const order from = order_of(pSource->format.colorFormat);
    const uint32_t code = pSource->format.colorFormat;
    const shuffles& o = kOrders[code == QV_FORMAT_UYVY ? 0 : code == QV_FORMAT_YVYU ? 2 : 1];
    const typename V::constants k{V::table(o.widen[0]), V::table(o.widen[1]), V::table(kXyzyMultipliers),
                                  V::table(kHigh), V::table(kLow)};
    qv10_cursor<4> c{static_cast<const unsigned char*>(pSource->pvPlane[0]),
                     static_cast<unsigned char*>(pDestination->pvPlane[0]), pSource->planeStride[0],
                     pDestination->planeStride[0]};
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y, c.next_row()) {
        qv10_cursor<4> r = c;
        uint32_t n = width;
        for (; n >= 16; n -= 16, r.advance(16)) {
            _mm_prefetch(reinterpret_cast<const char*>(r.s + 256), _MM_HINT_NTA);
            V::sixteen(k, r.s, r.d);
        }
        for (; n >= 2; n -= 2, r.advance(2))
            store_group(r.d, r.s[from.u] << 2, r.s[from.y0] << 2, r.s[from.v] << 2, r.s[from.y1] << 2);
    }
    _mm_sfence();
    V::leave();
}

} // namespace qv_xyzy_to_qv10
} // namespace
