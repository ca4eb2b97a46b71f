// The planar 4:2:2 (Y422) source of the shared BGR row walk: luma as Y·256
// lanes, each chroma plane as C·256 for even pixels and (Ck + Ck+1)·128 for
// odd ones. SSE2 forms the odd lanes as the rounding average of two C·256
// words (exact: both low bytes are zero), SSSE3 as the block's pair sums
// (planar gathers, byte multiply-add, shift by 7). A main step reads 16 luma
// bytes and 9 samples of each chroma plane; the narrow steps read their
// pixels' luma and the samples up to the next pair's, the last pair its own
// sample only. The AVX2 main step reads 32 luma bytes and 17 samples of each
// chroma plane (16 when it ends its row), and forms both lanes as the
// byte multiply-add's pair sums, doubled.
#pragma once

#include "qv_color_conversion/asm/qv_bgr_row_walk.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_y422_to_bgr_rows {

using namespace qv_bgr_row_walk;

template <method M>
struct y422_source {
    const uint8_t* k;

    // The narrow steps each row's own unit kept out of line (bgr_row).
    template <size_t Bytes, bool AlignedStore>
    static constexpr bool kNarrowApart = AlignedStore ? M == method::avx2 : !(M == method::sse2 && Bytes == 3);

    struct cursor {
        const uint8_t* y;
        const uint8_t* u;
        const uint8_t* v;
    };
    static const uint8_t* plane_row(const IMAGE* s, int p, uint32_t r)
    {
        return static_cast<const uint8_t*>(s->pvPlane[p]) + static_cast<ptrdiff_t>(r) * s->planeStride[p];
    }
    static cursor start(const IMAGE* s, uint32_t r) { return {plane_row(s, 0, r), plane_row(s, 1, r), plane_row(s, 2, r)}; }
    static void advance(cursor& c, uint32_t pixels)
    {
        c.y += pixels;
        c.u += pixels / 2;
        c.v += pixels / 2;
    }
    void prefetch(const cursor& c) const
    {
        qv_yuv_to_bgr_ops::prefetch(c.y + 256);
        qv_yuv_to_bgr_ops::prefetch(c.u + 256);
        qv_yuv_to_bgr_ops::prefetch(c.v + 256);
    }

    static __m128i load64(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static __m128i high_bytes(__m128i x) { return _mm_unpacklo_epi8(_mm_setzero_si128(), x); }

    // Lanes of pixels 0-7 (lo) and 8-15 (hi) from samples c0..c8.
    void chroma16(const uint8_t* c, __m128i& lo, __m128i& hi) const
    {
        if constexpr (M == method::sse2) {
            const __m128i own = high_bytes(load64(c));
            const __m128i mean = _mm_avg_epu16(own, high_bytes(load64(c + 1)));
            lo = _mm_unpacklo_epi16(own, mean);
            hi = _mm_unpackhi_epi16(own, mean);
        } else {
#if defined(__SSSE3__)
            // c0..c7 in bytes 0-7, c7 and c8 in bytes 8 and 9.
            const __m128i g = _mm_insert_epi16(load64(c), c[7] | (c[8] << 8), 4);
            lo = pair_lanes(k, g, kPlanarPairGather);
            hi = pair_lanes(k, g, kPlanarPairGatherHigh);
#endif
        }
    }

    void main16(const cursor& c, lanes8& lo, lanes8& hi) const
    {
        if constexpr (M == method::sse2) {
            lo.y = high_bytes(load64(c.y));
            hi.y = high_bytes(load64(c.y + 8));
        } else {
            const __m128i l = load<false>(c.y);
            lo.y = high_bytes(l);
            hi.y = _mm_unpackhi_epi8(_mm_setzero_si128(), l);
        }
        chroma16(c.u, lo.u, hi.u);
        chroma16(c.v, lo.v, hi.v);
    }

#if defined(__AVX2__)
    // Byte i of the AVX2 step's chroma gathers: the byte pair of each pixel
    // of the half's eight (pixels First.. in the low half, First + 16.. in
    // the high one), its own column twice for an even pixel, its own and
    // the next for an odd one. The low half holds columns 0-15, the high
    // one columns 1-16, or 0-15 again in the step that ends its row (Last),
    // whose last pixel keeps column 15 alone.
    static constexpr uint8_t column_pair_byte(unsigned i, unsigned first, bool last)
    {
        const unsigned half = i % 32 / 16, k = i % 16, pixel = first + 16 * half + k / 2;
        unsigned column = pixel / 2 + (k % 2 == 1 && pixel % 2 == 1 ? 1 : 0);
        if (last && column > 15)
            column = 15;
        return static_cast<uint8_t>(column - (half == 1 && !last ? 1 : 0));
    }
    template <unsigned First, bool Last>
    static constexpr byte_table kColumnPairs = make_byte_table([](unsigned i) {
        return column_pair_byte(i, First, Last);
    });

    // One plane's lanes of pixels 0-7 | 16-23 (a) and 8-15 | 24-31 (b):
    // the byte multiply-add sums each pair as (Ca + Cb)·64, doubled into
    // the lanes' scale. Two gathers and two multiply-adds where spreading
    // the columns took a widening, a lane move, an alignment, a mean and
    // two unpacks, most of them on the shuffle pipes.
    template <bool Last>
    [[gnu::always_inline]] static void chroma32(const uint8_t* p, __m256i& a, __m256i& b)
    {
        const __m256i z = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + (Last ? 0 : 1)),
                                              reinterpret_cast<const __m128i*>(p));
        const __m256i halves = _mm256_set1_epi8(64);
        const auto table = [](const byte_table& t) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.b)); };
        const __m256i sa = _mm256_maddubs_epi16(_mm256_shuffle_epi8(z, table(kColumnPairs<0, Last>)), halves);
        const __m256i sb = _mm256_maddubs_epi16(_mm256_shuffle_epi8(z, table(kColumnPairs<8, Last>)), halves);
        a = _mm256_add_epi16(sa, sa);
        b = _mm256_add_epi16(sb, sb);
    }

    // Luma bytes 0-31 and chroma columns 0-16 of each plane: the unpacks
    // give pixels 0-7 | 16-23 (a) and 8-15 | 24-31 (b) per 128-bit half.
    // The step that ends its row (Last) reads columns 0-15 only, its last
    // pixel on column 15 alone.
    template <bool Last = false>
    [[gnu::always_inline]] void main32(const cursor& c, lanes16& a, lanes16& b) const
    {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.y));
        a.y = _mm256_unpacklo_epi8(_mm256_setzero_si256(), l);
        b.y = _mm256_unpackhi_epi8(_mm256_setzero_si256(), l);
        chroma32<Last>(c.u, a.u, b.u);
        chroma32<Last>(c.v, a.v, b.v);
    }
#endif

    // Columns 0 .. m/2 of one plane (only column 0, twice, for the last pair).
    static __m128i narrow_chroma(const uint8_t* c, uint32_t m, bool last)
    {
        uint8_t b[8] = {};
        __builtin_memcpy(b, c, last ? 1 : m / 2 + 1);
        if (last)
            b[1] = b[0];
        const __m128i own = high_bytes(load64(b));
        return _mm_unpacklo_epi16(own, _mm_avg_epu16(own, _mm_srli_si128(own, 2)));
    }

    void narrow(const cursor& c, uint32_t m, bool last, lanes8& out) const
    {
        uint8_t luma[8] = {};
        __builtin_memcpy(luma, c.y, m);
        out.y = high_bytes(load64(luma));
        out.u = narrow_chroma(c.u, m, last);
        out.v = narrow_chroma(c.v, m, last);
    }
};

} // namespace qv_y422_to_bgr_rows
} // namespace
