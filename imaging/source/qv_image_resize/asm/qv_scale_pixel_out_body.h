// The body of the linear enlargers of BGRA, BGR and NV12 chroma pairs,
// written once: each unit includes it under its own flags (the SSSE3
// rounding multiply-high, else the SSE2 form with the same values);
// everything sits in an unnamed namespace.
//
// The weight is the reference's single-precision product converted with the
// processor's rounding (ties to even) rather than +0.5 and truncation: the
// two differ only where the product is exactly k + 0.5 with k even.
#pragma once

#include "qv_image_resize/asm/qv_scale_pixel_bytes.h"
#include "qv_image_resize/qv_scale_pixel_rows.h"

#include <emmintrin.h>
#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
namespace qv_pixel_out {

// (diff x w + 16384) >> 15 for diff in -255 ... 255, w in 0 ... 32767.
inline __m128i scaled(__m128i diff, __m128i w)
{
#if defined(__SSSE3__)
    return _mm_mulhrs_epi16(diff, w);
#else
    const __m128i product = _mm_mulhi_epi16(_mm_slli_epi16(diff, 2), w);
    return _mm_srai_epi16(_mm_add_epi16(product, _mm_set1_epi16(1)), 1);
#endif
}

template <int C>
inline __m128i words(const uint8_t* p)
{
    const uint32_t v = static_cast<uint32_t>(qv_bytes::load_bytes<C>(p));
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}

template <int C>
inline uint32_t pixel(const uint8_t* left, __m128i w)
{
    const __m128i l = words<C>(left);
    const __m128i r = words<C>(left + C);
    const __m128i v = _mm_add_epi16(r, scaled(_mm_sub_epi16(l, r), w));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

// An odd height's first row alone, then two rows a pass sharing each weight.
template <int C>
inline void width_out(const IMAGE* pDestination, const IMAGE* pSource, uint32_t plane, uint32_t D, uint32_t S,
                      uint32_t H)
{
    const uint32_t L = D - 1;
    const float factor = 32768.0f / static_cast<float>(L);
    auto out = [&](uint32_t y) {
        return static_cast<uint8_t*>(pDestination->pvPlane[plane]) +
               static_cast<ptrdiff_t>(y) * pDestination->planeStride[plane];
    };
    auto in = [&](uint32_t y) {
        return static_cast<const uint8_t*>(pSource->pvPlane[plane]) +
               static_cast<ptrdiff_t>(y) * pSource->planeStride[plane];
    };
    for (uint32_t y = 0; y < H;) {
        const uint32_t rows = (y == 0 && (H & 1)) ? 1 : 2;
        qv_bytes::BlockWriter<C> o[2];
        o[0].start(out(y), D);
        o[1].start(out(y + rows - 1), D);
        const uint8_t* s[2] = {in(y), in(y + rows - 1)};
        uint32_t r = L;
        uint32_t x = 0;
        for (uint32_t j = 0; j < D; ++j) {
            if (r == L) {
                for (uint32_t i = 0; i < rows; ++i)
                    o[i].put(j, static_cast<uint32_t>(qv_bytes::load_bytes<C>(s[i] + C * size_t{x})));
            } else {
                const float product = static_cast<float>(r) * factor;
                const __m128i w = _mm_set1_epi16(static_cast<short>(_mm_cvtss_si32(_mm_set_ss(product))));
                for (uint32_t i = 0; i < rows; ++i)
                    o[i].put(j, pixel<C>(s[i] + C * size_t{x}, w));
            }
            if ((j & 15) == 0)
                _mm_prefetch(reinterpret_cast<const char*>(s[0] + C * size_t{x}) + 256, _MM_HINT_NTA);
            if (r <= S - 1) {
                ++x;
                r += L - (S - 1);
            } else {
                r -= S - 1;
            }
        }
        y += rows;
    }
    _mm_sfence();
}

} // namespace qv_pixel_out
} // namespace
