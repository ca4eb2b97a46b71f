// The body of the 8-bit width enlarger's SSE rows, written once: each unit
// includes it under its own flags (the SSSE3 rounding multiply-high, else
// the SSE2 form with the same values). Everything sits in an unnamed
// namespace.
//
// The weight is the reference's single-precision product converted with
// the processor's rounding (ties to even) rather than +0.5 and truncation:
// the two differ only where the product is exactly k + 0.5 with k even.
#pragma once

#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

#include <emmintrin.h>
#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <new>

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

// Eight samples from the per-call tables: positions of the left and right
// samples (the right one is the left one for copies) and the weights.
inline __m128i eight(const uint8_t* in, const uint16_t* x0, const uint16_t* x1, const int16_t* k)
{
    __m128i a = _mm_cvtsi32_si128(in[x0[0]]);
    __m128i b = _mm_cvtsi32_si128(in[x1[0]]);
#define QV_LANE(i)                                                                                             \
    a = _mm_insert_epi16(a, in[x0[i]], i);                                                                     \
    b = _mm_insert_epi16(b, in[x1[i]], i);
    QV_LANE(1) QV_LANE(2) QV_LANE(3) QV_LANE(4) QV_LANE(5) QV_LANE(6) QV_LANE(7)
#undef QV_LANE
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k));
    return _mm_add_epi16(b, scaled(_mm_sub_epi16(a, b), w));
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
    // The weights and positions once per call, padded to whole groups of 8.
    const uint32_t padded = (D + 7) / 8 * 8;
    uint16_t* x0 = new (std::nothrow) uint16_t[padded];
    uint16_t* x1 = new (std::nothrow) uint16_t[padded];
    int16_t* k = new (std::nothrow) int16_t[padded + 4];
    if (!x0 || !x1 || !k) {
        delete[] x0;
        delete[] x1;
        delete[] k;
        qv_resize_plane_image_width_out_8u_reference(pDestination, pSource, planeIndex);
        return;
    }
    const uint32_t last = D - 1;
    const __m128 f = _mm_set1_ps(32768.0f / static_cast<float>(last));
    {
        uint32_t remainWeight = last;
        uint32_t x = 0;
        alignas(16) int32_t r[4];
        for (uint32_t j = 0; j < padded; j += 4) {
            for (uint32_t i = 0; i < 4; ++i) {
                const uint32_t n = j + i;
                if (n >= D) {
                    x0[n] = x1[n] = static_cast<uint16_t>(S - 1);
                    r[i] = 0;
                    continue;
                }
                const bool copy = remainWeight == last;
                x0[n] = static_cast<uint16_t>(x);
                x1[n] = static_cast<uint16_t>(copy ? x : x + 1);
                r[i] = copy ? 0 : static_cast<int32_t>(remainWeight);
                if (S - 1 >= remainWeight) {
                    remainWeight += D - S;
                    ++x;
                } else {
                    remainWeight -= S - 1;
                }
            }
            // The processor's rounding: ties go to even.
            const __m128i k4 =
                _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(r))), f));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(k + j), _mm_packs_epi32(k4, k4));
        }
    }
    const uint32_t rows = pDestination->format.dimension.height;
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    const ptrdiff_t dStride = pDestination->planeStride[planeIndex];
    const ptrdiff_t sStride = pSource->planeStride[planeIndex];
    for (uint32_t row = 0; row < rows;) {
        // Two rows a pass on one set of weights; an odd height takes its
        // first row alone.
        const uint32_t pass = (rows - row) % 2 == 1 ? 1 : 2;
        for (uint32_t p = 0; p < pass; ++p) {
            uint8_t* out = dRow + static_cast<ptrdiff_t>(row + p) * dStride;
            const uint8_t* in = sRow + static_cast<ptrdiff_t>(row + p) * sStride;
            uint32_t j = 0;
            for (; j + 16 <= D; j += 16) {
                const __m128i v = _mm_packus_epi16(eight(in, x0 + j, x1 + j, k + j), eight(in, x0 + j + 8, x1 + j + 8, k + j + 8));
                if ((reinterpret_cast<uintptr_t>(out + j) & 15) == 0)
                    _mm_stream_si128(reinterpret_cast<__m128i*>(out + j), v);
                else
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), v);
            }
            for (; j < D; j += 8) {
                alignas(16) uint8_t bytes[16];
                _mm_store_si128(reinterpret_cast<__m128i*>(bytes),
                                _mm_packus_epi16(eight(in, x0 + j, x1 + j, k + j), _mm_setzero_si128()));
                const uint32_t n = D - j < 8 ? D - j : 8;
                for (uint32_t i = 0; i < n; ++i)
                    out[j + i] = bytes[i];
            }
        }
        row += pass;
    }
    delete[] x0;
    delete[] x1;
    delete[] k;
    _mm_sfence();
}

} // namespace qv_width_out_sse
} // namespace
