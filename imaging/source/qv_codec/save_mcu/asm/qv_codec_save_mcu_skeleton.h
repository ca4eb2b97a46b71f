// The MCU saves on 128-bit vectors, written once for every shape and
// layout; each row unit instantiates one with its instruction set. An output
// row of 16 pixels becomes 16-bit lanes: luma of pixels 0..7 and 8..15 and,
// for the colour layouts, 128 times each pixel's chroma mean (its exact
// scaled sum), or for the YUV layouts the chroma bytes of 8 pixel pairs.
// Colour samples are clamped to -256..255 first, so every 16-bit step below
// is exact and each product's high half is the per-term floor. Stores are
// streaming, aligned or unaligned by the area's pointer and step; no fence
// follows the streaming ones. Everything here has internal linkage.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

enum class Isa { sse2, ssse3 };
enum class Out { bgr, bgr0, bgra, uyvy, yuy2, yvyu, y16, y160, y16a, ayuv, zyuv, y41p };
enum class Shape { dv411, dv411edge, dv420, mjpg420, mjpg422, dv422, mpeg2_422 };
enum class Store { unaligned, aligned, stream };

constexpr bool colour(Out o) { return o == Out::bgr || o == Out::bgr0 || o == Out::bgra; }

// Bytes of 16 pixels of a layout.
constexpr int bytes16(Out o)
{
    switch (o) {
    case Out::bgr: return 48;
    case Out::bgr0:
    case Out::bgra:
    case Out::ayuv:
    case Out::zyuv: return 64;
    case Out::y160:
    case Out::y16a: return 48;
    case Out::y41p: return 24;
    default: return 32;
    }
}

// The layouts whose rows stream when pointer and step are multiples of 64.
constexpr bool streams(Shape s, Out o)
{
    if (o == Out::bgr0)
        return s == Shape::dv411 || s == Shape::dv411edge || s == Shape::dv420;
    return s == Shape::dv411 && (o == Out::uyvy || o == Out::yuy2 || o == Out::yvyu || o == Out::y16);
}

inline __m128i set16(int v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }

inline __m128i load(const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

template <Store S>
void put(uint8_t* p, __m128i v)
{
    if constexpr (S == Store::stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else if constexpr (S == Store::aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline void put8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

inline __m128i clamp_colour(__m128i v) { return _mm_min_epi16(_mm_max_epi16(v, set16(-256)), set16(255)); }

// MPEG-2 codes: clamped to -128..383, then centred.
inline __m128i centre_mpeg2(__m128i v)
{
    return _mm_sub_epi16(_mm_min_epi16(_mm_max_epi16(v, set16(-128)), set16(383)), set16(128));
}

// Lane i + 1 in lane i, the last valid lane (`Last`) repeated.
template <int Last>
__m128i next_lane(__m128i c)
{
    return _mm_insert_epi16(_mm_srli_si128(c, 2), _mm_extract_epi16(c, Last), Last);
}

// Video bytes of 8 centred samples, in the low 8 bytes.
inline __m128i video_bytes(__m128i c) { return _mm_packus_epi16(_mm_adds_epi16(c, set16(128)), _mm_setzero_si128()); }

// Per pixel of a 16-pixel row, the sum of its chroma pair: columns x/2
// alone counted twice on even x and on x = 15, x/2 and x/2 + 1 on odd x.
struct PairSums {
    __m128i lo, hi;
};
template <Isa I>
PairSums pair_sums(__m128i c)
{
    const __m128i n = next_lane<7>(c);
    if constexpr (I == Isa::ssse3) {
        const __m128i twice = _mm_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7);
        const __m128i twiceHi = _mm_setr_epi8(8, 9, 8, 9, 10, 11, 10, 11, 12, 13, 12, 13, 14, 15, 14, 15);
        return {_mm_adds_epi16(_mm_shuffle_epi8(c, twice), _mm_unpacklo_epi16(c, n)),
                _mm_adds_epi16(_mm_shuffle_epi8(c, twiceHi), _mm_unpackhi_epi16(c, n))};
    } else {
        return {_mm_adds_epi16(_mm_unpacklo_epi16(c, c), _mm_unpacklo_epi16(c, n)),
                _mm_adds_epi16(_mm_unpackhi_epi16(c, c), _mm_unpackhi_epi16(c, n))};
    }
}

// One channel of 8 pixels from the clamped luma and the scaled chroma.
inline __m128i luma_term(__m128i y) { return _mm_mulhi_epi16(_mm_slli_epi16(y, 7), set16(9539)); }

struct Colour16 {
    __m128i b, g, r; // bytes of 16 pixels
};

// The chroma terms of 16 pixels, apart from the luma so rows that share a
// chroma row share them. With clamped samples no sum below saturates, so
// the two green terms may meet first.
struct ChromaTerms {
    __m128i b[2], g[2], r[2];
};
inline ChromaTerms chroma_terms(const __m128i cb[2], const __m128i cr[2])
{
    ChromaTerms t;
    for (int h = 0; h < 2; ++h) {
        t.b[h] = _mm_mulhi_epi16(cb[h], set16(16525));
        t.g[h] = _mm_adds_epi16(_mm_mulhi_epi16(cb[h], set16(3209)), _mm_mulhi_epi16(cr[h], set16(6660)));
        t.r[h] = _mm_mulhi_epi16(cr[h], set16(13075));
    }
    return t;
}

inline Colour16 convert16(const __m128i y[2], const ChromaTerms& t)
{
    __m128i b[2], g[2], r[2];
    for (int h = 0; h < 2; ++h) {
        const __m128i yt = _mm_adds_epi16(luma_term(y[h]), set16(2096));
        b[h] = _mm_srai_epi16(_mm_adds_epi16(yt, t.b[h]), 4);
        g[h] = _mm_srai_epi16(_mm_subs_epi16(yt, t.g[h]), 4);
        r[h] = _mm_srai_epi16(_mm_adds_epi16(yt, t.r[h]), 4);
    }
    return {_mm_packus_epi16(b[0], b[1]), _mm_packus_epi16(g[0], g[1]), _mm_packus_epi16(r[0], r[1])};
}

inline Colour16 convert16(const __m128i y[2], const __m128i cb[2], const __m128i cr[2])
{
    return convert16(y, chroma_terms(cb, cr));
}

// Four pixels of 3 bytes from four of 4 bytes (the fourth byte ignored), in
// the low 12 bytes.
template <Isa I>
__m128i pack3(__m128i px)
{
    if constexpr (I == Isa::ssse3) {
        return _mm_shuffle_epi8(px, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
    } else {
        const __m128i t = _mm_or_si128(_mm_and_si128(px, _mm_set1_epi64x(0xFFFFFF)),
                                       _mm_and_si128(_mm_srli_epi64(px, 8), _mm_set1_epi64x(0xFFFFFF000000)));
        return _mm_or_si128(_mm_and_si128(t, _mm_set_epi64x(0, 0xFFFFFFFFFFFF)),
                            _mm_and_si128(_mm_srli_si128(t, 2), _mm_set_epi64x(0xFFFFFFFF, static_cast<long long>(0xFFFF000000000000ull))));
    }
}

// Sh, the row's shape, is unused but for giving each shape's rows instances
// of their own, kept from folding: a unit holds an instruction set's rows,
// and instances shared or folded across shapes would have many callers,
// which GCC would inline otherwise than each row's own unit did.
template <Isa I, Shape Sh, Out O, Store S>
QV_NO_ICF void put_colour16(uint8_t* p, const Colour16& c, __m128i alpha)
{
    const __m128i a = O == Out::bgra ? alpha : _mm_set1_epi8(-1);
    const __m128i bgLo = _mm_unpacklo_epi8(c.b, c.g), bgHi = _mm_unpackhi_epi8(c.b, c.g);
    const __m128i raLo = _mm_unpacklo_epi8(c.r, a), raHi = _mm_unpackhi_epi8(c.r, a);
    const __m128i px[4] = {_mm_unpacklo_epi16(bgLo, raLo), _mm_unpackhi_epi16(bgLo, raLo),
                           _mm_unpacklo_epi16(bgHi, raHi), _mm_unpackhi_epi16(bgHi, raHi)};
    if constexpr (O == Out::bgr) {
        __m128i g[4];
        for (int j = 0; j < 4; ++j)
            g[j] = pack3<I>(px[j]);
        put<S>(p, _mm_or_si128(g[0], _mm_slli_si128(g[1], 12)));
        put<S>(p + 16, _mm_or_si128(_mm_srli_si128(g[1], 4), _mm_slli_si128(g[2], 8)));
        put<S>(p + 32, _mm_or_si128(_mm_srli_si128(g[2], 8), _mm_slli_si128(g[3], 4)));
    } else {
        for (int j = 0; j < 4; ++j)
            put<S>(p + 16 * j, px[j]);
    }
}

// 16 pixels of a YUV layout from 16 luma bytes, the chroma bytes of their 8
// pairs (low 8 bytes of u and v) and 16 alpha bytes.
template <Out O, Store S>
void put_yuv16(uint8_t* p, __m128i y, __m128i u, __m128i v, __m128i alpha)
{
    if constexpr (O == Out::uyvy || O == Out::yuy2 || O == Out::yvyu) {
        const __m128i c = O == Out::yvyu ? _mm_unpacklo_epi8(v, u) : _mm_unpacklo_epi8(u, v);
        if constexpr (O == Out::uyvy) {
            put<S>(p, _mm_unpacklo_epi8(c, y));
            put<S>(p + 16, _mm_unpackhi_epi8(c, y));
        } else {
            put<S>(p, _mm_unpacklo_epi8(y, c));
            put<S>(p + 16, _mm_unpackhi_epi8(y, c));
        }
    } else if constexpr (O == Out::y16) {
        put<S>(p, y);
        put<S>(p + 16, _mm_unpacklo_epi64(u, v));
    } else if constexpr (O == Out::y160 || O == Out::y16a) {
        put<S>(p, y);
        put<S>(p + 16, O == Out::y16a ? alpha : _mm_set1_epi8(-1));
        put<S>(p + 32, _mm_unpacklo_epi64(u, v));
    } else if constexpr (O == Out::ayuv || O == Out::zyuv) {
        const __m128i a = O == Out::ayuv ? alpha : _mm_set1_epi8(-1);
        const __m128i vu = _mm_unpacklo_epi8(v, u);
        const __m128i vuLo = _mm_unpacklo_epi16(vu, vu), vuHi = _mm_unpackhi_epi16(vu, vu);
        const __m128i yaLo = _mm_unpacklo_epi8(y, a), yaHi = _mm_unpackhi_epi8(y, a);
        put<S>(p, _mm_unpacklo_epi16(vuLo, yaLo));
        put<S>(p + 16, _mm_unpackhi_epi16(vuLo, yaLo));
        put<S>(p + 32, _mm_unpacklo_epi16(vuHi, yaHi));
        put<S>(p + 48, _mm_unpackhi_epi16(vuHi, yaHi));
    } else if constexpr (O == Out::y41p) {
        // Two groups of 8 pixels, 24 bytes in 8-byte pieces. The Y41P chroma
        // of a group is the bytes of pairs 0 and 2 of its four.
        const __m128i uv = _mm_unpacklo_epi8(u, v); // U0 V0 U1 V1 ... of the 8 pairs
        const __m128i pick = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_shufflehi_epi16(uv, 0x08), 0x08), 0xE8);
        const __m128i g0 = _mm_unpacklo_epi8(pick, y);                    // U Y0 V Y1 U Y2 V Y3 of group 0, then group 1
        const __m128i t0 = _mm_srli_si128(y, 4);                          // Y4..Y7 of group 0 first
        const __m128i g1 = _mm_unpacklo_epi8(_mm_srli_si128(pick, 4), _mm_srli_si128(y, 8));
        put8(p, g0);
        put8(p + 8, _mm_unpacklo_epi32(t0, g1));
        put8(p + 16, _mm_unpacklo_epi32(_mm_srli_si128(g1, 4), _mm_srli_si128(y, 12)));
    }
}

// Chroma bytes of the 4:1:1 pairs of one segment: column k on even pairs,
// the mean of the bytes of k and k + 1 on odd ones (16 pairs from 8
// columns, or the low 8 from 4).
template <Isa I>
__m128i quarter_pairs(__m128i bytes, __m128i next)
{
    const __m128i mean = _mm_avg_epu8(bytes, next);
    if constexpr (I == Isa::ssse3)
        return _mm_shuffle_epi8(_mm_unpacklo_epi64(bytes, mean),
                                _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
    else
        return _mm_unpacklo_epi8(bytes, mean);
}

// Columns 2H and 2H + 1 each repeated over their four pixels.
template <Isa I, int H>
__m128i repeat4(__m128i c)
{
    if constexpr (I == Isa::ssse3) {
        constexpr char k = static_cast<char>(4 * H);
        return _mm_shuffle_epi8(c, _mm_setr_epi8(k, k + 1, k, k + 1, k, k + 1, k, k + 1, k + 2, k + 3, k + 2, k + 3,
                                                 k + 2, k + 3, k + 2, k + 3));
    } else {
        const __m128i t = H < 2 ? _mm_unpacklo_epi16(c, c) : _mm_unpackhi_epi16(c, c);
        return (H & 1) ? _mm_unpackhi_epi32(t, t) : _mm_unpacklo_epi32(t, t);
    }
}

// 128 times the chroma mean of pixels 8H..8H + 7 of a 4:1:1 segment.
template <Isa I, int H>
__m128i quarter_chroma(__m128i c, __m128i next)
{
    const __m128i w = _mm_setr_epi16(4, 3, 2, 1, 4, 3, 2, 1), wn = _mm_setr_epi16(0, 1, 2, 3, 0, 1, 2, 3);
    const __m128i sum = _mm_adds_epi16(_mm_mullo_epi16(repeat4<I, H>(c), w), _mm_mullo_epi16(repeat4<I, H>(next), wn));
    return _mm_slli_epi16(sum, 5);
}

// One 4:1:1 image row of 16 pixels: luma blocks l0, l1 (row pointers), the
// chroma segment as lanes c0.. of cr and cb with `next` lanes, pixels
// 16 * Part onwards of the segment; Sh as for put_colour16.
template <Isa I, Shape Sh, Out O, Store S, int Part>
QV_NO_ICF void dv411_16_step(uint8_t* p, const int16_t* l0, const int16_t* l1, __m128i cb, __m128i cbn, __m128i cr,
                             __m128i crn)
{
    if constexpr (colour(O)) {
        const __m128i y[2] = {clamp_colour(load(l0)), clamp_colour(load(l1))};
        const __m128i b[2] = {quarter_chroma<I, 2 * Part>(cb, cbn), quarter_chroma<I, 2 * Part + 1>(cb, cbn)};
        const __m128i r[2] = {quarter_chroma<I, 2 * Part>(cr, crn), quarter_chroma<I, 2 * Part + 1>(cr, crn)};
        put_colour16<I, Sh, O, S>(p, convert16(y, b, r), _mm_setzero_si128());
    } else {
        const __m128i yb = _mm_packus_epi16(_mm_adds_epi16(load(l0), set16(128)), _mm_adds_epi16(load(l1), set16(128)));
        __m128i u, v;
        if constexpr (O == Out::y41p) {
            // Y41P takes each column's own byte: pairs 2k carry column k.
            const __m128i ub = video_bytes(cb), vb = video_bytes(cr);
            u = _mm_unpacklo_epi8(ub, ub);
            v = _mm_unpacklo_epi8(vb, vb);
        } else {
            u = quarter_pairs<I>(video_bytes(cb), video_bytes(cbn));
            v = quarter_pairs<I>(video_bytes(cr), video_bytes(crn));
        }
        if constexpr (Part == 1) {
            u = _mm_srli_si128(u, 8);
            v = _mm_srli_si128(v, 8);
        }
        put_yuv16<O, S>(p, yb, u, v, _mm_setzero_si128());
    }
}

template <Isa I, Shape Sh, Out O, Store S, int Part>
[[gnu::noinline]] QV_NO_ICF void dv411_16_apart(uint8_t* p, const int16_t* l0, const int16_t* l1, __m128i cb,
                                                __m128i cbn, __m128i cr, __m128i crn)
{
    dv411_16_step<I, Sh, O, S, Part>(p, l0, l1, cb, cbn, cr, crn);
}

// The BGR edge rows keep their 16-pixel step out of line, as their own
// units did: GCC inlines by what the whole unit would grow, so in a unit of
// many rows it took the edge walk out of line instead.
template <Isa I, Shape Sh, Out O, Store S, int Part>
void dv411_16(uint8_t* p, const int16_t* l0, const int16_t* l1, __m128i cb, __m128i cbn, __m128i cr, __m128i crn)
{
    if constexpr (Sh == Shape::dv411edge && O == Out::bgr)
        dv411_16_apart<I, Sh, O, S, Part>(p, l0, l1, cb, cbn, cr, crn);
    else
        dv411_16_step<I, Sh, O, S, Part>(p, l0, l1, cb, cbn, cr, crn);
}

template <Isa I, Out O, Store S>
void dv411_rows(const QV_SAVE_MCU* rec)
{
    const int16_t* mcu = rec->psMCU;
    for (int r = 0; r < 8; ++r) {
        uint8_t* row = rec->pbImage[0] + r * rec->imageStep;
        __m128i cr = load(mcu + 256 + 8 * r), cb = load(mcu + 320 + 8 * r);
        if constexpr (colour(O)) {
            cr = clamp_colour(cr);
            cb = clamp_colour(cb);
        }
        const __m128i crn = next_lane<7>(cr), cbn = next_lane<7>(cb);
        dv411_16<I, Shape::dv411, O, S, 0>(row, mcu + 8 * r, mcu + 64 + 8 * r, cb, cbn, cr, crn);
        dv411_16<I, Shape::dv411, O, S, 1>(row + bytes16(O), mcu + 128 + 8 * r, mcu + 192 + 8 * r, cb, cbn, cr, crn);
    }
}

template <Isa I, Out O, Store S>
void dv411edge_rows(const QV_SAVE_MCU* rec)
{
    const int16_t* mcu = rec->psMCU;
    for (int r = 0; r < 8; ++r) {
        __m128i cr = load(mcu + 256 + 8 * r), cb = load(mcu + 320 + 8 * r);
        if constexpr (colour(O)) {
            cr = clamp_colour(cr);
            cb = clamp_colour(cb);
        }
        for (int band = 0; band < 2; ++band) {
            // The band's four columns in lanes 0..3, column 3 repeated next.
            const __m128i sr = band ? _mm_srli_si128(cr, 8) : cr, sb = band ? _mm_srli_si128(cb, 8) : cb;
            uint8_t* row = rec->pbImage[0] + (r + 8 * band) * rec->imageStep;
            dv411_16<I, Shape::dv411edge, O, S, 0>(row, mcu + 128 * band + 8 * r, mcu + 128 * band + 64 + 8 * r, sb,
                                                   next_lane<3>(sb), sr, next_lane<3>(sr));
        }
    }
}

// DV 4:2:0: the chroma lines of output row R (as the reference's table).
inline int dv420_lines(int R, int& a, int& b)
{
    const int f = R & 1, k = R >> 1;
    if (k % 2 == 0 || k == 7) {
        a = b = (k == 7 ? 6 : k) + f;
        return 1;
    }
    a = k - 1 + f;
    b = k + 1 + f;
    return 2;
}

template <Isa I, Out O, Store S>
void dv420_rows(const QV_SAVE_MCU* rec)
{
    const int16_t* mcu = rec->psMCU;
    for (int R = 0; R < 16; ++R) {
        uint8_t* row = rec->pbImage[0] + R * rec->imageStep;
        const int16_t* luma = mcu + 128 * (R / 8) + 8 * (R % 8);
        int la, lb;
        const int lines = dv420_lines(R, la, lb);
        if constexpr (colour(O)) {
            const __m128i y[2] = {clamp_colour(load(luma)), clamp_colour(load(luma + 64))};
            auto scaled = [&](const int16_t* c, __m128i out[2]) {
                PairSums s = pair_sums<I>(clamp_colour(load(c + 8 * la)));
                if (lines == 2) {
                    const PairSums t = pair_sums<I>(clamp_colour(load(c + 8 * lb)));
                    out[0] = _mm_slli_epi16(_mm_adds_epi16(s.lo, t.lo), 5);
                    out[1] = _mm_slli_epi16(_mm_adds_epi16(s.hi, t.hi), 5);
                } else {
                    out[0] = _mm_slli_epi16(s.lo, 6);
                    out[1] = _mm_slli_epi16(s.hi, 6);
                }
            };
            __m128i cb[2], cr[2];
            scaled(mcu + 320, cb);
            scaled(mcu + 256, cr);
            put_colour16<I, Shape::dv420, O, S>(row, convert16(y, cb, cr), _mm_setzero_si128());
        } else {
            const __m128i yb =
                _mm_packus_epi16(_mm_adds_epi16(load(luma), set16(128)), _mm_adds_epi16(load(luma + 64), set16(128)));
            auto bytes = [&](const int16_t* c) {
                return _mm_avg_epu8(video_bytes(load(c + 8 * la)), video_bytes(load(c + 8 * lb)));
            };
            put_yuv16<O, S>(row, yb, bytes(mcu + 320), bytes(mcu + 256), _mm_setzero_si128());
        }
    }
}

// The 16-pixel block layouts: chroma offsets, rows, sample convention.
struct BlockLayout {
    int cbAt, crAt, rows;
    bool mpeg2, halfChroma;
};
constexpr BlockLayout block_layout(Shape s)
{
    switch (s) {
    case Shape::mjpg420: return {256, 320, 16, false, true};
    case Shape::dv422: return {192, 128, 8, false, false};
    case Shape::mpeg2_422: return {256, 320, 8, true, false};
    default: return {128, 192, 8, false, false};
    }
}

// One row of a block layout; rows sharing a chroma row (4:2:0) are written
// together, `count` of them from `first`.
template <Isa I, Shape Sh, Out O, Store S>
void block_rows(const QV_SAVE_MCU* rec, int first, int count, int chromaRow)
{
    constexpr BlockLayout L = block_layout(Sh);
    const int16_t* mcu = rec->psMCU;
    __m128i cb = load(mcu + L.cbAt + 8 * chromaRow), cr = load(mcu + L.crAt + 8 * chromaRow);
    if constexpr (colour(O)) {
        cb = L.mpeg2 ? centre_mpeg2(cb) : clamp_colour(cb);
        cr = L.mpeg2 ? centre_mpeg2(cr) : clamp_colour(cr);
        const PairSums sb = pair_sums<I>(cb), sr = pair_sums<I>(cr);
        const __m128i b[2] = {_mm_slli_epi16(sb.lo, 6), _mm_slli_epi16(sb.hi, 6)};
        const __m128i r[2] = {_mm_slli_epi16(sr.lo, 6), _mm_slli_epi16(sr.hi, 6)};
        const ChromaTerms terms = chroma_terms(b, r);
        for (int y = first; y < first + count; ++y) {
            const int16_t* luma = mcu + 128 * (y / 8) + 8 * (y % 8);
            __m128i l[2] = {load(luma), load(luma + 64)};
            for (auto& v : l)
                v = L.mpeg2 ? centre_mpeg2(v) : clamp_colour(v);
            const __m128i alpha = O == Out::bgra ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec->pbAlpha + y * rec->alphaStep))
                                                 : _mm_setzero_si128();
            put_colour16<I, Sh, O, S>(rec->pbImage[0] + y * rec->imageStep, convert16(l, terms), alpha);
        }
    } else {
        const __m128i u = L.mpeg2 ? _mm_packus_epi16(cb, cb) : video_bytes(cb);
        const __m128i v = L.mpeg2 ? _mm_packus_epi16(cr, cr) : video_bytes(cr);
        for (int y = first; y < first + count; ++y) {
            const int16_t* luma = mcu + 128 * (y / 8) + 8 * (y % 8);
            const __m128i yb = L.mpeg2 ? _mm_packus_epi16(load(luma), load(luma + 64))
                                       : _mm_packus_epi16(_mm_adds_epi16(load(luma), set16(128)),
                                                          _mm_adds_epi16(load(luma + 64), set16(128)));
            const __m128i alpha = (O == Out::y16a || O == Out::ayuv)
                                      ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec->pbAlpha + y * rec->alphaStep))
                                      : _mm_setzero_si128();
            put_yuv16<O, S>(rec->pbImage[0] + y * rec->imageStep, yb, u, v, alpha);
        }
    }
}

template <Isa I, Shape Sh, Out O, Store S>
void shape_rows(const QV_SAVE_MCU* rec)
{
    if constexpr (Sh == Shape::dv411) {
        dv411_rows<I, O, S>(rec);
    } else if constexpr (Sh == Shape::dv411edge) {
        dv411edge_rows<I, O, S>(rec);
    } else if constexpr (Sh == Shape::dv420) {
        dv420_rows<I, O, S>(rec);
    } else if constexpr (Sh == Shape::dv422) {
        for (int y = 0; y < 8; ++y)
            block_rows<I, Sh, O, S>(rec, y, 1, y);
    } else if constexpr (Sh == Shape::mjpg420) {
        // Even heights only: two rows a step on one chroma row.
        const int h = static_cast<int>(rec->height < 16 ? rec->height : 16);
        for (int y = 0; y + 1 < h; y += 2)
            block_rows<I, Sh, O, S>(rec, y, 2, y / 2);
    } else {
        const int h = static_cast<int>(rec->height < 8 ? rec->height : 8);
        for (int y = 0; y < h; ++y)
            block_rows<I, Sh, O, S>(rec, y, 1, y);
    }
}

// Picks the store path from the area's pointer and step.
template <Isa I, Shape Sh, Out O>
void save_mcu(const QV_SAVE_MCU* rec)
{
    const auto bits = reinterpret_cast<uintptr_t>(rec->pbImage[0]) | static_cast<uintptr_t>(rec->imageStep);
    if (O == Out::y41p || (bits & 15) != 0)
        shape_rows<I, Sh, O, Store::unaligned>(rec);
    else if (streams(Sh, O) && (bits & 63) == 0)
        shape_rows<I, Sh, O, Store::stream>(rec);
    else
        shape_rows<I, Sh, O, Store::aligned>(rec);
}

// The non-temporal families' rows: streaming stores when the area's pointer
// and step are multiples of 64 (each image row then fills whole lines),
// else save_mcu's path.
template <Isa I, Shape Sh, Out O>
void save_mcu_non_temporal(const QV_SAVE_MCU* rec)
{
    const auto bits = reinterpret_cast<uintptr_t>(rec->pbImage[0]) | static_cast<uintptr_t>(rec->imageStep);
    if ((bits & 63) == 0)
        shape_rows<I, Sh, O, Store::stream>(rec);
    else
        save_mcu<I, Sh, O>(rec);
}

// DV12: the luma plane and the chroma rows as they come, Cb before Cr.
template <Store S>
void dv12_rows(const QV_SAVE_MCU* rec)
{
    const int16_t* mcu = rec->psMCU;
    const __m128i level = set16(128);
    for (int R = 0; R < 16; ++R) {
        const int16_t* luma = mcu + 128 * (R / 8) + 8 * (R % 8);
        put<S>(rec->pbImage[0] + R * rec->imageStep,
               _mm_packus_epi16(_mm_adds_epi16(load(luma), level), _mm_adds_epi16(load(luma + 64), level)));
    }
    for (int r = 0; r < 8; ++r) {
        const __m128i cb = video_bytes(load(mcu + 320 + 8 * r)), cr = video_bytes(load(mcu + 256 + 8 * r));
        put<S>(rec->pbImage[1] + r * rec->imageStep, _mm_unpacklo_epi8(cb, cr));
    }
}

inline void save_dv12(const QV_SAVE_MCU* rec)
{
    const auto bits = reinterpret_cast<uintptr_t>(rec->pbImage[0]) | reinterpret_cast<uintptr_t>(rec->pbImage[1]) |
                      static_cast<uintptr_t>(rec->imageStep);
    if ((bits & 15) != 0)
        dv12_rows<Store::unaligned>(rec);
    else
        dv12_rows<Store::aligned>(rec);
}

} // namespace
