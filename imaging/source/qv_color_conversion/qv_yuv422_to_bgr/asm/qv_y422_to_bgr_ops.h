// The planar 4:2:2 (Y422) source of the shared BGR row walk: luma as Y·256
// lanes, each chroma plane as C·256 for even pixels and (Ck + Ck+1)·128 for
// odd ones. SSE2 forms the odd lanes as the rounding average of two C·256
// words (exact: both low bytes are zero), SSSE3 as the block's pair sums
// (planar gathers, byte multiply-add, shift by 7). A main step reads 16 luma
// bytes and 9 samples of each chroma plane; the narrow steps read their
// pixels' luma and the samples up to the next pair's, the last pair its own
// sample only. The AVX2 main step reads 32 luma bytes and 17 samples of each
// chroma plane (16 when it ends its row), and forms the odd lanes as SSE2
// does.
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
    // Luma bytes 0-31 and chroma columns 0-16 of each plane: the unpacks
    // give pixels 0-7 | 16-23 (a) and 8-15 | 24-31 (b) per 128-bit half.
    // The step that ends its row (Last) reads columns 0-15 only, its last
    // pixel on column 15 alone.
    template <bool Last = false>
    [[gnu::always_inline]] void main32(const cursor& c, lanes16& a, lanes16& b) const
    {
        constexpr size_t kNext = Last ? 15 : 16;
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.y));
        a.y = _mm256_unpacklo_epi8(_mm256_setzero_si256(), l);
        b.y = _mm256_unpackhi_epi8(_mm256_setzero_si256(), l);
        const auto columns = [](const uint8_t* p) {
            return _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))), 8);
        };
        spread_columns256(columns(c.u), static_cast<uint16_t>(c.u[kNext] << 8), a.u, b.u);
        spread_columns256(columns(c.v), static_cast<uint16_t>(c.v[kNext] << 8), a.v, b.v);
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
