// The Y41P to BGR and BGRX rows, written once: two groups (16 pixels) per
// main step while more than 16 pixels remain, so the first chroma of the
// group after the step is inside the row; then one group interpolating
// toward its successor and the row's last group, whose right neighbour is
// its own second sample. Chroma lanes are exact: two rounds of word
// averages (SSE2) or gathered byte pairs times weights 4:0, 3:1, 2:2, 1:3
// (SSSE3). The templates sit in an unnamed namespace: every unit compiles
// its own copy for its own instruction set.
#pragma once

#include "qv_color_conversion/asm/qv_yuv_to_bgr_ops.h"

#include <immintrin.h>

namespace {
namespace qv_y41p_to_bgr_rows {

using namespace qv_yuv_to_bgr_ops;

constexpr size_t kGroupBytes = 12;

inline __m128i load64(const uint8_t* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

template <size_t Bytes, bool Ssse3>
struct y41p_row {
    const uint8_t* k;

    // Luma lanes Y·256 of one group: Y0-Y3 are the high bytes of its first
    // four words, Y4-Y7 its last four bytes.
    static __m128i luma_sse2(const uint8_t* s)
    {
        return _mm_unpacklo_epi64(_mm_and_si128(load64(s), _mm_set1_epi16(static_cast<short>(0xFF00))),
                                  _mm_unpacklo_epi8(_mm_setzero_si128(), load32(s + 8)));
    }

    // U and V lanes of one group's eight pixels; next is the group after it,
    // or null for the row's last.
    static void chroma_sse2(const uint8_t* s, const uint8_t* next, __m128i& u, __m128i& v)
    {
        const __m128i low = _mm_set1_epi16(0x00FF);
        const __m128i ab = _mm_slli_epi16(_mm_and_si128(load64(s), low), 8); // a.u a.v b.u b.v, ·256
        const __m128i c = next ? _mm_slli_epi16(_mm_and_si128(load32(next), low), 8) : _mm_srli_si128(ab, 4);
        const __m128i bc = _mm_or_si128(_mm_srli_si128(ab, 4), _mm_slli_si128(c, 4));
        // Pixels 0, 2, 4, 6 (U, V pairs), then each odd pixel between its neighbours.
        const __m128i even = _mm_unpacklo_epi32(ab, _mm_avg_epu16(ab, bc));
        const __m128i odd = _mm_avg_epu16(even, _mm_or_si128(_mm_srli_si128(even, 4), _mm_slli_si128(c, 12)));
        const __m128i t1 = _mm_shuffle_epi32(_mm_unpacklo_epi16(even, odd), _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i t2 = _mm_shuffle_epi32(_mm_unpackhi_epi16(even, odd), _MM_SHUFFLE(3, 1, 2, 0));
        u = _mm_unpacklo_epi64(t1, t2);
        v = _mm_unpackhi_epi64(t1, t2);
    }

#if defined(__SSSE3__)
    static __m128i chroma_words(const uint8_t* s)
    {
        return _mm_and_si128(load64(s), _mm_set1_epi16(0x00FF));
    }
    // The lanes of one pixel set from its gathered byte pairs.
    __m128i weighted(__m128i collected, uint32_t gather) const
    {
        return _mm_slli_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(collected, slot(k, gather)), slot(k, kY41PWeights)), 6);
    }
    __m128i luma_ssse3(const uint8_t* s) const
    {
        return _mm_shuffle_epi8(_mm_unpacklo_epi64(load32(s + 8), load64(s)), slot(k, kY41PLuma));
    }
#endif

    bgr8 group(const uint8_t* s, const uint8_t* next) const
    {
        __m128i u, v;
        if constexpr (Ssse3) {
#if defined(__SSSE3__)
            const __m128i own = chroma_words(s);
            const __m128i after = next ? chroma_words(next) : _mm_srli_si128(own, 4);
            const __m128i collected = _mm_packus_epi16(_mm_unpacklo_epi64(own, after), _mm_setzero_si128());
            u = weighted(collected, kY41PFirstU);
            v = weighted(collected, kY41PFirstV);
            return evaluate(k, luma_ssse3(s), u, v);
#endif
        } else {
            chroma_sse2(s, next, u, v);
            return evaluate(k, luma_sse2(s), u, v);
        }
    }

    // Two groups; the group after them is inside the row.
    bgr16 two_groups(const uint8_t* s) const
    {
        if constexpr (Ssse3) {
#if defined(__SSSE3__)
            const uint8_t* t = s + kGroupBytes;
            const __m128i collected = _mm_packus_epi16(_mm_unpacklo_epi64(chroma_words(s), chroma_words(t)),
                                                       chroma_words(t + kGroupBytes));
            const bgr8 lo = evaluate(k, luma_ssse3(s), weighted(collected, kY41PFirstU), weighted(collected, kY41PFirstV));
            const bgr8 hi = evaluate(k, luma_ssse3(t), weighted(collected, kY41PSecondU), weighted(collected, kY41PSecondV));
            return bytes(lo, hi);
#endif
        } else {
            return bytes(group(s, s + kGroupBytes), group(s + kGroupBytes, s + 2 * kGroupBytes));
        }
    }

    void pack(const bgr16& c, __m128i out[4]) const
    {
        if constexpr (Bytes == 4) {
            const bgra16 q = interleave_bgra(c, _mm_set1_epi8(-1));
            for (int i = 0; i < 4; ++i)
                out[i] = q.p[i];
        } else if constexpr (Ssse3) {
#if defined(__SSSE3__)
            interleave_bgr_ssse3(k, c, out);
#endif
        } else {
            interleave_bgr_sse2(c, out);
        }
    }

    template <bool Stream>
    void put16(uint8_t* d, const bgr16& c) const
    {
        __m128i out[4];
        pack(c, out);
        for (size_t i = 0; i < Bytes; ++i)
            store<Stream>(d + 16 * i, out[i]);
    }

    // One group: BGRX in two 16-byte stores (streaming on aligned rows);
    // BGR in 24 bytes of ordinary stores.
    template <bool Stream>
    void put8(uint8_t* d, const bgr8& g) const
    {
        __m128i out[4];
        pack(bytes(g, g), out);
        if constexpr (Bytes == 4) {
            store<Stream>(d, out[0]);
            store<Stream>(d + 16, out[1]);
        } else if constexpr (Ssse3) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out[0]);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), out[1]);
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), out[0]);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 8), _mm_srli_si128(out[0], 8));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), out[1]);
        }
    }

    template <bool Stream>
    void row(uint8_t* d, const uint8_t* s, uint32_t n) const
    {
        for (; n > 16; n -= 16, s += 2 * kGroupBytes, d += 16 * Bytes) {
            prefetch(s + 256);
            put16<Stream>(d, two_groups(s));
        }
        if (n == 16) {
            prefetch(s + 256);
            put8<Stream>(d, group(s, s + kGroupBytes));
            s += kGroupBytes;
            d += 8 * Bytes;
            n -= 8;
        }
        if (n == 8)
            put8<Stream>(d, group(s, nullptr));
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource)
    {
        const y41p_row r{qv_get_yuv_to_bgr_constants_sse2_asm(&pSource->format)};
        const uint32_t width = pDestination->format.dimension.width;
        const uint32_t height = pDestination->format.dimension.height;
        const ptrdiff_t sStride = pSource->planeStride[0], dStride = pDestination->planeStride[0];
        const uint8_t* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
        uint8_t* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
        if (height != 0)
            d += static_cast<ptrdiff_t>(height - 1) * dStride;
        for (uint32_t i = 0; i < height; ++i) {
            if (on16(d))
                r.row<true>(d, s, width);
            else
                r.row<false>(d, s, width);
            s += sStride;
            d -= dStride;
        }
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace qv_y41p_to_bgr_rows
} // namespace
