// The packed motion-JPEG 4:2:2 saves on 256-bit vectors: one image row of 16
// pixels a vector, pixels 0..7 and 8..15 in its two lanes, two rows a step
// and a last odd row alone. Stores aligned when the area's pointer and step
// are multiples of 32. Internal linkage throughout.
#pragma once

#include "qv_codec/qv_codec_save_mcu_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

enum class Packed { uyvy, yuy2, yvyu, ayuv, zyuv };

template <bool Aligned>
void put256(uint8_t* p, __m256i v)
{
    if constexpr (Aligned)
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The 8 pairs' bytes of a chroma row, pairs 0..3 in lane 0, 4..7 in lane 1.
inline __m256i pair_bytes(const int16_t* c)
{
    const __m128i b = _mm_packus_epi16(
        _mm_adds_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(c)), _mm_set1_epi16(128)), _mm_setzero_si128());
    return _mm256_set_m128i(_mm_srli_si128(b, 4), b);
}

template <Packed P, bool Aligned>
void row256(const QV_SAVE_MCU* rec, int y)
{
    const int16_t* mcu = rec->psMCU;
    const __m256i luma = _mm256_set_m128i(_mm_load_si128(reinterpret_cast<const __m128i*>(mcu + 64 + 8 * y)),
                                          _mm_load_si128(reinterpret_cast<const __m128i*>(mcu + 8 * y)));
    const __m256i yb = _mm256_packus_epi16(_mm256_adds_epi16(luma, _mm256_set1_epi16(128)), _mm256_setzero_si256());
    const __m256i u = pair_bytes(mcu + 128 + 8 * y), v = pair_bytes(mcu + 192 + 8 * y);
    uint8_t* row = rec->pbImage[0] + y * rec->imageStep;
    if constexpr (P == Packed::ayuv || P == Packed::zyuv) {
        __m256i a = _mm256_set1_epi8(-1);
        if constexpr (P == Packed::ayuv) {
            const __m128i alpha = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec->pbAlpha + y * rec->alphaStep));
            a = _mm256_set_m128i(_mm_srli_si128(alpha, 8), alpha);
        }
        const __m256i vu = _mm256_unpacklo_epi8(v, u);
        const __m256i vuPx = _mm256_unpacklo_epi16(vu, vu);
        const __m256i ya = _mm256_unpacklo_epi8(yb, a);
        const __m256i lo = _mm256_unpacklo_epi16(vuPx, ya), hi = _mm256_unpackhi_epi16(vuPx, ya);
        put256<Aligned>(row, _mm256_permute2x128_si256(lo, hi, 0x20));
        put256<Aligned>(row + 32, _mm256_permute2x128_si256(lo, hi, 0x31));
    } else {
        const __m256i c = P == Packed::yvyu ? _mm256_unpacklo_epi8(v, u) : _mm256_unpacklo_epi8(u, v);
        put256<Aligned>(row, P == Packed::uyvy ? _mm256_unpacklo_epi8(c, yb) : _mm256_unpacklo_epi8(yb, c));
    }
}

template <Packed P, bool Aligned>
void rows256(const QV_SAVE_MCU* rec)
{
    const int h = static_cast<int>(rec->height < 8 ? rec->height : 8);
    int y = 0;
    for (; y + 1 < h; y += 2) {
        row256<P, Aligned>(rec, y);
        row256<P, Aligned>(rec, y + 1);
    }
    if (y < h)
        row256<P, Aligned>(rec, y);
}

template <Packed P>
void save_mcu256(const QV_SAVE_MCU* rec)
{
    const auto bits = reinterpret_cast<uintptr_t>(rec->pbImage[0]) | static_cast<uintptr_t>(rec->imageStep);
    if ((bits & 31) == 0)
        rows256<P, true>(rec);
    else
        rows256<P, false>(rec);
}

} // namespace
