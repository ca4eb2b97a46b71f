// The operations the QV10 to P21X and P01X rows give the streaming row
// loop: the 8-bit rows' lane plans, with the products masked to 0xFFC0
// instead of shifted, which leaves each sample high-aligned. Unnamed
// namespace: each instruction-set unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_qv10_to_8bit/asm/qv_qv10_to_8bit_ops.h"

namespace {
namespace qv_qv10_unpack_rows {

using namespace qv_qv10_to_8bit_rows;

// 8 pixels' luma, or their four chroma pairs, as eight high-aligned words.
inline __m128i words8(const four_groups& g, const lane_plan& low, const lane_plan& high)
{
    const __m128i lanes = _mm_or_si128(_mm_shuffle_epi8(g.a, shuffle_of(low)), _mm_shuffle_epi8(g.b, shuffle_of(high)));
    return _mm_and_si128(_mm_mullo_epi16(lanes, multiply_of(low)), _mm_set1_epi16(static_cast<short>(0xFFC0)));
}
inline __m128i luma8(const unsigned char* s)
{
    return words8(load_groups(s), kLumaLow, kLumaHigh);
}
inline __m128i chroma8(const unsigned char* s)
{
    return words8(load_groups(s), kChromaLow, kChromaHigh);
}

inline void put_word(unsigned char* d, uint32_t v)
{
    d[0] = static_cast<unsigned char>(v);
    d[1] = static_cast<unsigned char>(v >> 8);
}

// One group, scalar: Y0 Y1 into luma, U V into chroma.
struct group10 {
    uint32_t u, y0, v, y1;
};
inline group10 scalar_group10(const unsigned char* b)
{
    return {b[0] | (b[1] & 3u) << 8, (b[1] >> 2) | (b[2] & 15u) << 6, (b[2] >> 4) | (b[3] & 63u) << 4,
            (b[3] >> 6) | uint32_t{b[4]} << 2};
}

// Source rows (two for 4:2:0), luma rows, one chroma row; every plane of
// the destination 2 bytes a pixel.
struct unpack_cursor {
    const unsigned char *s0, *s1;
    unsigned char *d0, *d1, *c;
    ptrdiff_t sourceStep, lumaStep, chromaStride;

    unsigned char* dst() const { return d0; }
    void advance(uint32_t pixels)
    {
        s0 += size_t{pixels} / 2 * 5;
        s1 += size_t{pixels} / 2 * 5;
        d0 += 2 * size_t{pixels};
        d1 += 2 * size_t{pixels};
        c += 2 * size_t{pixels};
    }
    void next_row()
    {
        s0 += sourceStep;
        s1 += sourceStep;
        d0 += lumaStep;
        d1 += lumaStep;
        c += chromaStride;
    }
};

// Rows is 1 (P21X: one source row into one luma and one chroma row) or 2
// (P01X: two rows, their chroma averaged and masked with Mask).
template <int Rows, uint16_t Mask>
struct unpack_ops {
    using Cursor = unpack_cursor;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uint32_t kPrologueMinimum = 8;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c) { return on<4>(c.d0) && c.lumaStep % 16 == 0; }
    static bool streams(const Cursor& c) { return on<16>(c.d0) && on<16>(c.c) && (Rows == 1 || on<16>(c.d1)); }
    static bool aligned_loads(const Cursor&) { return false; }
    static void prefetch(const Cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.s0 + 256), _MM_HINT_NTA);
        if constexpr (Rows == 2)
            _mm_prefetch(reinterpret_cast<const char*>(c.s1 + 256), _MM_HINT_NTA);
    }

    static __m128i chroma(const unsigned char* s0, const unsigned char* s1)
    {
        if constexpr (Rows == 1)
            return chroma8(s0);
        // Both words are multiples of 64, so the rounding average is the
        // exact half of their sum.
        return _mm_and_si128(_mm_avg_epu16(chroma8(s0), chroma8(s1)), _mm_set1_epi16(static_cast<short>(Mask)));
    }

    template <bool Stream>
    static void eight(const Cursor& c, size_t pixel)
    {
        const size_t in = pixel / 2 * 5, out = 2 * pixel;
        qv_vectors::v128::store<Stream>(c.d0 + out, luma8(c.s0 + in));
        if constexpr (Rows == 2)
            qv_vectors::v128::store<Stream>(c.d1 + out, luma8(c.s1 + in));
        qv_vectors::v128::store<Stream>(c.c + out, chroma(c.s0 + in, c.s1 + in));
    }

    template <bool, bool Stream>
    static void main(Cursor& c)
    {
        eight<Stream>(c, 0);
        eight<Stream>(c, 8);
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            eight<false>(c, 0);
        } else {
            static_assert(Pixels == 2);
            const group10 a = scalar_group10(c.s0);
            put_word(c.d0, a.y0 << 6), put_word(c.d0 + 2, a.y1 << 6);
            if constexpr (Rows == 1) {
                put_word(c.c, a.u << 6), put_word(c.c + 2, a.v << 6);
            } else {
                const group10 b = scalar_group10(c.s1);
                put_word(c.d1, b.y0 << 6), put_word(c.d1 + 2, b.y1 << 6);
                put_word(c.c, ((a.u + b.u) << 5) & Mask), put_word(c.c + 2, ((a.v + b.v) << 5) & Mask);
            }
        }
    }

    static void finish() { _mm_sfence(); }
};

} // namespace qv_qv10_unpack_rows
} // namespace
