// Y210/Y216 to QV10, AVX2 row: two 32-byte loads whose 16-byte halves are
// regrouped so that each lane holds eight consecutive pixels, the SSSE3
// step in both lanes, then single pairs, each stored as four bytes at its
// group and four bytes one byte further (exactly its five). Ordinary
// unaligned stores throughout.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_rows.h"

#include "qv_color_conversion/qv_to_10bit/asm/qv_to_10bit_ops.h"

#include <immintrin.h>

namespace {

using namespace qv_packed_422;
using namespace qv_to_10bit;

constexpr pattern kHigh = compact(kY21xGroup, true);
constexpr pattern kLow = compact(kY21xGroup, false);

__m256i table(const pattern& p)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes)));
}

struct constants {
    __m256i multipliers, high, low;
};

__m256i two_pairs(const constants& k, __m256i v)
{
    const __m256i products = _mm256_mullo_epi16(_mm256_srli_epi16(v, 6), k.multipliers);
    return _mm256_or_si256(_mm256_shuffle_epi8(products, k.high), _mm256_shuffle_epi8(products, k.low));
}

void store4(unsigned char* d, uint32_t x)
{
    __builtin_memcpy(d, &x, 4);
}

void store4(unsigned char* d, __m128i v)
{
    store4(d, static_cast<uint32_t>(_mm_cvtsi128_si32(v)));
}

} // namespace

void qv_convert_y21x_to_qv10_16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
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
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.s));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.s + 32));
            // Pixels 0-3 and 8-11, then 4-7 and 12-15.
            const __m256i first = two_pairs(k, _mm256_permute2x128_si256(a, b, 0x20));
            const __m256i second = two_pairs(k, _mm256_permute2x128_si256(a, b, 0x31));
            const __m256i head = _mm256_or_si256(first, _mm256_bslli_epi128(second, 10));
            const __m256i tail = _mm256_bsrli_epi128(second, 6);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(r.d), _mm256_castsi256_si128(head));
            store4(r.d + 16, _mm256_castsi256_si128(tail));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(r.d + 20), _mm256_extracti128_si256(head, 1));
            store4(r.d + 36, _mm256_extracti128_si256(tail, 1));
        }
        for (; n >= 2; n -= 2, r.advance(2)) {
            const uint64_t g = uint64_t{word_at(r.s + 2) >> 6} | uint64_t{word_at(r.s) >> 6} << 10 |
                               uint64_t{word_at(r.s + 6) >> 6} << 20 | uint64_t{word_at(r.s + 4) >> 6} << 30;
            store4(r.d, static_cast<uint32_t>(g));
            store4(r.d + 1, static_cast<uint32_t>(g >> 8));
        }
    }
    _mm_sfence();
    _mm256_zeroupper();
}
