// Y210/Y216 to QV10, SSSE3 row: 16 pixels a step (64 bytes in, 40 out),
// every lane shifted down to its top ten bits, then single pairs. Ordinary
// unaligned stores throughout.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/qv_to_10bit/asm/qv_to_10bit_ops.h"

#include <immintrin.h>

namespace {

using namespace qv_packed_422;
using namespace qv_to_10bit;

constexpr pattern kHigh = compact(kY21xGroup, true);
constexpr pattern kLow = compact(kY21xGroup, false);

__m128i table(const pattern& p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)); }

struct constants {
    __m128i multipliers, high, low;
};

// Two pairs (16 bytes) into their 10 bytes, the rest of the register zero.
__m128i two_pairs(const constants& k, const unsigned char* s)
{
    const __m128i v = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), 6);
    const __m128i products = _mm_mullo_epi16(v, k.multipliers);
    return _mm_or_si128(_mm_shuffle_epi8(products, k.high), _mm_shuffle_epi8(products, k.low));
}

} // namespace

void qv_convert_y21x_to_qv10_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const constants k{table(kY21xMultipliers), table(kHigh), table(kLow)};
    qv10_cursor<8> c{static_cast<const unsigned char*>(pSource->pvPlane[0]),
                     static_cast<unsigned char*>(pDestination->pvPlane[0]), pSource->planeStride[0],
                     pDestination->planeStride[0]};
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    for (uint32_t y = 0; y < height; ++y, c.next_row()) {
        qv10_cursor<8> r = c;
        uint32_t n = width;
        for (; n >= 16; n -= 16, r.advance(16)) {
            _mm_prefetch(reinterpret_cast<const char*>(r.s + 256), _MM_HINT_NTA);
            // Groups 0-3, 4-7, 8-11 and 12-15 of the 40 bytes at 0, 10, 20, 30.
            const __m128i g0 = two_pairs(k, r.s), g1 = two_pairs(k, r.s + 16);
            const __m128i g2 = two_pairs(k, r.s + 32), g3 = two_pairs(k, r.s + 48);
            auto* d = reinterpret_cast<__m128i*>(r.d);
            _mm_storeu_si128(d, _mm_or_si128(g0, _mm_slli_si128(g1, 10)));
            _mm_storeu_si128(d + 1, _mm_or_si128(_mm_or_si128(_mm_srli_si128(g1, 6), _mm_slli_si128(g2, 4)),
                                                 _mm_slli_si128(g3, 14)));
            _mm_storel_epi64(d + 2, _mm_srli_si128(g3, 2));
        }
        for (; n >= 2; n -= 2, r.advance(2))
            store_group(r.d, word_at(r.s + 2) >> 6, word_at(r.s) >> 6, word_at(r.s + 6) >> 6, word_at(r.s + 4) >> 6);
    }
    _mm_sfence();
    _mm_empty();
}
