// The P210, P010, S420 and QV10 sources of the shared BGR row walk. All
// bring their samples to 16-bit lanes without ever narrowing them to eight
// bits: P210 words enter as they are (a 10-bit value v as v·64, low bits
// included), QV10 fields move to the top ten bits of their lanes. An odd
// pixel's chroma is the rounding mean of its pair's and the next pair's
// lanes: for P210 the reference's (a + b + 1) >> 1 of the words, for QV10
// the exact mean (both lanes are multiples of 64).
//
// Narrow steps copy exactly the bytes they may read into a zeroed scratch
// and run the wide lane code on it, so no step reads past its row: a P210
// step its pixels' luma words and chroma pairs, a QV10 step its groups and
// the four chroma bytes of the next one, the last pair exactly its group.
// P010 rows read as P210 rows whose chroma row is shared by two luma rows;
// the rows between two chroma rows have a source of their own, whose
// narrow steps read the same bytes from both chroma rows.
#pragma once

#include "qv_color_conversion/asm/qv_bgr_row_walk.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_deep_to_bgr_rows {

using namespace qv_bgr_row_walk;

inline const uint8_t* plane_row(const IMAGE* s, int p, uint32_t r)
{
    return static_cast<const uint8_t*>(s->pvPlane[p]) + static_cast<ptrdiff_t>(r) * s->planeStride[p];
}

#if defined(__AVX2__)
inline __m256i load256(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The eight U, V word pairs after the eight at p: read from p + 4, or for
// the step that ends its row (Last) pairs 1-7 of p and pair 7 again.
template <bool Last>
[[gnu::always_inline]] inline __m256i pairs_after(const uint8_t* p)
{
    if constexpr (Last)
        return _mm256_permutevar8x32_epi32(load256(p), _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7));
    else
        return load256(p + 4);
}

// U and V lanes of 16 pixels from U, V word pairs: the even pixels' words
// (own) and the odd pixels' (odd), pixel 2j from pair j of each; ownV, when
// given, holds own's V words at the even places already (read one word on).
[[gnu::always_inline]] inline void pair_lanes256(__m256i own, __m256i ownV, __m256i odd, __m256i& u, __m256i& v)
{
    u = _mm256_blend_epi16(own, _mm256_slli_epi32(odd, 16), 0xAA);
    v = _mm256_blend_epi16(odd, ownV, 0x55);
}
[[gnu::always_inline]] inline void pair_lanes256(__m256i own, __m256i odd, __m256i& u, __m256i& v)
{
    pair_lanes256(own, _mm256_srli_epi32(own, 16), odd, u, v);
}
#endif

// P210: plane 0 luma words, plane 1 U, V word pairs (one per two pixels).
struct p210_source {
    const uint8_t* k;

#if !defined(__AVX2__)
    // The narrow steps of the SSSE3 rows that their own units kept out of
    // line (bgr_row): in a unit beside the other source's rows, GCC would
    // inline them.
    template <size_t Bytes, bool AlignedStore>
    static constexpr bool kNarrowApart = !AlignedStore;
#endif

    struct cursor {
        const uint8_t* y;
        const uint8_t* c;
    };
    static cursor start(const IMAGE* s, uint32_t r) { return {plane_row(s, 0, r), plane_row(s, 1, r)}; }
    static void advance(cursor& c, uint32_t pixels)
    {
        c.y += 2 * size_t{pixels};
        c.c += 2 * size_t{pixels};
    }
    void prefetch(const cursor& c) const
    {
        qv_yuv_to_bgr_ops::prefetch(c.y + 512);
        qv_yuv_to_bgr_ops::prefetch(c.c + 512);
    }

    // U0..U7 and V0..V7 from pairs 0-3 (a) and 4-7 (b): each word moved to
    // its dword's sign-extended form packs back unchanged.
    static void split(__m128i a, __m128i b, __m128i& u, __m128i& v)
    {
        u = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
        v = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
    }

    void main16(const cursor& c, lanes8& lo, lanes8& hi) const
    {
        lo.y = load<false>(c.y);
        hi.y = load<false>(c.y + 16);
        __m128i u, v;
        split(load<false>(c.c), load<false>(c.c + 16), u, v);
        const uint32_t next = read32(c.c + 32);
        spread_columns(u, static_cast<uint16_t>(next), lo.u, hi.u);
        spread_columns(v, static_cast<uint16_t>(next >> 16), lo.v, hi.v);
    }

    void narrow(const cursor& c, uint32_t m, bool last, lanes8& out) const
    {
        alignas(16) uint8_t luma[16] = {}, chroma[16] = {};
        __builtin_memcpy(luma, c.y, 2 * size_t{m});
        if (last) {
            __builtin_memcpy(chroma, c.c, 4);
            __builtin_memcpy(chroma + 4, c.c, 4);
        } else {
            __builtin_memcpy(chroma, c.c, 4 * size_t{m / 2 + 1});
        }
        out.y = load<true>(luma);
        __m128i u, v;
        split(load<true>(chroma), _mm_setzero_si128(), u, v);
        out.u = spread_narrow(u);
        out.v = spread_narrow(v);
    }

#if defined(__AVX2__)
    // Pixels 0-15 in a, 16-31 in b (kNaturalLanes). The odd pixels' means
    // come from the words one pair on and the V words from one word on,
    // loaded as they lie; for the step that ends its row (Last) the pairs
    // after the second half are its own pairs 9-15 and 15 again and its V
    // words are shifted down, so that nothing past the row is read and the
    // last pair's odd pixel keeps its own chroma.
    static constexpr bool kNaturalLanes = true;

    template <bool Last = false>
    [[gnu::always_inline]] void main32(const cursor& c, lanes16& a, lanes16& b) const
    {
        a.y = load256(c.y);
        b.y = load256(c.y + 32);
        const __m256i p = load256(c.c), q = load256(c.c + 32);
        pair_lanes256(p, load256(c.c + 2), _mm256_avg_epu16(p, load256(c.c + 4)), a.u, a.v);
        const __m256i qV = Last ? _mm256_srli_epi32(q, 16) : load256(c.c + 34);
        pair_lanes256(q, qV, _mm256_avg_epu16(q, pairs_after<Last>(c.c + 32)), b.u, b.v);
    }
#endif
};

// P010's rows that lie between chroma rows a and b (k and k + 1): an even
// pixel's chroma word is the vertical mean m = (a + b + 1) >> 1, an odd
// pixel's the mean of four, (a + b + a' + b' + 2) >> 2 with a', b' the next
// pair's. The rounding average of m and m' is that mean, or one above it
// exactly when m + m' is odd and a + b or a' + b' was odd (a rounded-up half
// the four-word sum never had), so the lanes carry a ^ b beside m and that
// one comes off again. No lane is ever wider than 16 bits.
struct p010_between_source {
    const uint8_t* k;

    struct cursor {
        const uint8_t* y;
        const uint8_t* a;
        const uint8_t* b;
    };
    static void advance(cursor& c, uint32_t pixels)
    {
        c.y += 2 * size_t{pixels};
        c.a += 2 * size_t{pixels};
        c.b += 2 * size_t{pixels};
    }
    void prefetch(const cursor& c) const
    {
        qv_yuv_to_bgr_ops::prefetch(c.y + 512);
        qv_yuv_to_bgr_ops::prefetch(c.a + 512);
        qv_yuv_to_bgr_ops::prefetch(c.b + 512);
    }

    // The four-word mean from the vertical means m, after and their parities.
    static __m128i four(__m128i m, __m128i after, __m128i x, __m128i xAfter)
    {
        const __m128i odd =
            _mm_and_si128(_mm_and_si128(_mm_xor_si128(m, after), _mm_or_si128(x, xAfter)), _mm_set1_epi16(1));
        return _mm_sub_epi16(_mm_avg_epu16(m, after), odd);
    }

    static __m128i spread_narrow(__m128i m, __m128i x)
    {
        return _mm_unpacklo_epi16(m, four(m, _mm_srli_si128(m, 2), x, _mm_srli_si128(x, 2)));
    }

    // Vertical means and parities of chroma words 0-15 of rows a and b
    // (bytes 0-31), split into U and V columns.
    static void columns16(const uint8_t* a, const uint8_t* b, __m128i& mu, __m128i& mv, __m128i& xu, __m128i& xv)
    {
        const __m128i a0 = load<false>(a), a1 = load<false>(a + 16), b0 = load<false>(b), b1 = load<false>(b + 16);
        p210_source::split(_mm_avg_epu16(a0, b0), _mm_avg_epu16(a1, b1), mu, mv);
        p210_source::split(_mm_xor_si128(a0, b0), _mm_xor_si128(a1, b1), xu, xv);
    }

    // Columns c0..c7 of m and x and the column after them: lanes of pixels
    // 0-7 (lo) and 8-15 (hi).
    static void spread16(__m128i m, __m128i x, uint16_t mNext, uint16_t xNext, __m128i& lo, __m128i& hi)
    {
        const __m128i mean = four(m, _mm_insert_epi16(_mm_srli_si128(m, 2), mNext, 7), x,
                                  _mm_insert_epi16(_mm_srli_si128(x, 2), xNext, 7));
        lo = _mm_unpacklo_epi16(m, mean);
        hi = _mm_unpackhi_epi16(m, mean);
    }

    void main16(const cursor& c, lanes8& lo, lanes8& hi) const
    {
        lo.y = load<false>(c.y);
        hi.y = load<false>(c.y + 16);
        __m128i mu, mv, xu, xv;
        columns16(c.a, c.b, mu, mv, xu, xv);
        const uint32_t na = read32(c.a + 32), nb = read32(c.b + 32);
        const uint32_t ua = na & 0xFFFF, ub = nb & 0xFFFF, va = na >> 16, vb = nb >> 16;
        spread16(mu, xu, static_cast<uint16_t>((ua + ub + 1) >> 1), static_cast<uint16_t>(ua ^ ub), lo.u, hi.u);
        spread16(mv, xv, static_cast<uint16_t>((va + vb + 1) >> 1), static_cast<uint16_t>(va ^ vb), lo.v, hi.v);
    }

    void narrow(const cursor& c, uint32_t m, bool last, lanes8& out) const
    {
        alignas(16) uint8_t luma[16] = {}, a[16] = {}, b[16] = {};
        __builtin_memcpy(luma, c.y, 2 * size_t{m});
        if (last) {
            // The last pair's odd pixel keeps the pair's own mean.
            __builtin_memcpy(a, c.a, 4);
            __builtin_memcpy(a + 4, c.a, 4);
            __builtin_memcpy(b, c.b, 4);
            __builtin_memcpy(b + 4, c.b, 4);
        } else {
            __builtin_memcpy(a, c.a, 4 * size_t{m / 2 + 1});
            __builtin_memcpy(b, c.b, 4 * size_t{m / 2 + 1});
        }
        out.y = load<true>(luma);
        const __m128i va = load<true>(a), vb = load<true>(b);
        __m128i mu, mv, xu, xv;
        p210_source::split(_mm_avg_epu16(va, vb), _mm_setzero_si128(), mu, mv);
        p210_source::split(_mm_xor_si128(va, vb), _mm_setzero_si128(), xu, xv);
        out.u = spread_narrow(mu, xu);
        out.v = spread_narrow(mv, xv);
    }

#if defined(__AVX2__)
    [[gnu::always_inline]] static __m256i four256(__m256i m, __m256i after, __m256i x, __m256i xAfter)
    {
        const __m256i odd = _mm256_and_si256(_mm256_and_si256(_mm256_xor_si256(m, after), _mm256_or_si256(x, xAfter)),
                                             _mm256_set1_epi16(1));
        return _mm256_sub_epi16(_mm256_avg_epu16(m, after), odd);
    }

    // Columns c0..c7 | c8..c15 moved on by one, c16 last.
    static __m256i following(__m256i columns, uint16_t next)
    {
        const __m256i after = _mm256_permute2x128_si256(columns, _mm256_castsi128_si256(_mm_cvtsi32_si128(next)), 0x21);
        return _mm256_alignr_epi8(after, columns, 2);
    }

    static void spread256(__m256i m, __m256i x, uint16_t mNext, uint16_t xNext, __m256i& lo, __m256i& hi)
    {
        const __m256i mean = four256(m, following(m, mNext), x, following(x, xNext));
        lo = _mm256_unpacklo_epi16(m, mean);
        hi = _mm256_unpackhi_epi16(m, mean);
    }

    // The lanes of 16 pixels from the pairs at a and b and the pairs one
    // on (a4, b4): even pixels the vertical means, odd ones the four-word
    // means, taken on the interleaved words before they part into U and V.
    [[gnu::always_inline]] static void half256(__m256i a, __m256i b, __m256i a4, __m256i b4, __m256i& u, __m256i& v)
    {
        const __m256i m = _mm256_avg_epu16(a, b), m4 = _mm256_avg_epu16(a4, b4);
        pair_lanes256(m, four256(m, m4, _mm256_xor_si256(a, b), _mm256_xor_si256(a4, b4)), u, v);
    }

    // Pixels 0-15 in a, 16-31 in b, the pairs after the step as P210's.
    static constexpr bool kNaturalLanes = true;

    template <bool Last = false>
    [[gnu::always_inline]] void main32(const cursor& c, lanes16& a, lanes16& b) const
    {
        a.y = load256(c.y);
        b.y = load256(c.y + 32);
        half256(load256(c.a), load256(c.b), load256(c.a + 4), load256(c.b + 4), a.u, a.v);
        half256(load256(c.a + 32), load256(c.b + 32), pairs_after<Last>(c.a + 32), pairs_after<Last>(c.b + 32), b.u,
                b.v);
    }
#endif
};

// P010 through the shared walk: source row r takes chroma row r / 2 as it
// is (as P210 takes its own row), or lies between rows r / 2 and r / 2 + 1
// when r is odd and not the last; destination row h - 1 - r as the other
// walks, then the store fence.
template <size_t Bytes, method M>
void convert_p010(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* k = M == method::avx2 ? qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format)
                                         : qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format);
    const bool stream = qv_conversion_streams(pDestination, pSource, qv_last_row_first_descends(pDestination));
    const bgr_row<p210_source, Bytes, M> own{k, p210_source{k}, stream};
    const bgr_row<p010_between_source, Bytes, M> between{k, p010_between_source{k}, stream};
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const ptrdiff_t dStride = pDestination->planeStride[0];
    uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    if (height != 0)
        d += static_cast<ptrdiff_t>(height - 1) * dStride;
    for (uint32_t i = 0; i < height; ++i, d -= dStride) {
        const uint8_t* y = plane_row(pSource, 0, i);
        const uint8_t* c = plane_row(pSource, 1, i / 2);
        if (i % 2 == 1 && i + 1 < height)
            between.row(d, {y, c, plane_row(pSource, 1, i / 2 + 1)}, width);
        else
            own.row(d, {y, c}, width);
    }
    if constexpr (M == method::avx2) {
#if defined(__AVX2__)
        _mm256_zeroupper();
#endif
    } else {
        _mm_empty();
    }
    _mm_sfence();
}

// S420: samples low in 16-bit words at the call's depths, U and V in planes
// of their own. Every word, and every mean of words, comes to 16-bit scale
// by a left shift that saturates at 65535 (as the reference brings them), so
// the means are taken of the stored words first, exactly as P010's, and
// the lanes shifted after. Rows between two chroma rows (Between) take the
// vertical and four-word means of p010_between_source.
#if defined(__AVX2__)
template <bool Between>
struct s420_source {
    const uint8_t* k;
    __m128i shiftY, shiftC;
    uint16_t limitY, limitC; // the largest words whose shift keeps within 16 bits

    struct cursor {
        const uint8_t* y;
        const uint8_t* u;
        const uint8_t* v;
        ptrdiff_t uNext, vNext; // to the chroma rows below (Between only)
    };
    static void advance(cursor& c, uint32_t pixels)
    {
        c.y += 2 * size_t{pixels};
        c.u += size_t{pixels};
        c.v += size_t{pixels};
    }
    void prefetch(const cursor& c) const
    {
        qv_yuv_to_bgr_ops::prefetch(c.y + 512);
        qv_yuv_to_bgr_ops::prefetch(c.u + 256);
        qv_yuv_to_bgr_ops::prefetch(c.v + 256);
        if constexpr (Between) {
            qv_yuv_to_bgr_ops::prefetch(c.u + c.uNext + 256);
            qv_yuv_to_bgr_ops::prefetch(c.v + c.vNext + 256);
        }
    }

    static __m128i scale(__m128i x, __m128i shift, uint16_t limit)
    {
        const __m128i within = _mm_cmpeq_epi16(_mm_min_epu16(x, _mm_set1_epi16(static_cast<short>(limit))), x);
        return _mm_or_si128(_mm_sll_epi16(x, shift), _mm_xor_si128(within, _mm_set1_epi16(-1)));
    }
    static __m256i scale(__m256i x, __m128i shift, uint16_t limit)
    {
        const __m256i within = _mm256_cmpeq_epi16(_mm256_min_epu16(x, _mm256_set1_epi16(static_cast<short>(limit))), x);
        return _mm256_or_si256(_mm256_sll_epi16(x, shift), _mm256_xor_si256(within, _mm256_set1_epi16(-1)));
    }

    static uint16_t word(const uint8_t* p, size_t i)
    {
        uint16_t w;
        __builtin_memcpy(&w, p + 2 * i, 2);
        return w;
    }

    // Chroma lanes of one plane for the 32-pixel step: columns 0-15 and the
    // one after them (for Last the step's own column 15 again).
    template <bool Last>
    void chroma32(const uint8_t* p, ptrdiff_t next, __m256i& a, __m256i& b) const
    {
        const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const uint16_t after = word(p, Last ? 15 : 16);
        if constexpr (Between) {
            const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + next));
            const uint16_t afterBelow = word(p + next, Last ? 15 : 16);
            p010_between_source::spread256(_mm256_avg_epu16(own, below), _mm256_xor_si256(own, below),
                                           static_cast<uint16_t>((after + afterBelow + 1) >> 1),
                                           static_cast<uint16_t>(after ^ afterBelow), a, b);
        } else {
            spread_columns256(own, after, a, b);
        }
        a = scale(a, shiftC, limitC);
        b = scale(b, shiftC, limitC);
    }

    // The 16-pixel step of the 3-byte rows: columns 0-7 and the one after.
    void chroma16(const uint8_t* p, ptrdiff_t next, __m128i& lo, __m128i& hi) const
    {
        const __m128i own = load<false>(p);
        const uint16_t after = word(p, 8);
        if constexpr (Between) {
            const __m128i below = load<false>(p + next);
            const uint16_t afterBelow = word(p + next, 8);
            p010_between_source::spread16(_mm_avg_epu16(own, below), _mm_xor_si128(own, below),
                                          static_cast<uint16_t>((after + afterBelow + 1) >> 1),
                                          static_cast<uint16_t>(after ^ afterBelow), lo, hi);
        } else {
            spread_columns(own, after, lo, hi);
        }
        lo = scale(lo, shiftC, limitC);
        hi = scale(hi, shiftC, limitC);
    }

    void main16(const cursor& c, lanes8& lo, lanes8& hi) const
    {
        lo.y = scale(load<false>(c.y), shiftY, limitY);
        hi.y = scale(load<false>(c.y + 16), shiftY, limitY);
        chroma16(c.u, c.uNext, lo.u, hi.u);
        chroma16(c.v, c.vNext, lo.v, hi.v);
    }

    template <bool Last = false>
    [[gnu::always_inline]] void main32(const cursor& c, lanes16& a, lanes16& b) const
    {
        a.y = scale(pair128(c.y, c.y + 32), shiftY, limitY);
        b.y = scale(pair128(c.y + 16, c.y + 48), shiftY, limitY);
        chroma32<Last>(c.u, c.uNext, a.u, b.u);
        chroma32<Last>(c.v, c.vNext, a.v, b.v);
    }

    // Columns 0 .. m/2 of one plane (column 0 twice for the last pair).
    __m128i narrow_chroma(const uint8_t* p, ptrdiff_t next, uint32_t m, bool last) const
    {
        alignas(16) uint8_t own[16] = {}, below[16] = {};
        const size_t bytes = last ? 2 : 2 * size_t{m / 2 + 1};
        __builtin_memcpy(own, p, bytes);
        if (last)
            __builtin_memcpy(own + 2, p, 2);
        if constexpr (Between) {
            __builtin_memcpy(below, p + next, bytes);
            if (last)
                __builtin_memcpy(below + 2, p + next, 2);
        }
        const __m128i o = load<true>(own);
        __m128i lanes;
        if constexpr (Between) {
            const __m128i bl = load<true>(below);
            lanes = p010_between_source::spread_narrow(_mm_avg_epu16(o, bl), _mm_xor_si128(o, bl));
        } else {
            lanes = _mm_unpacklo_epi16(o, _mm_avg_epu16(o, _mm_srli_si128(o, 2)));
        }
        return scale(lanes, shiftC, limitC);
    }

    void narrow(const cursor& c, uint32_t m, bool last, lanes8& out) const
    {
        alignas(16) uint8_t luma[16] = {};
        __builtin_memcpy(luma, c.y, 2 * size_t{m});
        out.y = scale(load<true>(luma), shiftY, limitY);
        out.u = narrow_chroma(c.u, c.uNext, m, last);
        out.v = narrow_chroma(c.v, c.vNext, m, last);
    }
};

// S420 through the shared walk, rows as P010's; depth fields past 16 bits
// read as 16 bits. Built only for AVX2 units (the 3-byte rows take the
// 16-pixel steps there).
template <size_t Bytes, method M>
void convert_s420(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* k = M == method::avx2 ? qv_get_yuv_to_bgr_constants_avx2_asm(&pSource->format)
                                         : qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format);
    const bool stream = qv_conversion_streams(pDestination, pSource, qv_last_row_first_descends(pDestination));
    auto depth = [](uint8_t minus8) { return minus8 > 8 ? 8u : uint32_t{minus8}; };
    const uint32_t sY = 8 - depth(pSource->format.bitDepthMinus8), sC = 8 - depth(pSource->format.bitDepthChromaMinus8);
    const __m128i shiftY = _mm_cvtsi32_si128(static_cast<int>(sY)), shiftC = _mm_cvtsi32_si128(static_cast<int>(sC));
    const uint16_t limitY = static_cast<uint16_t>(65535u >> sY), limitC = static_cast<uint16_t>(65535u >> sC);
    const bgr_row<s420_source<false>, Bytes, M> own{k, {k, shiftY, shiftC, limitY, limitC}, stream};
    const bgr_row<s420_source<true>, Bytes, M> between{k, {k, shiftY, shiftC, limitY, limitC}, stream};
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const ptrdiff_t dStride = pDestination->planeStride[0];
    uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    if (height != 0)
        d += static_cast<ptrdiff_t>(height - 1) * dStride;
    for (uint32_t i = 0; i < height; ++i, d -= dStride) {
        const typename s420_source<false>::cursor c{plane_row(pSource, 0, i), plane_row(pSource, 1, i / 2),
                                                    plane_row(pSource, 2, i / 2), pSource->planeStride[1],
                                                    pSource->planeStride[2]};
        if (i % 2 == 1 && i + 1 < height)
            between.row(d, {c.y, c.u, c.v, c.uNext, c.vNext}, width);
        else
            own.row(d, c, width);
    }
    _mm256_zeroupper();
    _mm_sfence();
}
#endif

// QV10: one plane of 5-byte groups, U, Y0, V, Y1 ten bits each from the
// least significant bit.
struct qv10_source {
    const uint8_t* k;

#if !defined(__AVX2__)
    // The narrow steps of the SSSE3 rows that their own units kept out of
    // line (bgr_row): in a unit beside the other source's rows, GCC would
    // inline them.
    template <size_t Bytes, bool AlignedStore>
    static constexpr bool kNarrowApart = !AlignedStore;
#endif

    struct cursor {
        const uint8_t* s;
    };
    static cursor start(const IMAGE* s, uint32_t r) { return {plane_row(s, 0, r)}; }
    static void advance(cursor& c, uint32_t pixels) { c.s += 5 * size_t{pixels / 2}; }
    void prefetch(const cursor& c) const { qv_yuv_to_bgr_ops::prefetch(c.s + 256); }

    // Four groups read as bytes 0-15 (a) and 4-19 (b): the byte pairs that
    // hold Y0 and Y1 of each group in y, U0..U3 and V0..V3 in c, then each
    // field moved to the top of its lane: Y0 sits 2 bits into its pair, Y1
    // 6, U 0 and V 4.
    static __m128i luma_a() { return _mm_setr_epi8(1, 2, 3, 4, 6, 7, 8, 9, -1, -1, -1, -1, -1, -1, -1, -1); }
    static __m128i luma_b() { return _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 7, 8, 9, 10, 12, 13, 14, 15); }
    static __m128i chroma_a() { return _mm_setr_epi8(0, 1, 5, 6, 10, 11, -1, -1, 2, 3, 7, 8, 12, 13, -1, -1); }
    static __m128i chroma_b() { return _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 11, 12, -1, -1, -1, -1, -1, -1, 13, 14); }
    static __m128i luma_shift() { return _mm_setr_epi16(16, 1, 16, 1, 16, 1, 16, 1); }
    static __m128i chroma_shift() { return _mm_setr_epi16(64, 64, 64, 64, 4, 4, 4, 4); }
    static __m128i chroma_mask() { return _mm_setr_epi16(-1, -1, -1, -1, -64, -64, -64, -64); }
    static __m128i top_ten() { return _mm_set1_epi16(-64); }

#if defined(__SSSE3__)
    static void four(__m128i a, __m128i b, __m128i& y, __m128i& c)
    {
        const __m128i yw = _mm_or_si128(_mm_shuffle_epi8(a, luma_a()), _mm_shuffle_epi8(b, luma_b()));
        y = _mm_and_si128(_mm_mullo_epi16(yw, luma_shift()), top_ten());
        const __m128i cw = _mm_or_si128(_mm_shuffle_epi8(a, chroma_a()), _mm_shuffle_epi8(b, chroma_b()));
        c = _mm_and_si128(_mm_mullo_epi16(cw, chroma_shift()), chroma_mask());
    }
#endif

    // U and V lanes of the group at p (its first four bytes).
    static uint16_t u_of(uint32_t g) { return static_cast<uint16_t>(g << 6); }
    static uint16_t v_of(uint32_t g) { return static_cast<uint16_t>((g >> 16) << 2) & 0xFFC0; }

#if defined(__SSSE3__)
    void main16(const cursor& c, lanes8& lo, lanes8& hi) const
    {
        __m128i c0, c1;
        four(load<false>(c.s), load<false>(c.s + 4), lo.y, c0);
        four(load<false>(c.s + 20), load<false>(c.s + 24), hi.y, c1);
        const uint32_t next = read32(c.s + 40);
        spread_columns(_mm_unpacklo_epi64(c0, c1), u_of(next), lo.u, hi.u);
        spread_columns(_mm_unpackhi_epi64(c0, c1), v_of(next), lo.v, hi.v);
    }

    void narrow(const cursor& c, uint32_t m, bool last, lanes8& out) const
    {
        alignas(16) uint8_t g[32] = {};
        const size_t own = 5 * size_t{m / 2};
        __builtin_memcpy(g, c.s, own);
        // The next group's chroma, or for the last pair its own again.
        __builtin_memcpy(g + own, last ? c.s : c.s + own, 4);
        __m128i cw;
        four(load<true>(g), load<false>(g + 4), out.y, cw);
        out.u = spread_narrow(cw);
        out.v = spread_narrow(_mm_srli_si128(cw, 8));
    }
#endif

#if defined(__AVX2__)
    static __m256i twice(__m128i x) { return _mm256_broadcastsi128_si256(x); }

    // Four groups in each half: bytes 0-15 and 4-19 of each half's groups.
    static void four256(__m256i a, __m256i b, __m256i& y, __m256i& c)
    {
        const __m256i yw = _mm256_or_si256(_mm256_shuffle_epi8(a, twice(luma_a())), _mm256_shuffle_epi8(b, twice(luma_b())));
        y = _mm256_and_si256(_mm256_mullo_epi16(yw, twice(luma_shift())), twice(top_ten()));
        const __m256i cw =
            _mm256_or_si256(_mm256_shuffle_epi8(a, twice(chroma_a())), _mm256_shuffle_epi8(b, twice(chroma_b())));
        c = _mm256_and_si256(_mm256_mullo_epi16(cw, twice(chroma_shift())), twice(chroma_mask()));
    }

    // Sixteen consecutive pixels per half: bytes 0-39 in the low halves,
    // 40-79 in the high ones; the next group's chroma at 80, or for the step
    // that ends its row (Last) its own last group's at 75.
    template <bool Last = false>
    [[gnu::always_inline]] void main32(const cursor& c, lanes16& a, lanes16& b) const
    {
        __m256i ca, cb;
        four256(pair128(c.s, c.s + 40), pair128(c.s + 4, c.s + 44), a.y, ca);
        four256(pair128(c.s + 20, c.s + 60), pair128(c.s + 24, c.s + 64), b.y, cb);
        const uint32_t next = read32(c.s + (Last ? 75 : 80));
        spread_columns256(_mm256_unpacklo_epi64(ca, cb), u_of(next), a.u, b.u);
        spread_columns256(_mm256_unpackhi_epi64(ca, cb), v_of(next), a.v, b.v);
    }
#endif
};

} // namespace qv_deep_to_bgr_rows
} // namespace
