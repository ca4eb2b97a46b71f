// The NP-title pixel arithmetic at each instruction-set level, for the row
// walk: colour bytes kept, alpha ((r + 1) * A) >> 8 in its low 8 bits.
// Internal linkage, see qv_title_row_walk.h.
#pragma once

#include "qv_title_row_walk.h"

namespace {

enum class NpIsa { sse2, sse41 };

// Bytes 00 00 00 FF four times (alpha), then FF FF FF 00 four times (colour).
alignas(16) constexpr uint8_t qv_convert_bgra_to_np_title_const_table[32] = {
    0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF,
    0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0,
};

template <NpIsa Level>
struct bgra_to_np_title_ops {
    static constexpr size_t kSourceBytes = 4;
    __m128i k, alphaMask, colourMask;

    // SSE2 multiplies A * 256 by r + 1 and keeps the high word, (A * (r + 1))
    // >> 8, then shifts it into byte 3. SSE4.1 multiplies by (r + 1) * 256,
    // which leaves A * (r + 1) whole and its high byte already in byte 3; the
    // multiplier wraps at r = 255, which the entry copies instead.
    explicit bgra_to_np_title_ops(uint32_t regionAlpha)
        : k(_mm_set1_epi16(static_cast<short>(Level == NpIsa::sse2 ? regionAlpha + 1 : (regionAlpha + 1) << 8))),
          alphaMask(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_bgra_to_np_title_const_table))),
          colourMask(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_bgra_to_np_title_const_table + 16)))
    {
    }

    __m128i pixels(__m128i v) const
    {
        if constexpr (Level == NpIsa::sse2) {
            const __m128i a = _mm_slli_epi16(_mm_mulhi_epu16(_mm_and_si128(v, alphaMask), k), 8);
            return _mm_or_si128(a, _mm_and_si128(v, colourMask));
        } else {
            const __m128i a = _mm_blendv_epi8(_mm_setzero_si128(), v, alphaMask);
            return _mm_blendv_epi8(v, _mm_mulhi_epu16(a, k), alphaMask);
        }
    }

    __m128i four(const uint8_t*, const uint8_t* s, bool sourceAligned, bool) const
    {
        return pixels(load16(s, sourceAligned));
    }

    void one(uint8_t* d, const uint8_t* s) const { store4(d, pixels(load4(s))); }
};

} // namespace
