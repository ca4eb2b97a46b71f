// The DV12 to BGR and BGRX rows, written once for SSE2 and SSSE3. DV12
// sites V on luma row 2k and U on row 2k + 1 of chroma row k, so each luma
// row kind (first, upper and lower of a pair, last) takes one component as
// stored and the other as the mean of two chroma rows, fixed for the whole
// row. A row is W/16 - 1 general steps, which read the next step's first
// pair for pixel 15, and one final step that reads nothing past the row.
// The memory path (aligned loads and streaming stores, or neither) is
// chosen once per call. The templates sit in an unnamed namespace: each
// unit compiles its own copy.
#pragma once

#include "qv_color_conversion/asm/qv_yuv_to_bgr_ops.h"

#include <immintrin.h>

#include <cstring>

namespace {
namespace qv_dv12_to_bgr_rows {

using namespace qv_yuv_to_bgr_ops;

enum class method { sse2, ssse3 };
enum class kind { first, upper, lower, last };

template <size_t Bytes, method M>
struct dv12_row {
    const uint8_t* k;

    // U and V lanes (c·256, vertical means exact) of the pairs in x0 (the
    // chroma row of this kind's stored component) and x1 (the other row).
    template <kind K>
    void pairs(__m128i x0, __m128i x1, __m128i& u, __m128i& v) const
    {
        const __m128i mask = slot(k, kHighByteMask);
        u = _mm_slli_epi16(x0, 8);
        v = _mm_and_si128(x0, mask);
        if constexpr (K == kind::upper)
            v = _mm_avg_epu16(v, _mm_and_si128(x1, mask));
        if constexpr (K == kind::lower)
            u = _mm_avg_epu16(u, _mm_slli_epi16(x1, 8));
    }

    // Lanes of the pair after the step (lane 0), or of pair 7 again.
    static __m128i shift_in(__m128i c, __m128i next)
    {
        if constexpr (M == method::ssse3) {
#if defined(__SSSE3__)
            return _mm_alignr_epi8(next, c, 2);
#endif
        } else {
            return _mm_insert_epi16(_mm_srli_si128(c, 2), _mm_extract_epi16(next, 0), 7);
        }
    }

    static __m128i load_pair(const uint8_t* p)
    {
        uint16_t w;
        std::memcpy(&w, p, 2);
        return _mm_cvtsi32_si128(w);
    }

    // Sixteen pixels from luma y and chroma rows c0, c1 (16 bytes each,
    // and with General the pair after them).
    template <kind K, bool Aligned, bool General>
    void step(uint8_t* d, const uint8_t* y, const uint8_t* c0, const uint8_t* c1) const
    {
        constexpr bool kTwoRows = K == kind::upper || K == kind::lower;
        const __m128i x0 = load<Aligned>(c0), x1 = kTwoRows ? load<Aligned>(c1) : x0;
        __m128i u, v;
        pairs<K>(x0, x1, u, v);
        __m128i un, vn;
        if constexpr (General) {
            const __m128i n0 = load_pair(c0 + 16), n1 = kTwoRows ? load_pair(c1 + 16) : n0;
            pairs<K>(n0, n1, un, vn);
        } else {
            un = _mm_srli_si128(u, 14);
            vn = _mm_srli_si128(v, 14);
        }
        const __m128i um = _mm_avg_epu16(u, shift_in(u, un)), vm = _mm_avg_epu16(v, shift_in(v, vn));
        const __m128i z = _mm_setzero_si128();
        const __m128i y0 = _mm_unpacklo_epi8(z, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)));
        const __m128i y1 = _mm_unpacklo_epi8(z, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + 8)));
        const bgr16 px = bytes(evaluate(k, y0, _mm_unpacklo_epi16(u, um), _mm_unpacklo_epi16(v, vm)),
                               evaluate(k, y1, _mm_unpackhi_epi16(u, um), _mm_unpackhi_epi16(v, vm)));
        if constexpr (Bytes == 3) {
            __m128i out[3];
            if constexpr (M == method::sse2) {
                interleave_bgr_sse2(px, out);
            } else {
#if defined(__SSSE3__)
                interleave_bgr_ssse3(k, px, out);
#endif
            }
            for (int i = 0; i < 3; ++i)
                store<Aligned>(d + 16 * i, out[i]);
        } else {
            const bgra16 q = interleave_bgra(px, _mm_set1_epi8(-1));
            for (int i = 0; i < 4; ++i)
                store<Aligned>(d + 16 * i, q.p[i]);
        }
    }

    // One row of w pixels (a multiple of 16, at least 16).
    template <kind K, bool Aligned>
    void row(uint8_t* d, const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint32_t w) const
    {
        for (uint32_t i = 16; i < w; i += 16, d += 16 * Bytes, y += 16, c0 += 16, c1 += 16) {
            prefetch(y + 256);
            prefetch(c0 + 256);
            step<K, Aligned, true>(d, y, c0, c1);
        }
        step<K, Aligned, false>(d, y, c0, c1);
    }

    template <bool Aligned>
    void image(uint8_t* d, ptrdiff_t dStride, const uint8_t* y, ptrdiff_t yStride, const uint8_t* c,
               ptrdiff_t cStride, uint32_t w, uint32_t h) const
    {
        row<kind::first, Aligned>(d, y, c, c, w);
        for (uint32_t r = 1; r + 1 < h; r += 2) {
            d -= dStride;
            y += yStride;
            row<kind::upper, Aligned>(d, y, c, c + cStride, w);
            d -= dStride;
            y += yStride;
            row<kind::lower, Aligned>(d, y, c + cStride, c, w);
            c += cStride;
        }
        row<kind::last, Aligned>(d - dStride, y + yStride, c, c, w);
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource)
    {
        const dv12_row r{qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format)};
        const uint32_t w = pDestination->format.dimension.width;
        const uint32_t h = pDestination->format.dimension.height;
        // A row of no pixels writes nothing; a height of 0 has no rows.
        if (w != 0 && h != 0) {
            const ptrdiff_t dStride = pDestination->planeStride[0];
            const ptrdiff_t yStride = pSource->planeStride[0], cStride = pSource->planeStride[1];
            uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]) + static_cast<ptrdiff_t>(h - 1) * dStride;
            const uint8_t* y = static_cast<const uint8_t*>(pSource->pvPlane[0]);
            const uint8_t* c = static_cast<const uint8_t*>(pSource->pvPlane[1]);
            auto on16 = [](uintptr_t v) { return (v & 15) == 0; };
            const bool aligned = on16(reinterpret_cast<uintptr_t>(pDestination->pvPlane[0])) &&
                                 on16(static_cast<uintptr_t>(dStride)) && on16(reinterpret_cast<uintptr_t>(y)) &&
                                 on16(reinterpret_cast<uintptr_t>(c)) && on16(static_cast<uintptr_t>(yStride)) &&
                                 on16(static_cast<uintptr_t>(cStride));
            if (aligned)
                r.image<true>(d, dStride, y, yStride, c, cStride, w, h);
            else
                r.image<false>(d, dStride, y, yStride, c, cStride, w, h);
        }
        _mm_empty();
        _mm_sfence();
    }
};

} // namespace qv_dv12_to_bgr_rows
} // namespace
