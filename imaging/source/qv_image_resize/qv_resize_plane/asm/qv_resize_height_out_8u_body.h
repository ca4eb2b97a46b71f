// The body of the 8-bit height enlarger's SSE rows, written once: each unit
// includes it under its own instruction-set flags (SSE4.1 zero-extending
// moves, the SSSE3 rounding multiply-high, else the SSE2 forms with the
// same values). Everything sits in an unnamed namespace.
#pragma once

#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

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
namespace qv_height_out_sse {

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

// (diff × m + 16384) >> 15, diff in -255..255, m below 32768.
inline __m128i scaled(__m128i diff, __m128i m)
{
#if defined(__SSSE3__)
    return _mm_mulhrs_epi16(diff, m);
#else
    const __m128i product = _mm_mulhi_epi16(_mm_slli_epi16(diff, 2), m);
    return _mm_srai_epi16(_mm_add_epi16(product, _mm_set1_epi16(1)), 1);
#endif
}

inline __m128i blend16(const uint8_t* up, const uint8_t* low, __m128i m)
{
    __m128i ul, uh, ll, lh;
    widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(up)), ul, uh);
    widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low)), ll, lh);
    const __m128i lo = _mm_add_epi16(ll, scaled(_mm_sub_epi16(ul, ll), m));
    const __m128i hi = _mm_add_epi16(lh, scaled(_mm_sub_epi16(uh, lh), m));
    return _mm_packus_epi16(lo, hi);
}

inline uint8_t blend1(uint8_t up, uint8_t low, uint32_t m)
{
    const int32_t lower = low;
    return static_cast<uint8_t>(lower + ((static_cast<int32_t>(m) * (up - lower) + 16384) >> 15));
}

// Copies or blends one row: 16-byte steps to the alignment, streaming
// 64-byte blocks, the rest in 16-byte and single steps.
template <bool Copy>
inline void row(uint8_t* dst, const uint8_t* up, const uint8_t* low, uint32_t width, uint32_t multiplyer)
{
    const __m128i m = _mm_set1_epi16(static_cast<short>(multiplyer));
    auto one = [&](uint32_t j) { dst[j] = Copy ? up[j] : blend1(up[j], low[j], multiplyer); };
    auto sixteen = [&](uint32_t j) {
        return Copy ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + j)) : blend16(up + j, low + j, m);
    };
    uint32_t j = 0;
    while (j < width && (reinterpret_cast<uintptr_t>(dst + j) & 15) != 0)
        one(j++);
    for (; j + 64 <= width; j += 64)
        for (uint32_t q = 0; q < 64; q += 16)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + j + q), sixteen(j + q));
    for (; j + 16 <= width; j += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + j), sixteen(j));
    for (; j < width; ++j)
        one(j);
}

inline void height_out(const IMAGE* pDestination, const IMAGE* pSource, uint32_t imageWidth, uint32_t planeIndex)
{
    const uint32_t D = pDestination->format.dimension.height;
    const uint32_t S = pSource->format.dimension.height;
    if (D < 2 || S == 0)
        return;
    const auto* src = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    const ptrdiff_t sStride = pSource->planeStride[planeIndex];
    auto* dst = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const ptrdiff_t dStride = pDestination->planeStride[planeIndex];
    const uint32_t dstWeight = D - 1;
    uint32_t upper = 0;
    uint32_t remainWeight = D - 1;
    for (uint32_t i = 0; i < D; ++i, dst += dStride) {
        const uint32_t multiplyer = (remainWeight << 15) / dstWeight;
        const uint8_t* up = src + static_cast<ptrdiff_t>(upper) * sStride;
        const uint8_t* low = upper + 1 < S ? up + sStride : up;
        // A row that equals one source row is a copy of it.
        if (multiplyer == 32768)
            row<true>(dst, up, up, imageWidth, multiplyer);
        else if (multiplyer == 0)
            row<true>(dst, low, low, imageWidth, multiplyer);
        else
            row<false>(dst, up, low, imageWidth, multiplyer);
        if (remainWeight >= S - 1) {
            remainWeight -= S - 1;
        } else {
            ++upper;
            remainWeight += D - S;
        }
    }
    _mm_sfence();
}

} // namespace qv_height_out_sse
} // namespace
