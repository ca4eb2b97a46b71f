// The motion-JPEG 4:2:2 saves to BGR, BGR0 and BGRA on 512-bit vectors:
// four image rows a step, one row a 128-bit lane, each lane doing the
// 128-bit byte shuffle row's steps in the same order, so the bytes agree;
// lanes of rows past the MCU's height are computed and not stored, and
// their alpha is not read. Internal linkage throughout.
#pragma once

#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

enum class Colour { bgr, bgr0, bgra };

inline __m512i set16z(int v) { return _mm512_set1_epi16(static_cast<int16_t>(v)); }
inline __m512i rows4(const int16_t* p) { return _mm512_loadu_si512(p); }
inline __m512i clamp4(__m512i v) { return _mm512_min_epi16(_mm512_max_epi16(v, set16z(-256)), set16z(255)); }
inline __m512i lanes4(__m128i v) { return _mm512_broadcast_i32x4(v); }

// Per pixel, 64 times the sum of its chroma pair (see the 128-bit rows).
inline void pair_sums4(__m512i c, __m512i out[2])
{
    const __m512i n = _mm512_mask_blend_epi16(0x80808080u, _mm512_bsrli_epi128(c, 2), c);
    const __m512i twice = lanes4(_mm_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7));
    const __m512i twiceHi = lanes4(_mm_setr_epi8(8, 9, 8, 9, 10, 11, 10, 11, 12, 13, 12, 13, 14, 15, 14, 15));
    out[0] = _mm512_slli_epi16(_mm512_adds_epi16(_mm512_shuffle_epi8(c, twice), _mm512_unpacklo_epi16(c, n)), 6);
    out[1] = _mm512_slli_epi16(_mm512_adds_epi16(_mm512_shuffle_epi8(c, twiceHi), _mm512_unpackhi_epi16(c, n)), 6);
}

// Rows y to y + 3 of the MCU, one a lane, as BGR bytes of 16 pixels.
inline void convert4(const int16_t* mcu, int y, __m512i& b, __m512i& g, __m512i& r)
{
    __m512i cb[2], cr[2];
    pair_sums4(clamp4(rows4(mcu + 128 + 8 * y)), cb);
    pair_sums4(clamp4(rows4(mcu + 192 + 8 * y)), cr);
    const __m512i l[2] = {clamp4(rows4(mcu + 8 * y)), clamp4(rows4(mcu + 64 + 8 * y))};
    __m512i ob[2], og[2], orr[2];
    for (int h = 0; h < 2; ++h) {
        const __m512i tb = _mm512_mulhi_epi16(cb[h], set16z(16525));
        const __m512i tg = _mm512_adds_epi16(_mm512_mulhi_epi16(cb[h], set16z(3209)),
                                             _mm512_mulhi_epi16(cr[h], set16z(6660)));
        const __m512i tr = _mm512_mulhi_epi16(cr[h], set16z(13075));
        const __m512i yt =
            _mm512_adds_epi16(_mm512_mulhi_epi16(_mm512_slli_epi16(l[h], 7), set16z(9539)), set16z(2096));
        ob[h] = _mm512_srai_epi16(_mm512_adds_epi16(yt, tb), 4);
        og[h] = _mm512_srai_epi16(_mm512_subs_epi16(yt, tg), 4);
        orr[h] = _mm512_srai_epi16(_mm512_adds_epi16(yt, tr), 4);
    }
    b = _mm512_packus_epi16(ob[0], ob[1]);
    g = _mm512_packus_epi16(og[0], og[1]);
    r = _mm512_packus_epi16(orr[0], orr[1]);
}

// Lane j to row j of p (rows step apart), the first n lanes only.
inline void put4(uint8_t* p, ptrdiff_t step, int n, __m512i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm512_castsi512_si128(v));
    if (n > 1)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + step), _mm512_extracti32x4_epi32(v, 1));
    if (n > 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2 * step), _mm512_extracti32x4_epi32(v, 2));
    if (n > 3)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 3 * step), _mm512_extracti32x4_epi32(v, 3));
}

template <Colour C, bool Stream = false>
void put_rows4(const QV_SAVE_MCU* rec, int y, int n, __m512i b, __m512i g, __m512i r)
{
    uint8_t* p = rec->pbImage[0] + y * rec->imageStep;
    const ptrdiff_t step = rec->imageStep;
    __m512i a = _mm512_set1_epi8(-1);
    if constexpr (C == Colour::bgra) {
        const uint8_t* a0 = rec->pbAlpha + y * rec->alphaStep;
        const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a0));
        const __m128i r1 = n > 1 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(a0 + rec->alphaStep)) : r0;
        const __m128i r2 = n > 2 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(a0 + 2 * rec->alphaStep)) : r0;
        const __m128i r3 = n > 3 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(a0 + 3 * rec->alphaStep)) : r0;
        a = _mm512_inserti32x4(_mm512_inserti32x4(_mm512_inserti32x4(_mm512_castsi128_si512(r0), r1, 1), r2, 2), r3,
                               3);
    }
    const __m512i bgLo = _mm512_unpacklo_epi8(b, g), bgHi = _mm512_unpackhi_epi8(b, g);
    const __m512i raLo = _mm512_unpacklo_epi8(r, a), raHi = _mm512_unpackhi_epi8(r, a);
    const __m512i px[4] = {_mm512_unpacklo_epi16(bgLo, raLo), _mm512_unpackhi_epi16(bgLo, raLo),
                           _mm512_unpacklo_epi16(bgHi, raHi), _mm512_unpackhi_epi16(bgHi, raHi)};
    if constexpr (C == Colour::bgr) {
        const __m512i three = lanes4(_mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
        __m512i t[4];
        for (int j = 0; j < 4; ++j)
            t[j] = _mm512_shuffle_epi8(px[j], three);
        put4(p, step, n, _mm512_or_si512(t[0], _mm512_bslli_epi128(t[1], 12)));
        put4(p + 16, step, n, _mm512_or_si512(_mm512_bsrli_epi128(t[1], 4), _mm512_bslli_epi128(t[2], 8)));
        put4(p + 32, step, n, _mm512_or_si512(_mm512_bsrli_epi128(t[2], 8), _mm512_bslli_epi128(t[3], 4)));
    } else if constexpr (Stream) {
        // Lane j of px[i] is bytes 16i.. of row j: transposed, each row is
        // one whole line in one store.
        const __m512i t0 = _mm512_shuffle_i32x4(px[0], px[1], 0x44), t1 = _mm512_shuffle_i32x4(px[2], px[3], 0x44);
        const __m512i t2 = _mm512_shuffle_i32x4(px[0], px[1], 0xEE), t3 = _mm512_shuffle_i32x4(px[2], px[3], 0xEE);
        const __m512i row[4] = {_mm512_shuffle_i32x4(t0, t1, 0x88), _mm512_shuffle_i32x4(t0, t1, 0xDD),
                                _mm512_shuffle_i32x4(t2, t3, 0x88), _mm512_shuffle_i32x4(t2, t3, 0xDD)};
        for (int j = 0; j < n; ++j)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(p + j * step), row[j]);
    } else {
        for (int j = 0; j < 4; ++j)
            put4(p + 16 * j, step, n, px[j]);
    }
}

template <Colour C, bool Stream = false>
void save_colour_mjpg422_avx512(const QV_SAVE_MCU* rec)
{
    const int h = static_cast<int>(rec->height < 8 ? rec->height : 8);
    for (int y = 0; y < h; y += 4) {
        __m512i b, g, r;
        convert4(rec->psMCU, y, b, g, r);
        put_rows4<C, Stream>(rec, y, h - y < 4 ? h - y : 4, b, g, r);
    }
}

// The non-temporal families' rows (BGR0, BGRA): streaming stores when the
// area's pointer and step are multiples of 64, else the temporal path.
template <Colour C>
void save_colour_mjpg422_avx512_non_temporal(const QV_SAVE_MCU* rec)
{
    static_assert(C != Colour::bgr, "BGR rows do not fill whole lines");
    const auto bits = reinterpret_cast<uintptr_t>(rec->pbImage[0]) | static_cast<uintptr_t>(rec->imageStep);
    if ((bits & 63) == 0)
        save_colour_mjpg422_avx512<C, true>(rec);
    else
        save_colour_mjpg422_avx512<C, false>(rec);
}

} // namespace
