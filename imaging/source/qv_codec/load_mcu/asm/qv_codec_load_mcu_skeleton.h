// The MCU loads on 128-bit vectors, written once for every source and block
// shape; each instruction set's unit instantiates its rows. A 16-pixel
// segment of an image row becomes 16-bit lanes: luma of pixels
// 0..7 and 8..15, and per pixel pair the chroma (packed sources) or the
// colour sums (RGB). Products keep their high 16 bits, which equals the
// per-term floors of the references. Loads are aligned only when the image
// pointer and step allow it, stores are aligned; nothing outside the area
// is read. Everything here has internal linkage.
#pragma once

#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

enum class Isa { sse2, ssse3, sse41 };
enum class Src { bgr, bgrx, bgra, uyvy, yuy2, yvyu, y16, y16a, y16x };
enum class Shape { dv422, mjpg422, mpeg2_422, dv411, dv411edge, dv420 };

constexpr bool rgb(Src s) { return s == Src::bgr || s == Src::bgrx || s == Src::bgra; }
constexpr bool board(Src s) { return s == Src::y16 || s == Src::y16a || s == Src::y16x; }
constexpr int segment_bytes(Src s)
{
    return s == Src::bgr ? 48 : (s == Src::bgrx || s == Src::bgra) ? 64 : (s == Src::y16a || s == Src::y16x) ? 48 : 32;
}

template <bool Aligned>
__m128i load(const uint8_t* p)
{
    if constexpr (Aligned)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    else
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store(int16_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i set16(int v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }

// Luma words of 8 pixels from their B, G and R words.
inline __m128i make_y(__m128i b, __m128i g, __m128i r)
{
    const __m128i tb = _mm_mulhi_epu16(_mm_slli_epi16(b, 8), set16(802));
    const __m128i tg = _mm_mulhi_epu16(_mm_slli_epi16(g, 8), set16(4130));
    const __m128i tr = _mm_mulhi_epu16(_mm_slli_epi16(r, 8), set16(2104));
    return _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(tb, tg), _mm_add_epi16(tr, set16(-3567))), 5);
}

// Chroma words from sums of 2 (Scale 7) or 4 (Scale 6) pixels.
template <int Scale>
__m128i make_cb(__m128i sb, __m128i sg, __m128i sr)
{
    const __m128i tb = _mm_mulhi_epu16(_mm_slli_epi16(sb, Scale), set16(3598));
    const __m128i tg = _mm_mulhi_epu16(_mm_slli_epi16(sg, Scale), set16(2384));
    const __m128i tr = _mm_mulhi_epu16(_mm_slli_epi16(sr, Scale), set16(1214));
    return _mm_srai_epi16(_mm_add_epi16(_mm_sub_epi16(tb, _mm_add_epi16(tg, tr)), set16(15)), 5);
}
template <int Scale>
__m128i make_cr(__m128i sb, __m128i sg, __m128i sr)
{
    const __m128i tr = _mm_mulhi_epu16(_mm_slli_epi16(sr, Scale), set16(3598));
    const __m128i tg = _mm_mulhi_epu16(_mm_slli_epi16(sg, Scale), set16(3013));
    const __m128i tb = _mm_mulhi_epu16(_mm_slli_epi16(sb, Scale), set16(585));
    return _mm_srai_epi16(_mm_add_epi16(_mm_sub_epi16(tr, _mm_add_epi16(tg, tb)), set16(15)), 5);
}

// Sums of neighbouring words, as words: 8 words to 4 sums, twice.
inline __m128i pair_sums(__m128i lo, __m128i hi)
{
    return _mm_packs_epi32(_mm_madd_epi16(lo, set16(1)), _mm_madd_epi16(hi, set16(1)));
}

// Rounded means of neighbouring words (halves up): 8 words to 4, twice.
inline __m128i pair_means(__m128i lo, __m128i hi)
{
    const __m128i low = _mm_set1_epi32(0xFFFF);
    const __m128i a = _mm_avg_epu16(_mm_and_si128(lo, low), _mm_srli_epi32(lo, 16));
    const __m128i b = _mm_avg_epu16(_mm_and_si128(hi, low), _mm_srli_epi32(hi, 16));
    return _mm_packs_epi32(a, b);
}

// One 16-pixel segment, as lanes.
struct Segment {
    __m128i y0, y1;   // luma words (RGB: centred; packed: the bytes)
    __m128i u, v;     // packed: chroma words of pairs 0..7
    __m128i b[2], g[2], r[2]; // RGB: colour words of pixels 0..7 and 8..15
    __m128i alpha;    // BGRA, Y16A: the 16 alpha bytes
};

// Four pixels of 32-bit lanes (B | G << 8 | R << 16 | A << 24) from the
// 48 bytes of a BGR segment: group j is bytes 12j..12j+11.
template <Isa I>
void bgr_groups(__m128i a, __m128i b, __m128i c, __m128i lanes[4])
{
    __m128i g[4];
    if constexpr (I == Isa::sse2) {
        g[0] = a;
        g[1] = _mm_or_si128(_mm_srli_si128(a, 12), _mm_slli_si128(b, 4));
        g[2] = _mm_or_si128(_mm_srli_si128(b, 8), _mm_slli_si128(c, 8));
        g[3] = _mm_srli_si128(c, 4);
        for (int j = 0; j < 4; ++j) {
            const __m128i p01 = _mm_unpacklo_epi32(g[j], _mm_srli_si128(g[j], 3));
            const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(g[j], 6), _mm_srli_si128(g[j], 9));
            lanes[j] = _mm_unpacklo_epi64(p01, p23);
        }
    } else {
        g[0] = a;
        g[1] = _mm_alignr_epi8(b, a, 12);
        g[2] = _mm_alignr_epi8(c, b, 8);
        g[3] = _mm_srli_si128(c, 4);
        const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        for (int j = 0; j < 4; ++j)
            lanes[j] = _mm_shuffle_epi8(g[j], spread);
    }
}

// Byte Shift of each of 8 lanes (two vectors) as words.
template <Isa I, int Shift>
__m128i channel(__m128i l0, __m128i l1)
{
    if constexpr (I == Isa::sse2) {
        const __m128i m = _mm_set1_epi32(0xFF);
        return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(l0, Shift), m), _mm_and_si128(_mm_srli_epi32(l1, Shift), m));
    } else {
        // The channel's four bytes of each vector, zero-extended to words.
        const int k = Shift / 8;
        const __m128i pick = _mm_setr_epi8(k, -1, k + 4, -1, k + 8, -1, k + 12, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        return _mm_unpacklo_epi64(_mm_shuffle_epi8(l0, pick), _mm_shuffle_epi8(l1, pick));
    }
}

// Always inline: a unit holds every row of its instruction set, so a
// segment read has several callers there, and out of line its Segment goes
// through memory, which cost the RGB rows up to a tenth of their time.
template <Isa I, Src S, bool Aligned>
[[gnu::always_inline]] inline Segment read_segment(const uint8_t* p)
{
    Segment s;
    if constexpr (rgb(S)) {
        __m128i lanes[4];
        if constexpr (S == Src::bgr) {
            bgr_groups<I>(load<Aligned>(p), load<Aligned>(p + 16), load<Aligned>(p + 32), lanes);
        } else {
            for (int j = 0; j < 4; ++j)
                lanes[j] = load<Aligned>(p + 16 * j);
        }
        for (int h = 0; h < 2; ++h) {
            s.b[h] = channel<I, 0>(lanes[2 * h], lanes[2 * h + 1]);
            s.g[h] = channel<I, 8>(lanes[2 * h], lanes[2 * h + 1]);
            s.r[h] = channel<I, 16>(lanes[2 * h], lanes[2 * h + 1]);
        }
        s.y0 = make_y(s.b[0], s.g[0], s.r[0]);
        s.y1 = make_y(s.b[1], s.g[1], s.r[1]);
        if constexpr (S == Src::bgra) {
            const __m128i a0 = _mm_packs_epi32(_mm_srli_epi32(lanes[0], 24), _mm_srli_epi32(lanes[1], 24));
            const __m128i a1 = _mm_packs_epi32(_mm_srli_epi32(lanes[2], 24), _mm_srli_epi32(lanes[3], 24));
            s.alpha = _mm_packus_epi16(a0, a1);
        }
    } else if constexpr (board(S)) {
        const __m128i y = load<Aligned>(p);
        const __m128i uv = load<Aligned>(p + (S == Src::y16 ? 16 : 32));
        if constexpr (S == Src::y16a)
            s.alpha = load<Aligned>(p + 16);
        if constexpr (I == Isa::sse41) {
            s.y0 = _mm_cvtepu8_epi16(y);
            s.y1 = _mm_cvtepu8_epi16(_mm_srli_si128(y, 8));
            s.u = _mm_cvtepu8_epi16(uv);
            s.v = _mm_cvtepu8_epi16(_mm_srli_si128(uv, 8));
        } else {
            const __m128i z = _mm_setzero_si128();
            s.y0 = _mm_unpacklo_epi8(y, z);
            s.y1 = _mm_unpackhi_epi8(y, z);
            s.u = _mm_unpacklo_epi8(uv, z);
            s.v = _mm_unpackhi_epi8(uv, z);
        }
    } else {
        const __m128i v0 = load<Aligned>(p), v1 = load<Aligned>(p + 16);
        if constexpr (I == Isa::sse2) {
            const __m128i lowByte = set16(0xFF), lowWord = _mm_set1_epi32(0xFFFF);
            __m128i c0, c1;
            if constexpr (S == Src::uyvy) {
                s.y0 = _mm_srli_epi16(v0, 8);
                s.y1 = _mm_srli_epi16(v1, 8);
                c0 = _mm_and_si128(v0, lowByte);
                c1 = _mm_and_si128(v1, lowByte);
            } else {
                s.y0 = _mm_and_si128(v0, lowByte);
                s.y1 = _mm_and_si128(v1, lowByte);
                c0 = _mm_srli_epi16(v0, 8);
                c1 = _mm_srli_epi16(v1, 8);
            }
            const __m128i first = _mm_packs_epi32(_mm_and_si128(c0, lowWord), _mm_and_si128(c1, lowWord));
            const __m128i second = _mm_packs_epi32(_mm_srli_epi32(c0, 16), _mm_srli_epi32(c1, 16));
            s.u = S == Src::yvyu ? second : first;
            s.v = S == Src::yvyu ? first : second;
        } else {
            // Luma bytes, then the four U and the four V bytes of the vector.
            const __m128i order = S == Src::uyvy   ? _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14)
                                  : S == Src::yuy2 ? _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15)
                                                   : _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 3, 7, 11, 15, 1, 5, 9, 13);
            const __m128i s0 = _mm_shuffle_epi8(v0, order), s1 = _mm_shuffle_epi8(v1, order);
            const __m128i z = _mm_setzero_si128();
            s.y0 = _mm_unpacklo_epi8(s0, z);
            s.y1 = _mm_unpacklo_epi8(s1, z);
            const __m128i uv = _mm_unpackhi_epi32(s0, s1); // U0..3 U4..7 V0..3 V4..7
            s.u = _mm_unpacklo_epi8(uv, z);
            s.v = _mm_unpackhi_epi8(uv, z);
        }
    }
    return s;
}

// Pair chroma of a segment, centred (RGB from the pair sums).
template <Src S>
void pair_chroma(const Segment& s, __m128i& cb, __m128i& cr)
{
    if constexpr (rgb(S)) {
        const __m128i sb = pair_sums(s.b[0], s.b[1]), sg = pair_sums(s.g[0], s.g[1]), sr = pair_sums(s.r[0], s.r[1]);
        cb = make_cb<7>(sb, sg, sr);
        cr = make_cr<7>(sb, sg, sr);
    } else {
        cb = _mm_sub_epi16(s.u, set16(128));
        cr = _mm_sub_epi16(s.v, set16(128));
    }
}

// Quad chroma of a segment: 4 values in the low half (RGB from quad sums;
// packed the rounded mean of two pair samples), centred; the high half is
// another segment's (lo and hi are the two segments).
template <Src S>
void quad_chroma(const Segment& lo, const Segment& hi, __m128i& cb, __m128i& cr)
{
    if constexpr (rgb(S)) {
        auto quad = [](const Segment& s, int c) {
            const __m128i* w = c == 0 ? s.b : c == 1 ? s.g : s.r;
            return _mm_madd_epi16(pair_sums(w[0], w[1]), set16(1)); // four quad sums as 32 bits
        };
        const __m128i sb = _mm_packs_epi32(quad(lo, 0), quad(hi, 0));
        const __m128i sg = _mm_packs_epi32(quad(lo, 1), quad(hi, 1));
        const __m128i sr = _mm_packs_epi32(quad(lo, 2), quad(hi, 2));
        cb = make_cb<6>(sb, sg, sr);
        cr = make_cr<6>(sb, sg, sr);
    } else {
        cb = _mm_sub_epi16(pair_means(lo.u, hi.u), set16(128));
        cr = _mm_sub_epi16(pair_means(lo.v, hi.v), set16(128));
    }
}

// Packed luma words centred; RGB luma already is.
template <Src S>
__m128i centred_luma(__m128i y)
{
    if constexpr (rgb(S))
        return y;
    else
        return _mm_sub_epi16(y, set16(128));
}

inline void prefetch(const uint8_t* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_NTA); }

template <Isa I, Src S, Shape Sh, bool Aligned>
void load_rows(const QV_LOAD_MCU* p)
{
    int16_t* mcu = p->psMCU[0];
    const uint8_t* image = p->pbImage[0];
    const ptrdiff_t step = p->imageStep;
    constexpr int seg = segment_bytes(S);
    if constexpr (Sh == Shape::dv422 || Sh == Shape::mjpg422 || Sh == Shape::mpeg2_422) {
        constexpr int cbAt = Sh == Shape::dv422 ? 192 : Sh == Shape::mjpg422 ? 128 : 256;
        constexpr int crAt = Sh == Shape::dv422 ? 128 : Sh == Shape::mjpg422 ? 192 : 320;
        const uint32_t height = p->height;
        for (uint32_t r = 0; r < height; ++r) {
            const uint8_t* row = image + static_cast<ptrdiff_t>(r) * step;
            if (r + 1 < height)
                prefetch(row + step);
            const Segment s = read_segment<I, S, Aligned>(row);
            __m128i cb, cr, y0, y1;
            pair_chroma<S>(s, cb, cr);
            y0 = centred_luma<S>(s.y0);
            y1 = centred_luma<S>(s.y1);
            if constexpr (Sh == Shape::mpeg2_422) {
                // MPEG-2 keeps 0..255: packed samples as they are.
                const __m128i level = set16(128);
                y0 = _mm_add_epi16(y0, level);
                y1 = _mm_add_epi16(y1, level);
                cb = _mm_add_epi16(cb, level);
                cr = _mm_add_epi16(cr, level);
            }
            store(mcu + 8 * r, y0);
            store(mcu + 64 + 8 * r, y1);
            store(mcu + cbAt + 8 * r, cb);
            store(mcu + crAt + 8 * r, cr);
            if constexpr (S == Src::bgra || S == Src::y16a)
                _mm_store_si128(reinterpret_cast<__m128i*>(p->pbAlpha + static_cast<ptrdiff_t>(r) * p->alphaStep),
                                s.alpha);
        }
    } else if constexpr (Sh == Shape::dv411) {
        for (int r = 0; r < 8; ++r) {
            const uint8_t* row = image + r * step;
            if (r < 7)
                prefetch(row + step);
            const Segment a = read_segment<I, S, Aligned>(row), b = read_segment<I, S, Aligned>(row + seg);
            store(mcu + 8 * r, centred_luma<S>(a.y0));
            store(mcu + 64 + 8 * r, centred_luma<S>(a.y1));
            store(mcu + 128 + 8 * r, centred_luma<S>(b.y0));
            store(mcu + 192 + 8 * r, centred_luma<S>(b.y1));
            __m128i cb, cr;
            quad_chroma<S>(a, b, cb, cr);
            store(mcu + 256 + 8 * r, cr);
            store(mcu + 320 + 8 * r, cb);
        }
    } else if constexpr (Sh == Shape::dv411edge) {
        // Rows r and r + 8 together: their chroma share one block row.
        for (int r = 0; r < 8; ++r) {
            const uint8_t* top = image + r * step;
            const uint8_t* bottom = top + 8 * step;
            if (r < 7) {
                prefetch(top + step);
                prefetch(bottom + step);
            }
            const Segment a = read_segment<I, S, Aligned>(top), b = read_segment<I, S, Aligned>(bottom);
            store(mcu + 8 * r, centred_luma<S>(a.y0));
            store(mcu + 64 + 8 * r, centred_luma<S>(a.y1));
            store(mcu + 128 + 8 * r, centred_luma<S>(b.y0));
            store(mcu + 192 + 8 * r, centred_luma<S>(b.y1));
            __m128i cb, cr;
            quad_chroma<S>(a, b, cb, cr);
            store(mcu + 256 + 8 * r, cr);
            store(mcu + 320 + 8 * r, cb);
        }
    } else {
        static_assert(Sh == Shape::dv420);
        for (int r = 0; r < 16; ++r) {
            const uint8_t* row = image + r * step;
            if (r < 15)
                prefetch(row + step);
            const Segment s = read_segment<I, S, Aligned>(row);
            const int band = r / 8, br = r % 8;
            store(mcu + 128 * band + 8 * br, centred_luma<S>(s.y0));
            store(mcu + 128 * band + 64 + 8 * br, centred_luma<S>(s.y1));
            // Bit 1 of the row number: Cr rows (clear) or Cb rows (set).
            const bool toCb = (r & 2) != 0;
            const int k = 2 * (r / 4) + (r & 1);
            __m128i cb, cr;
            pair_chroma<S>(s, cb, cr);
            store(mcu + (toCb ? 320 : 256) + 8 * k, toCb ? cb : cr);
        }
    }
}

template <Isa I, Src S, Shape Sh>
void load_mcu(const QV_LOAD_MCU* p)
{
    if (((reinterpret_cast<uintptr_t>(p->pbImage[0]) | static_cast<uintptr_t>(p->imageStep)) & 15) == 0)
        load_rows<I, S, Sh, true>(p);
    else
        load_rows<I, S, Sh, false>(p);
}

// MPEG-2 4:2:0 from packed 4:2:2: the byte order from a three-row table of
// shuffle masks (luma bytes, then U, then V), rows UYVY, YUY2, YVYU; every
// other colorFormat takes the YUY2 row, as the reference reads it.
struct XyzyOrders {
    alignas(16) int8_t m[3][16];
};
constexpr XyzyOrders kXyzyOrders = {{
    {1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14},
    {0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15},
    {0, 2, 4, 6, 8, 10, 12, 14, 3, 7, 11, 15, 1, 5, 9, 13},
}};

inline const int8_t* xyzy_order(uint32_t colorFormat)
{
    const uint32_t row = colorFormat - QV_FORMAT_UYVY;
    return kXyzyOrders.m[row < 3 ? row : 1];
}

// One row of 16 pixels: luma bytes 0..15, U bytes, V bytes (8 each), zero
// extended to words.
template <bool Aligned>
void xyzy_row(const uint8_t* row, __m128i order, __m128i& y0, __m128i& y1, __m128i& u, __m128i& v)
{
    const __m128i s0 = _mm_shuffle_epi8(load<Aligned>(row), order);
    const __m128i s1 = _mm_shuffle_epi8(load<Aligned>(row + 16), order);
    const __m128i z = _mm_setzero_si128();
    y0 = _mm_unpacklo_epi8(s0, z);
    y1 = _mm_unpacklo_epi8(s1, z);
    const __m128i uv = _mm_unpackhi_epi32(s0, s1);
    u = _mm_unpacklo_epi8(uv, z);
    v = _mm_unpackhi_epi8(uv, z);
}

// A pair of rows a step; an odd height pairs the last row with itself.
template <bool Aligned>
void xyzy_rows(const QV_LOAD_MCU* p)
{
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(xyzy_order(p->colorFormat)));
    int16_t* luma = p->psMCU[0];
    int16_t* cb = p->psMCU[1];
    int16_t* cr = p->psMCU[1] + 64;
    const uint32_t height = p->height;
    for (uint32_t y = 0; y < height; y += 2) {
        const uint8_t* upper = p->pbImage[0] + static_cast<ptrdiff_t>(y) * p->imageStep;
        const bool two = y + 1 < height;
        const uint8_t* lower = two ? upper + p->imageStep : upper;
        if (y + 2 < height)
            prefetch(lower + p->imageStep);
        __m128i a0, a1, au, av, b0, b1, bu, bv;
        xyzy_row<Aligned>(upper, order, a0, a1, au, av);
        xyzy_row<Aligned>(lower, order, b0, b1, bu, bv);
        store(luma + 8 * y, a0);
        store(luma + 64 + 8 * y, a1);
        if (two) {
            store(luma + 8 * y + 8, b0);
            store(luma + 64 + 8 * y + 8, b1);
        }
        store(cb + 4 * y, _mm_avg_epu16(au, bu));
        store(cr + 4 * y, _mm_avg_epu16(av, bv));
    }
}

// A template, so that only the SSSE3 unit that calls it instantiates it.
template <class = void>
void load_xyzy(const QV_LOAD_MCU* p)
{
    if (((reinterpret_cast<uintptr_t>(p->pbImage[0]) | static_cast<uintptr_t>(p->imageStep)) & 31) == 0)
        xyzy_rows<true>(p);
    else
        xyzy_rows<false>(p);
}

} // namespace
