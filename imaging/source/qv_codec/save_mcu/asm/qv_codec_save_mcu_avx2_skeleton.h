// The packed motion-JPEG 4:2:2 saves on 256-bit vectors: two image rows a
// step, one row a lane (the block rows of two image rows lie side by side),
// and a last odd row alone. Stores aligned when the area's pointer and step
// are multiples of 32. Internal linkage throughout.
#pragma once

#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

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

inline __m256i load2rows(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Two rows' bytes, one row a lane: luma of pixels 0..15, and the U bytes
// of the 8 pairs then their V bytes.
struct TwoRows {
    __m256i y, uv;
};
inline TwoRows two_rows(const int16_t* mcu, int y)
{
    const __m256i level = _mm256_set1_epi16(128);
    const __m256i y0 = _mm256_adds_epi16(load2rows(mcu + 8 * y), level);
    const __m256i y1 = _mm256_adds_epi16(load2rows(mcu + 64 + 8 * y), level);
    const __m256i cb = _mm256_adds_epi16(load2rows(mcu + 128 + 8 * y), level);
    const __m256i cr = _mm256_adds_epi16(load2rows(mcu + 192 + 8 * y), level);
    return {_mm256_packus_epi16(y0, y1), _mm256_packus_epi16(cb, cr)};
}

// The same for one last row, in lane 0 (no row below it is read).
inline TwoRows one_row(const int16_t* mcu, int y)
{
    const __m128i level = _mm_set1_epi16(128);
    auto row = [&](int at) { return _mm_adds_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(mcu + at + 8 * y)), level); };
    return {_mm256_castsi128_si256(_mm_packus_epi16(row(0), row(64))),
            _mm256_castsi128_si256(_mm_packus_epi16(row(128), row(192)))};
}

// Writes rows y and, when Two, y + 1 (lane 1).
template <Packed P, bool Aligned, bool Two>
void put_rows(const QV_SAVE_MCU* rec, int y, const TwoRows& t)
{
    uint8_t* row = rec->pbImage[0] + y * rec->imageStep;
    const __m256i u = t.uv, v = _mm256_srli_si256(t.uv, 8);
    if constexpr (P == Packed::ayuv || P == Packed::zyuv) {
        __m256i a = _mm256_set1_epi8(-1);
        if constexpr (P == Packed::ayuv) {
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec->pbAlpha + y * rec->alphaStep));
            const __m128i a1 = Two ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec->pbAlpha + (y + 1) * rec->alphaStep))
                                   : a0;
            a = _mm256_set_m128i(a1, a0);
        }
        const __m256i vu = _mm256_unpacklo_epi8(v, u);
        const __m256i vuLo = _mm256_unpacklo_epi16(vu, vu), vuHi = _mm256_unpackhi_epi16(vu, vu);
        const __m256i yaLo = _mm256_unpacklo_epi8(t.y, a), yaHi = _mm256_unpackhi_epi8(t.y, a);
        const __m256i p0 = _mm256_unpacklo_epi16(vuLo, yaLo), p1 = _mm256_unpackhi_epi16(vuLo, yaLo);
        const __m256i p2 = _mm256_unpacklo_epi16(vuHi, yaHi), p3 = _mm256_unpackhi_epi16(vuHi, yaHi);
        put256<Aligned>(row, _mm256_permute2x128_si256(p0, p1, 0x20));
        put256<Aligned>(row + 32, _mm256_permute2x128_si256(p2, p3, 0x20));
        if constexpr (Two) {
            put256<Aligned>(row + rec->imageStep, _mm256_permute2x128_si256(p0, p1, 0x31));
            put256<Aligned>(row + rec->imageStep + 32, _mm256_permute2x128_si256(p2, p3, 0x31));
        }
    } else {
        const __m256i c = P == Packed::yvyu ? _mm256_unpacklo_epi8(v, u) : _mm256_unpacklo_epi8(u, v);
        const __m256i lo = P == Packed::uyvy ? _mm256_unpacklo_epi8(c, t.y) : _mm256_unpacklo_epi8(t.y, c);
        const __m256i hi = P == Packed::uyvy ? _mm256_unpackhi_epi8(c, t.y) : _mm256_unpackhi_epi8(t.y, c);
        put256<Aligned>(row, _mm256_permute2x128_si256(lo, hi, 0x20));
        if constexpr (Two)
            put256<Aligned>(row + rec->imageStep, _mm256_permute2x128_si256(lo, hi, 0x31));
    }
}

template <Packed P, bool Aligned>
void rows256(const QV_SAVE_MCU* rec)
{
    const int h = static_cast<int>(rec->height < 8 ? rec->height : 8);
    int y = 0;
    for (; y + 1 < h; y += 2)
        put_rows<P, Aligned, true>(rec, y, two_rows(rec->psMCU, y));
    if (y < h)
        put_rows<P, Aligned, false>(rec, y, one_row(rec->psMCU, y));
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
