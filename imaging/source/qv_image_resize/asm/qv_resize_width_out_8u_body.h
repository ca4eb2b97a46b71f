// The body of the 8-bit width enlarger's SSE rows, written once: each unit
// includes it under its own flags (the SSSE3 rounding multiply-high, else
// the SSE2 form with the same values). Everything sits in an unnamed
// namespace.
//
// The weight is the reference's single-precision product converted with
// the processor's rounding (ties to even) rather than +0.5 and truncation:
// the two differ only where the product is exactly k + 0.5 with k even.
#pragma once

#include "qv_image_resize/qv_resize_plane_rows.h"

#include <emmintrin.h>
#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_width_out_sse {

// (diff × k + 16384) >> 15 for diff in -255..255, k in 0..32767.
inline __m128i scaled(__m128i diff, __m128i k)
{
#if defined(__SSSE3__)
    return _mm_mulhrs_epi16(diff, k);
#else
    const __m128i product = _mm_mulhi_epi16(_mm_slli_epi16(diff, 2), k);
    return _mm_srai_epi16(_mm_add_epi16(product, _mm_set1_epi16(1)), 1);
#endif
}

// Eight destination samples' positions and weights, shared by both rows.
struct Group {
    uint32_t x[8];
    bool copy[8];
    __m128i k; // eight 16-bit weights (0 for copies)
};

inline __m128i interpolate(const uint8_t* in, const Group& g)
{
    alignas(16) int16_t s0[8], s1[8];
    for (int i = 0; i < 8; ++i) {
        s0[i] = in[g.x[i]];
        // A copied sample reads no right-hand neighbour.
        s1[i] = g.copy[i] ? s0[i] : in[g.x[i] + 1];
    }
    const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(s0));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(s1));
    return _mm_add_epi16(b, scaled(_mm_sub_epi16(a, b), g.k));
}

inline void width_out(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex)
{
    const uint32_t D = pDestination->format.dimension.width;
    const uint32_t S = pSource->format.dimension.width;
    // A one-sample row has no pairs to interpolate: the reference copies.
    if (S < 2 || D < 2) {
        qv_resize_plane_image_width_out_8u_reference(pDestination, pSource, planeIndex);
        return;
    }
    const uint32_t rows = pDestination->format.dimension.height;
    const uint32_t last = D - 1;
    const float f = 32768.0f / static_cast<float>(last);
    const __m128 fv = _mm_set1_ps(f);
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    const ptrdiff_t dStride = pDestination->planeStride[planeIndex];
    const ptrdiff_t sStride = pSource->planeStride[planeIndex];
    uint32_t row = 0;
    // Two rows a pass, one set of weights; an odd height takes its first
    // row alone.
    while (row < rows) {
        const uint32_t pass = (rows - row) % 2 == 1 ? 1 : 2;
        uint8_t* out0 = dRow + static_cast<ptrdiff_t>(row) * dStride;
        uint8_t* out1 = out0 + dStride;
        const uint8_t* in0 = sRow + static_cast<ptrdiff_t>(row) * sStride;
        const uint8_t* in1 = in0 + sStride;
        uint32_t remainWeight = last;
        uint32_t x = 0;
        for (uint32_t j = 0; j < D; j += 8) {
            Group g;
            alignas(16) int32_t r[8];
            const uint32_t n = D - j < 8 ? D - j : 8;
            for (uint32_t i = 0; i < 8; ++i) {
                if (i >= n) {
                    // Lanes past the row repeat the last sample; never stored.
                    g.x[i] = g.x[n - 1];
                    g.copy[i] = true;
                    r[i] = 0;
                    continue;
                }
                g.x[i] = x;
                g.copy[i] = remainWeight == last;
                r[i] = g.copy[i] ? 0 : static_cast<int32_t>(remainWeight);
                if (S - 1 >= remainWeight) {
                    remainWeight += D - S;
                    ++x;
                } else {
                    remainWeight -= S - 1;
                }
            }
            const __m128i k0 = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(r))), fv));
            const __m128i k1 =
                _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(r + 4))), fv));
            g.k = _mm_packs_epi32(k0, k1);
            for (uint32_t p = 0; p < pass; ++p) {
                uint8_t* out = p == 0 ? out0 : out1;
                const __m128i v = _mm_packus_epi16(interpolate(p == 0 ? in0 : in1, g), _mm_setzero_si128());
                if (n == 8) {
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), v);
                } else {
                    alignas(16) uint8_t bytes[16];
                    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), v);
                    for (uint32_t i = 0; i < n; ++i)
                        out[j + i] = bytes[i];
                }
            }
        }
        row += pass;
    }
    _mm_sfence();
}

} // namespace qv_width_out_sse
} // namespace
