// The body of the 8-bit height reducer's SSE rows, written once: each unit
// includes it under its own instruction-set flags, and the widening and the
// normalisation take the best form those flags allow (SSE4.1 zero-extending
// moves, the SSSE3 rounding multiply-high, else the SSE2 forms with the
// same values). Everything sits in an unnamed namespace.
//
// Column sums live in 16-bit lanes, exact while S <= 128 × D; larger
// ratios take the reference.
#pragma once

#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_in_walk.h"

#include <emmintrin.h>
#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_height_in_sse {

using qv_height_in_walk::column;
using qv_height_in_walk::RowWeights;

inline void widen(__m128i bytes, __m128i& lo, __m128i& hi)
{
#if defined(__SSE4_1__)
    lo = _mm_cvtepu8_epi16(bytes);
    hi = _mm_cvtepu8_epi16(_mm_srli_si128(bytes, 8));
#else
    const __m128i zero = _mm_setzero_si128();
    lo = _mm_unpacklo_epi8(bytes, zero);
    hi = _mm_unpackhi_epi8(bytes, zero);
#endif
}

inline __m128i normalise(__m128i sum, __m128i normalize)
{
#if defined(__SSSE3__)
    return _mm_mulhrs_epi16(sum, normalize);
#else
    // (2·sum × 2·nm) >> 16, plus 1, halved: the rounding multiply-high.
    const __m128i doubled = _mm_adds_epu16(sum, sum);
    const __m128i product = _mm_mulhi_epu16(doubled, _mm_add_epi16(normalize, normalize));
    return _mm_srli_epi16(_mm_add_epi16(product, _mm_set1_epi16(1)), 1);
#endif
}

// 16 columns from j.
inline __m128i columns16(const RowWeights& w, uint32_t j)
{
    __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
    if (w.first) {
        __m128i a, b;
        widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w.first + j)), a, b);
        const __m128i m = _mm_set1_epi16(static_cast<short>(w.firstMul));
        lo = _mm_mulhi_epu16(a, m);
        hi = _mm_mulhi_epu16(b, m);
    }
    const uint8_t* p = w.whole;
    for (uint32_t k = 0; k < w.wholeRows; ++k, p += w.stride) {
        __m128i a, b;
        widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j)), a, b);
        lo = _mm_adds_epu16(lo, a);
        hi = _mm_adds_epu16(hi, b);
    }
    if (w.last) {
        __m128i a, b;
        widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w.last + j)), a, b);
        const __m128i m = _mm_set1_epi16(static_cast<short>(w.lastMul));
        lo = _mm_adds_epu16(lo, _mm_mulhi_epu16(a, m));
        hi = _mm_adds_epu16(hi, _mm_mulhi_epu16(b, m));
    }
    const __m128i n = _mm_set1_epi16(static_cast<short>(w.normalize));
    return _mm_packus_epi16(normalise(lo, n), normalise(hi, n));
}

inline void height_in(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth, uint32_t planeIndex)
{
    const bool done = qv_height_in_walk::walk(pDestination, pSource, planeIndex, [&](uint8_t* dst, const RowWeights& w) {
        uint32_t j = 0;
        while (j < imageWidth && (reinterpret_cast<uintptr_t>(dst + j) & 15) != 0)
            dst[j] = column(w, j), ++j;
        for (; j + 64 <= imageWidth; j += 64) {
            // Frame-sized outputs bypass the caches; the boundary source row,
            // which the next destination row reads again, is kept near.
            if (w.last)
                _mm_prefetch(reinterpret_cast<const char*>(w.last + j + 256), _MM_HINT_T1);
            for (uint32_t q = 0; q < 64; q += 16)
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + j + q), columns16(w, j + q));
        }
        for (; j + 16 <= imageWidth; j += 16)
            _mm_store_si128(reinterpret_cast<__m128i*>(dst + j), columns16(w, j));
        for (; j < imageWidth; ++j)
            dst[j] = column(w, j);
    });
    if (!done)
        qv_resize_plane_image_height_in_8u_reference(pDestination, pSource, imageWidth, planeIndex);
    _mm_sfence();
}

} // namespace qv_height_in_sse
} // namespace
