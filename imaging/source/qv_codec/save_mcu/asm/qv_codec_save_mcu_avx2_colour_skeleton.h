// The motion-JPEG 4:2:2 saves to BGR, BGR0 and BGRA on 256-bit vectors:
// two image rows a step, one row a lane, each lane doing the 128-bit byte
// shuffle row's steps in the same order, so the bytes agree; a last odd row
// has its lane 1 computed and not stored. Internal linkage throughout.
#pragma once

#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

enum class Colour { bgr, bgr0, bgra };

inline __m256i set16x(int v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
inline __m256i rows2(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline __m256i clamp2(__m256i v) { return _mm256_min_epi16(_mm256_max_epi16(v, set16x(-256)), set16x(255)); }

// Per pixel, 64 times the sum of its chroma pair (see the 128-bit rows).
inline void pair_sums2(__m256i c, __m256i out[2])
{
    const __m256i n = _mm256_blend_epi16(_mm256_srli_si256(c, 2), c, 0x80);
    const __m256i twice = _mm256_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 0, 1, 0, 1, 2, 3, 2, 3, 4,
                                           5, 4, 5, 6, 7, 6, 7);
    const __m256i twiceHi = _mm256_setr_epi8(8, 9, 8, 9, 10, 11, 10, 11, 12, 13, 12, 13, 14, 15, 14, 15, 8, 9, 8, 9,
                                             10, 11, 10, 11, 12, 13, 12, 13, 14, 15, 14, 15);
    out[0] = _mm256_slli_epi16(_mm256_adds_epi16(_mm256_shuffle_epi8(c, twice), _mm256_unpacklo_epi16(c, n)), 6);
    out[1] = _mm256_slli_epi16(_mm256_adds_epi16(_mm256_shuffle_epi8(c, twiceHi), _mm256_unpackhi_epi16(c, n)), 6);
}

// Rows y (lane 0) and y + 1 (lane 1) of the MCU as BGR bytes of 16 pixels.
inline void convert2(const int16_t* mcu, int y, __m256i& b, __m256i& g, __m256i& r)
{
    __m256i cb[2], cr[2];
    pair_sums2(clamp2(rows2(mcu + 128 + 8 * y)), cb);
    pair_sums2(clamp2(rows2(mcu + 192 + 8 * y)), cr);
    const __m256i l[2] = {clamp2(rows2(mcu + 8 * y)), clamp2(rows2(mcu + 64 + 8 * y))};
    __m256i ob[2], og[2], orr[2];
    for (int h = 0; h < 2; ++h) {
        const __m256i tb = _mm256_mulhi_epi16(cb[h], set16x(16525));
        const __m256i tg = _mm256_adds_epi16(_mm256_mulhi_epi16(cb[h], set16x(3209)),
                                             _mm256_mulhi_epi16(cr[h], set16x(6660)));
        const __m256i tr = _mm256_mulhi_epi16(cr[h], set16x(13075));
        const __m256i yt =
            _mm256_adds_epi16(_mm256_mulhi_epi16(_mm256_slli_epi16(l[h], 7), set16x(9539)), set16x(2096));
        ob[h] = _mm256_srai_epi16(_mm256_adds_epi16(yt, tb), 4);
        og[h] = _mm256_srai_epi16(_mm256_subs_epi16(yt, tg), 4);
        orr[h] = _mm256_srai_epi16(_mm256_adds_epi16(yt, tr), 4);
    }
    b = _mm256_packus_epi16(ob[0], ob[1]);
    g = _mm256_packus_epi16(og[0], og[1]);
    r = _mm256_packus_epi16(orr[0], orr[1]);
}

// Lane 0 to p0, lane 1 to p1 unless One.
template <bool One>
void put2(uint8_t* p0, uint8_t* p1, __m256i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p0), _mm256_castsi256_si128(v));
    if constexpr (!One)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p1), _mm256_extracti128_si256(v, 1));
}

// Streaming: one image row's four stores, then the next row's, so that
// each line is filled before the next is begun.
template <bool One>
void stream_rows2(uint8_t* p0, uint8_t* p1, const __m256i (&px)[4])
{
    for (int j = 0; j < 4; ++j)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p0 + 16 * j), _mm256_castsi256_si128(px[j]));
    if constexpr (!One)
        for (int j = 0; j < 4; ++j)
            _mm_stream_si128(reinterpret_cast<__m128i*>(p1 + 16 * j), _mm256_extracti128_si256(px[j], 1));
}

template <Colour C, bool One, bool Stream = false>
void put_rows2(const QV_SAVE_MCU* rec, int y, __m256i b, __m256i g, __m256i r)
{
    uint8_t* p0 = rec->pbImage[0] + y * rec->imageStep;
    uint8_t* p1 = p0 + rec->imageStep;
    __m256i a = _mm256_set1_epi8(-1);
    if constexpr (C == Colour::bgra) {
        const uint8_t* a0 = rec->pbAlpha + y * rec->alphaStep;
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a0));
        const __m128i hi = One ? lo : _mm_loadu_si128(reinterpret_cast<const __m128i*>(a0 + rec->alphaStep));
        a = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    }
    const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
    const __m256i raLo = _mm256_unpacklo_epi8(r, a), raHi = _mm256_unpackhi_epi8(r, a);
    const __m256i px[4] = {_mm256_unpacklo_epi16(bgLo, raLo), _mm256_unpackhi_epi16(bgLo, raLo),
                           _mm256_unpacklo_epi16(bgHi, raHi), _mm256_unpackhi_epi16(bgHi, raHi)};
    if constexpr (C == Colour::bgr) {
        const __m256i three = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5,
                                               6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        __m256i t[4];
        for (int j = 0; j < 4; ++j)
            t[j] = _mm256_shuffle_epi8(px[j], three);
        put2<One>(p0, p1, _mm256_or_si256(t[0], _mm256_slli_si256(t[1], 12)));
        put2<One>(p0 + 16, p1 + 16, _mm256_or_si256(_mm256_srli_si256(t[1], 4), _mm256_slli_si256(t[2], 8)));
        put2<One>(p0 + 32, p1 + 32, _mm256_or_si256(_mm256_srli_si256(t[2], 8), _mm256_slli_si256(t[3], 4)));
    } else if constexpr (Stream) {
        stream_rows2<One>(p0, p1, px);
    } else {
        for (int j = 0; j < 4; ++j)
            put2<One>(p0 + 16 * j, p1 + 16 * j, px[j]);
    }
}

template <Colour C, bool Stream = false>
void save_colour_mjpg422_avx2(const QV_SAVE_MCU* rec)
{
    const int h = static_cast<int>(rec->height < 8 ? rec->height : 8);
    int y = 0;
    for (; y + 1 < h; y += 2) {
        __m256i b, g, r;
        convert2(rec->psMCU, y, b, g, r);
        put_rows2<C, false, Stream>(rec, y, b, g, r);
    }
    if (y < h) {
        // Lane 1 holds the block rows below, which are not stored.
        __m256i b, g, r;
        convert2(rec->psMCU, y, b, g, r);
        put_rows2<C, true, Stream>(rec, y, b, g, r);
    }
}

// The non-temporal families' rows (BGR0, BGRA): streaming stores when the
// area's pointer and step are multiples of 64, else the temporal path.
template <Colour C>
void save_colour_mjpg422_avx2_non_temporal(const QV_SAVE_MCU* rec)
{
    static_assert(C != Colour::bgr, "BGR rows do not fill whole lines");
    const auto bits = reinterpret_cast<uintptr_t>(rec->pbImage[0]) | static_cast<uintptr_t>(rec->imageStep);
    if ((bits & 63) == 0)
        save_colour_mjpg422_avx2<C, true>(rec);
    else
        save_colour_mjpg422_avx2<C, false>(rec);
}

} // namespace
