// Packed 4:2:2 to QV10, SSSE3 row: 16 pixels a step (32 bytes in, 40 out,
// stored 16 + 4 + 16 + 4), then single pairs. Ordinary unaligned stores
// throughout: a 5-byte group has no alignment to reach.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/qv_to_10bit/asm/qv_to_10bit_ops.h"

#include <immintrin.h>

namespace {

using namespace qv_packed_422;
using namespace qv_to_10bit;

struct shuffles {
    pattern widen[2];
};
// By the source's order: UYVY, YUY2 (and every other code), YVYU.
constexpr shuffles kOrders[3] = {
    {{xyzy_widen(kUYVY, 0), xyzy_widen(kUYVY, 1)}},
    {{xyzy_widen(kYUY2, 0), xyzy_widen(kYUY2, 1)}},
    {{xyzy_widen(kYVYU, 0), xyzy_widen(kYVYU, 1)}},
};
constexpr pattern kHigh = compact(kXyzyGroup, true);
constexpr pattern kLow = compact(kXyzyGroup, false);

__m128i table(const pattern& p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)); }

struct constants {
    __m128i widen0, widen1, multipliers, high, low;
};

// Two pairs' products into their 10 bytes, the rest of the register zero.
__m128i pack_pairs(const constants& k, __m128i products)
{
    return _mm_or_si128(_mm_shuffle_epi8(products, k.high), _mm_shuffle_epi8(products, k.low));
}

// 8 pixels (16 bytes) to their 20 bytes at d.
void eight(const constants& k, const unsigned char* s, unsigned char* d)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i a = pack_pairs(k, _mm_mullo_epi16(_mm_shuffle_epi8(v, k.widen0), k.multipliers));
    const __m128i b = pack_pairs(k, _mm_mullo_epi16(_mm_shuffle_epi8(v, k.widen1), k.multipliers));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(a, _mm_slli_si128(b, 10)));
    const int tail = _mm_cvtsi128_si32(_mm_srli_si128(b, 6));
    __builtin_memcpy(d + 16, &tail, 4);
}

} // namespace

void qv_convert_xyzy_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const order from = order_of(pSource->format.colorFormat);
    const uint32_t code = pSource->format.colorFormat;
    const shuffles& o = kOrders[code == QV_FORMAT_UYVY ? 0 : code == QV_FORMAT_YVYU ? 2 : 1];
    const constants k{table(o.widen[0]), table(o.widen[1]), table(kXyzyMultipliers), table(kHigh), table(kLow)};
    qv10_cursor<4> c{static_cast<const unsigned char*>(pSource->pvPlane[0]),
                     static_cast<unsigned char*>(pDestination->pvPlane[0]), pSource->planeStride[0],
                     pDestination->planeStride[0]};
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y, c.next_row()) {
        qv10_cursor<4> r = c;
        uint32_t n = width;
        for (; n >= 16; n -= 16, r.advance(16)) {
            _mm_prefetch(reinterpret_cast<const char*>(r.s + 256), _MM_HINT_NTA);
            eight(k, r.s, r.d);
            eight(k, r.s + 16, r.d + 20);
        }
        for (; n >= 2; n -= 2, r.advance(2))
            store_group(r.d, r.s[from.u] << 2, r.s[from.y0] << 2, r.s[from.v] << 2, r.s[from.y1] << 2);
    }
    _mm_sfence();
    _mm_empty();
}
