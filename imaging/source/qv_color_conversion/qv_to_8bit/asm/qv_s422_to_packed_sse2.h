// The SSE2 S422 to UYVY and YUY2 row: each 16-bit sample gets its rounding
// constant with a saturating add, is shifted by its depth and clamped to 255
// before the byte pack (pack treats words above 32767 as negative), which is
// R(v, s) for every depth from 8 to 16 bits and every stored value. The row
// walk is the 4:2:0 rows' one.
#pragma once

#include "qv_color_conversion/qv_from_420/asm/qv_row_pairs.h"

#include <immintrin.h>

namespace {
namespace qv_to_8bit_rows {

using qv_from_420_rows::on;
using qv_from_420_rows::plane_row;

// Narrows planar 4:2:2 samples held in 16-bit words to packed 8-bit pixels. convert_s422_sse2 sets
// the rounding constants and shifts once from the source's depths, then points one cursor at each
// row and passes it to walk_row with the steps of s422_sse2. Those steps handle 2, 8 or 32 pixels,
// and each moves the cursor past what it read and wrote, so they can follow one another along a
// row.
struct s16_cursor {
    uint8_t* d;
    const uint8_t* y;
    const uint8_t* u;
    const uint8_t* v;
    // The vector steps use these, the pair step uses sY and sC. They describe the same depths and
    // must change together, as set_depths does.
    __m128i roundY, roundC, shiftY, shiftC;
    uint32_t sY, sC;
};

inline uint8_t reduce(const uint8_t* p, uint32_t s)
{
    const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8;
    // The test for 0 avoids a shift by s - 1 that would wrap to a huge count. With s = 2, a sample
    // of 1022 becomes (1022 + 2) >> 2 = 256 and is clamped to 255.
    const uint32_t r = s == 0 ? 0 : 1u << (s - 1);
    // No std::min: its instantiation here would be a weak symbol built with
    // this unit's instruction set, which the linker may pick for every unit.
    const uint32_t x = (v + r) >> s;
    return static_cast<uint8_t>(x > 255 ? 255 : x);
}

inline __m128i reduce(__m128i v, __m128i round, __m128i shift)
{
    // With s = 8, 65535 + 128 stays at 65535 and shifts to 255; a wrapping add would leave 127 and
    // shift to 0.
    const __m128i x = _mm_srl_epi16(_mm_adds_epu16(v, round), shift);
    // SSE2 has no unsigned 16-bit minimum, so the excess over 255 is subtracted: 300 loses 45,
    // while 200 loses 0.
    return _mm_sub_epi16(x, _mm_subs_epu16(x, _mm_set1_epi16(255)));
}

inline __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

template <bool Uyvy>
struct s422_sse2 {
    static constexpr uint32_t kMain = 32;

    // The first operand of the unpack lands in the even bytes, so swapping the operands is all
    // that separates the two orders. high selects the upper 8 bytes of each input.
    static __m128i mix(__m128i chroma, __m128i luma, bool high)
    {
        if (Uyvy)
            return high ? _mm_unpackhi_epi8(chroma, luma) : _mm_unpacklo_epi8(chroma, luma);
        return high ? _mm_unpackhi_epi8(luma, chroma) : _mm_unpacklo_epi8(luma, chroma);
    }

    // The streaming store faults unless d is on a 16-byte boundary, so Stream may be true only for
    // such a destination.
    template <bool Stream>
    static void put(uint8_t* d, __m128i x)
    {
        if (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), x);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
    }

    // Two pixels, one sample at a time. Odd changes nothing in these steps, since in 4:2:2 each
    // row has its own chroma.
    template <bool Odd>
    static void pair(s16_cursor& c)
    {
        c.d[Uyvy ? 0 : 1] = reduce(c.u, c.sC);
        c.d[Uyvy ? 2 : 3] = reduce(c.v, c.sC);
        c.d[Uyvy ? 1 : 0] = reduce(c.y, c.sY);
        c.d[Uyvy ? 3 : 2] = reduce(c.y + 2, c.sY);
        c.d += 4;
        c.y += 4;
        c.u += 2;
        c.v += 2;
    }

    template <bool Odd, bool Aligned>
    static void step8(s16_cursor& c)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i luma = _mm_packus_epi16(reduce(load(c.y), c.roundY, c.shiftY), zero);
        // Four chroma samples are 8 bytes, and the half load reads just those; a full load would
        // reach past the samples this step consumes.
        const __m128i u = reduce(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.u)), c.roundC, c.shiftC);
        const __m128i v = reduce(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.v)), c.roundC, c.shiftC);
        // The low half now holds U0 V0 to U3 V3, one byte for each of the 8 luma bytes, so only
        // the low mix is needed.
        const __m128i uv = _mm_unpacklo_epi8(_mm_packus_epi16(u, zero), _mm_packus_epi16(v, zero));
        const __m128i out = mix(uv, luma, false);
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
    static void main(s16_cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.y + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(c.u + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(c.v + 256), _MM_HINT_NTA);
        const __m128i y0 = _mm_packus_epi16(reduce(load(c.y), c.roundY, c.shiftY),
                                            reduce(load(c.y + 16), c.roundY, c.shiftY));
        const __m128i y1 = _mm_packus_epi16(reduce(load(c.y + 32), c.roundY, c.shiftY),
                                            reduce(load(c.y + 48), c.roundY, c.shiftY));
        const __m128i u = _mm_packus_epi16(reduce(load(c.u), c.roundC, c.shiftC),
                                           reduce(load(c.u + 16), c.roundC, c.shiftC));
        const __m128i v = _mm_packus_epi16(reduce(load(c.v), c.roundC, c.shiftC),
                                           reduce(load(c.v + 16), c.roundC, c.shiftC));
        // uv0 holds the chroma of pixels 0-15 and uv1 that of 16-31, matching y0 and y1.
        const __m128i uv0 = _mm_unpacklo_epi8(u, v), uv1 = _mm_unpackhi_epi8(u, v);
        put<Stream>(c.d, mix(uv0, y0, false));
        put<Stream>(c.d + 16, mix(uv0, y0, true));
        put<Stream>(c.d + 32, mix(uv1, y1, false));
        put<Stream>(c.d + 48, mix(uv1, y1, true));
        c.d += 64;
        c.y += 64;
        c.u += 32;
        c.v += 32;
    }
};

// The rounding constant 2^(s-1) (0 at s = 0) and the shift of each depth.
inline void set_depths(s16_cursor& c, uint32_t sY, uint32_t sC)
{
    c.sY = sY;
    c.sC = sC;
    // At s = 8, the deepest case, the constant is 128, well within a short.
    c.roundY = _mm_set1_epi16(static_cast<short>(sY == 0 ? 0 : 1u << (sY - 1)));
    c.roundC = _mm_set1_epi16(static_cast<short>(sC == 0 ? 0 : 1u << (sC - 1)));
    c.shiftY = _mm_cvtsi32_si128(static_cast<int>(sY));
    c.shiftC = _mm_cvtsi32_si128(static_cast<int>(sC));
}

template <bool Uyvy>
void convert_s422_sse2(const IMAGE* d, const IMAGE* s)
{
    const uint32_t w = d->format.dimension.width, h = d->format.dimension.height;
    s16_cursor c{};
    set_depths(c, s->format.bitDepthMinus8, s->format.bitDepthChromaMinus8);
    for (uint32_t r = 0; r < h; ++r) {
        // The pointers are set afresh for each row, while the rounding constants and shifts stay
        // valid for the whole image.
        c.d = plane_row(d, 0, r);
        c.y = plane_row(s, 0, r);
        c.u = plane_row(s, 1, r);
        c.v = plane_row(s, 2, r);
        qv_from_420_rows::walk_row<s422_sse2<Uyvy>, false>(c, w);
    }
    // Streaming stores are weakly ordered; the fence puts them ahead of any store that follows the
    // conversion.
    _mm_sfence();
}

} // namespace qv_to_8bit_rows
} // namespace
