// BGRA to title on 512-bit registers, sixteen pixels a step, with the
// arithmetic of bgra_to_title_ops: C' = (C * a) >> 16, A' = a >> 8 with
// a = (r + 1) * A, in 16-bit lanes. A masked step brings the destination to
// a 64-byte line and another ends the row, so that a row needs no single
// pixel path; a destination off its 4-byte grid stores unaligned all along.
// The store policy is the parameter. For AVX-512BW units only; internal
// linkage, see qv_title_row_walk.h.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>

#include <immintrin.h>

namespace {

enum class Stores512 { temporal, streaming };

// The shuffle that spreads each widened alpha word (bytes 6-7 and 14-15 of
// a lane) over its pixel's four words.
alignas(16) constexpr uint8_t qv_bgra_to_title_spread512[16] = {
    6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
};

struct bgra_to_title_512 {
    __m512i m, raise, spread, zero;

    explicit bgra_to_title_512(uint32_t regionAlpha)
        : m(_mm512_set1_epi16(static_cast<short>(regionAlpha + 1))),
          // Words 0, 0, 0, 256: the colour words keep their value, the
          // alpha word becomes 256, so that one high multiply gives a >> 8.
          raise(_mm512_set1_epi64(static_cast<long long>(0x0100000000000000ull))),
          spread(_mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_bgra_to_title_spread512)))),
          zero(_mm512_setzero_si512())
    {
    }

    __m512i pairs(__m512i w) const
    {
        const __m512i copy = _mm512_max_epu16(w, raise);
        const __m512i a = _mm512_shuffle_epi8(_mm512_mullo_epi16(w, m), spread);
        return _mm512_mulhi_epu16(copy, a);
    }

    // Unpacking against zero and packing back keep the pixel order of
    // every 128-bit lane, so no cross-lane permute is needed.
    __m512i sixteen(__m512i v) const
    {
        return _mm512_packus_epi16(pairs(_mm512_unpacklo_epi8(v, zero)), pairs(_mm512_unpackhi_epi8(v, zero)));
    }
};

template <Stores512 Policy>
inline void walk_bgra_to_title_512(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    const bgra_to_title_512 ops(regionAlpha);
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const ptrdiff_t dStride = pDestination->planeStride[0];
    const ptrdiff_t sStride = pSource->planeStride[0];

    for (uint32_t y = 0; y < height; ++y, dRow += dStride, sRow += sStride) {
        uint8_t* d = dRow;
        const uint8_t* s = sRow;
        size_t n = width;
        const uintptr_t at = reinterpret_cast<uintptr_t>(d);
        const bool onGrid = (at & 3) == 0;
        if (onGrid && (at & 63) != 0) {
            size_t head = (64 - (at & 63)) / 4;
            if (head > n)
                head = n;
            const __mmask16 k = static_cast<__mmask16>((1u << head) - 1);
            _mm512_mask_storeu_epi32(d, k, ops.sixteen(_mm512_maskz_loadu_epi32(k, s)));
            n -= head;
            d += 4 * head;
            s += 4 * head;
        }
        if (onGrid) {
            for (; n >= 16; n -= 16, d += 64, s += 64) {
                const __m512i v = ops.sixteen(_mm512_loadu_si512(s));
                if constexpr (Policy == Stores512::streaming)
                    _mm512_stream_si512(reinterpret_cast<__m512i*>(d), v);
                else
                    _mm512_store_si512(d, v);
            }
        } else {
            for (; n >= 16; n -= 16, d += 64, s += 64)
                _mm512_storeu_si512(d, ops.sixteen(_mm512_loadu_si512(s)));
        }
        if (n > 0) {
            const __mmask16 k = static_cast<__mmask16>((1u << n) - 1);
            _mm512_mask_storeu_epi32(d, k, ops.sixteen(_mm512_maskz_loadu_epi32(k, s)));
        }
    }
    if constexpr (Policy == Stores512::streaming)
        _mm_sfence();
    _mm256_zeroupper();
}

} // namespace
