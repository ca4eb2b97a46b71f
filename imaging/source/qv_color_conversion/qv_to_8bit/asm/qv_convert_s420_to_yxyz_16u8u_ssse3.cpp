// S420 to UYVY, YUY2 or YVYU, SSSE3 row-pair driver. Samples are reduced as
// the S422 rows reduce them (saturating rounding add, shift, clamp to 255),
// and the odd row's chroma is the floor mean (pavgw less the carried bit)
// reduced the same way: floor((a + b + 2^s) / 2^(s+1)) equals
// floor((floor((a + b) / 2) + 2^(s-1)) / 2^s) for s of 1 or more, and
// pavgw itself is (a + b + 1) >> 1 for s = 0. Both hold for every depth from
// 8 to 16 bits and every stored value. 8 luma, 4 U and 4 V bytes are placed
// in one vector and permuted into the destination's order, which is read
// from its code as the reference reads it.
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_rows.h"

#include "qv_color_conversion/qv_packed_422_layout.h"
#include "qv_color_conversion/qv_to_8bit/asm/qv_s422_to_packed_sse2.h"

#include <immintrin.h>

namespace {

using qv_from_420_rows::cursor;
using qv_to_8bit_rows::load;
using qv_to_8bit_rows::reduce;

// Destination byte of pair j takes vector byte 2j, 2j+1 (luma), 8+j (U) or
// 12+j (V).
constexpr qv_packed_422::pattern compose_pattern(qv_packed_422::order to)
{
    qv_packed_422::pattern p{};
    for (uint8_t j = 0; j < 4; ++j) {
        p.bytes[4 * j + to.y0] = static_cast<uint8_t>(2 * j);
        p.bytes[4 * j + to.y1] = static_cast<uint8_t>(2 * j + 1);
        p.bytes[4 * j + to.u] = static_cast<uint8_t>(8 + j);
        p.bytes[4 * j + to.v] = static_cast<uint8_t>(12 + j);
    }
    return p;
}
constexpr qv_packed_422::pattern kPatterns[3] = {
    compose_pattern(qv_packed_422::kUYVY),
    compose_pattern(qv_packed_422::kYUY2),
    compose_pattern(qv_packed_422::kYVYU),
};

struct yxyz_cursor {
    uint8_t* d;
    const uint8_t* y;
    const uint8_t* u;
    const uint8_t* v;
    ptrdiff_t uNext, vNext;
    qv_to_8bit_rows::s16_cursor depth;
    __m128i pattern;
    qv_packed_422::order to;
};

__m128i floor_mean(__m128i a, __m128i b, uint32_t s)
{
    const __m128i rounded = _mm_avg_epu16(a, b);
    if (s == 0)
        return rounded;
    return _mm_sub_epi16(rounded, _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi16(1)));
}

template <bool Odd>
__m128i chroma(const uint8_t* p, ptrdiff_t next, const yxyz_cursor& c, bool half)
{
    const __m128i a = half ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)) : load(p);
    if (!Odd)
        return reduce(a, c.depth.roundC, c.depth.shiftC);
    const __m128i b = half ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + next)) : load(p + next);
    return reduce(floor_mean(a, b, c.depth.sC), c.depth.roundC, c.depth.shiftC);
}

uint8_t scalar_chroma(const uint8_t* p, ptrdiff_t next, uint32_t s, bool odd)
{
    if (!odd)
        return qv_to_8bit_rows::reduce(p, s);
    const uint32_t a = uint32_t{p[0]} | uint32_t{p[1]} << 8, b = uint32_t{p[next]} | uint32_t{p[next + 1]} << 8;
    const uint32_t m = (a + b + (1u << s)) >> (s + 1);
    return static_cast<uint8_t>(m > 255 ? 255 : m);
}

struct yxyz_ssse3 {
    static constexpr uint32_t kMain = 32;

    template <bool Stream>
    static void put(uint8_t* d, __m128i x)
    {
        if (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), x);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
    }

    template <bool Odd>
    static void pair(yxyz_cursor& c)
    {
        c.d[c.to.u] = scalar_chroma(c.u, c.uNext, c.depth.sC, Odd);
        c.d[c.to.v] = scalar_chroma(c.v, c.vNext, c.depth.sC, Odd);
        c.d[c.to.y0] = qv_to_8bit_rows::reduce(c.y, c.depth.sY);
        c.d[c.to.y1] = qv_to_8bit_rows::reduce(c.y + 2, c.depth.sY);
        c.d += 4;
        c.y += 4;
        c.u += 2;
        c.v += 2;
    }

    template <bool Odd, bool Aligned>
    static void step8(yxyz_cursor& c)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i luma = _mm_packus_epi16(reduce(load(c.y), c.depth.roundY, c.depth.shiftY), zero);
        const __m128i u = _mm_packus_epi16(chroma<Odd>(c.u, c.uNext, c, true), zero);
        const __m128i v = _mm_packus_epi16(chroma<Odd>(c.v, c.vNext, c, true), zero);
        const __m128i out = _mm_shuffle_epi8(_mm_unpacklo_epi64(luma, _mm_unpacklo_epi32(u, v)), c.pattern);
        if (Aligned)
            _mm_store_si128(reinterpret_cast<__m128i*>(c.d), out);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d), out);
        c.d += 16;
        c.y += 16;
        c.u += 8;
        c.v += 8;
    }

    template <bool Odd, bool Stream>
    static void main(yxyz_cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.y + 256), _MM_HINT_NTA);
        const __m128i l0 = _mm_packus_epi16(reduce(load(c.y), c.depth.roundY, c.depth.shiftY),
                                            reduce(load(c.y + 16), c.depth.roundY, c.depth.shiftY));
        const __m128i l1 = _mm_packus_epi16(reduce(load(c.y + 32), c.depth.roundY, c.depth.shiftY),
                                            reduce(load(c.y + 48), c.depth.roundY, c.depth.shiftY));
        const __m128i u = _mm_packus_epi16(chroma<Odd>(c.u, c.uNext, c, false), chroma<Odd>(c.u + 16, c.uNext, c, false));
        const __m128i v = _mm_packus_epi16(chroma<Odd>(c.v, c.vNext, c, false), chroma<Odd>(c.v + 16, c.vNext, c, false));
        const __m128i uvLow = _mm_unpacklo_epi32(u, v), uvHigh = _mm_unpackhi_epi32(u, v);
        put<Stream>(c.d, _mm_shuffle_epi8(_mm_unpacklo_epi64(l0, uvLow), c.pattern));
        put<Stream>(c.d + 16, _mm_shuffle_epi8(_mm_unpackhi_epi64(l0, uvLow), c.pattern));
        put<Stream>(c.d + 32, _mm_shuffle_epi8(_mm_unpacklo_epi64(l1, uvHigh), c.pattern));
        put<Stream>(c.d + 48, _mm_shuffle_epi8(_mm_unpackhi_epi64(l1, uvHigh), c.pattern));
        c.d += 64;
        c.y += 64;
        c.u += 32;
        c.v += 32;
    }
};

} // namespace

void qv_convert_s420_to_yxyz_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t code = pDestination->format.colorFormat;
    const size_t index = code == QV_FORMAT_UYVY ? 0 : code == QV_FORMAT_YVYU ? 2 : 1;
    yxyz_cursor base{};
    qv_to_8bit_rows::set_depths(base.depth, pSource->format.bitDepthMinus8, pSource->format.bitDepthChromaMinus8);
    base.pattern = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPatterns[index].bytes));
    base.to = qv_packed_422::order_of(code);
    const auto row = [&base](auto odd) {
        return [&base](cursor c, uint32_t m) {
            yxyz_cursor x = base;
            x.d = c.d;
            x.y = c.y;
            x.u = c.u;
            x.v = c.v;
            x.uNext = c.uNext;
            x.vNext = c.vNext;
            qv_from_420_rows::walk_row<yxyz_ssse3, decltype(odd)::value>(x, m);
        };
    };
    qv_from_420_rows::drive_row_pairs(pDestination, pSource, false, row(std::false_type{}), row(std::true_type{}));
    _mm_sfence();
}
