// The loop filters in vector lanes, one copy per instruction-set unit
// (internal linkage). Lanes are columns, or rows for the vertical edges, whose
// blocks are transposed into registers once. The AVX2 8-bit luma rows and
// the 8-bit chroma rows filter in byte lanes with exact byte arithmetic (the
// luma strong filter's sums in 16-bit lanes); the other 8-bit rows filter in
// 16-bit lanes and deeper luma samples in 32-bit lanes, wide enough for every
// sum at depth 14 (the chroma filters' sums of deeper samples are arranged to
// fit 16-bit lanes), so each row gives exactly the scalar filters' samples. A horizontal edge takes the strong filter when
// its four strengths are 4, as the scalar walk does, and the normal one
// otherwise; a vertical one per segment.
#pragma once

#include "qv_h264_functions/qv_h264_deblocking_rows.h"

#include <emmintrin.h>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {
namespace dbk {

inline uint32_t edge_word(const uint8_t* bs, int first)
{
    uint32_t w;
    std::memcpy(&w, bs + first, 4);
    return w;
}
constexpr uint32_t kAllStrong = 0x04040404u;

// The strengths pointer of the packed record (the library's reader is a
// shared template this unit must not instantiate).
template <class Rec>
inline const uint8_t* strengths_of(const Rec* r)
{
    const uint8_t* p;
    std::memcpy(&p, reinterpret_cast<const char*>(r) + offsetof(Rec, strengths), sizeof(p));
    return p;
}

// ---- lane operations ----------------------------------------------------

struct Lanes16 { // eight 16-bit lanes
    using V = __m128i;
    using lane_t = int16_t;
    static constexpr int kLanes = 8;
    static V set1(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V load_lanes(const lane_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static V add(V a, V b) { return _mm_add_epi16(a, b); }
    static V sub(V a, V b) { return _mm_sub_epi16(a, b); }
    template <int S>
    static V sra(V a) { return _mm_srai_epi16(a, S); }
    template <int S>
    static V sll(V a) { return _mm_slli_epi16(a, S); }
    static V lt(V a, V b) { return _mm_cmplt_epi16(a, b); }
    static V min(V a, V b) { return _mm_min_epi16(a, b); }
    static V max(V a, V b) { return _mm_max_epi16(a, b); }
    static V and_(V a, V b) { return _mm_and_si128(a, b); }
    static V select(V m, V a, V b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
    static V zero() { return _mm_setzero_si128(); }
};

struct Lanes32 { // four 32-bit lanes
    using V = __m128i;
    using lane_t = int32_t;
    static constexpr int kLanes = 4;
    static V set1(int v) { return _mm_set1_epi32(v); }
    static V load_lanes(const lane_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static V add(V a, V b) { return _mm_add_epi32(a, b); }
    static V sub(V a, V b) { return _mm_sub_epi32(a, b); }
    template <int S>
    static V sra(V a) { return _mm_srai_epi32(a, S); }
    template <int S>
    static V sll(V a) { return _mm_slli_epi32(a, S); }
    static V lt(V a, V b) { return _mm_cmplt_epi32(a, b); }
    static V select(V m, V a, V b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
#if defined(__SSE4_1__)
    static V min(V a, V b) { return _mm_min_epi32(a, b); }
    static V max(V a, V b) { return _mm_max_epi32(a, b); }
#else
    static V min(V a, V b) { return select(_mm_cmplt_epi32(a, b), a, b); }
    static V max(V a, V b) { return select(_mm_cmpgt_epi32(a, b), a, b); }
#endif
    static V and_(V a, V b) { return _mm_and_si128(a, b); }
    static V zero() { return _mm_setzero_si128(); }
};

#if defined(__AVX2__)
struct Lanes16x16 { // sixteen 16-bit lanes
    using V = __m256i;
    using lane_t = int16_t;
    static constexpr int kLanes = 16;
    static V set1(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V load_lanes(const lane_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static V add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    template <int S>
    static V sra(V a) { return _mm256_srai_epi16(a, S); }
    template <int S>
    static V sll(V a) { return _mm256_slli_epi16(a, S); }
    static V lt(V a, V b) { return _mm256_cmpgt_epi16(b, a); }
    static V min(V a, V b) { return _mm256_min_epi16(a, b); }
    static V max(V a, V b) { return _mm256_max_epi16(a, b); }
    static V and_(V a, V b) { return _mm256_and_si256(a, b); }
    static V select(V m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }
    static V zero() { return _mm256_setzero_si256(); }
};

struct Lanes32x8 { // eight 32-bit lanes
    using V = __m256i;
    using lane_t = int32_t;
    static constexpr int kLanes = 8;
    static V set1(int v) { return _mm256_set1_epi32(v); }
    static V load_lanes(const lane_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static V add(V a, V b) { return _mm256_add_epi32(a, b); }
    static V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
    template <int S>
    static V sra(V a) { return _mm256_srai_epi32(a, S); }
    template <int S>
    static V sll(V a) { return _mm256_slli_epi32(a, S); }
    static V lt(V a, V b) { return _mm256_cmpgt_epi32(b, a); }
    static V min(V a, V b) { return _mm256_min_epi32(a, b); }
    static V max(V a, V b) { return _mm256_max_epi32(a, b); }
    static V and_(V a, V b) { return _mm256_and_si256(a, b); }
    static V select(V m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }
    static V zero() { return _mm256_setzero_si256(); }
};
#endif

// ---- loading a group of columns into lanes ------------------------------

template <class L, class T>
struct Samples;

template <>
struct Samples<Lanes16, uint8_t> {
    static __m128i load(const uint8_t* p) { return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128()); }
    static void store(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v)); }
};

template <>
struct Samples<Lanes32, uint16_t> {
    static __m128i load(const uint16_t* p) { return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128()); }
    // Samples stay below 2^14, inside the signed pack.
    static void store(uint16_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(v, v)); }
};

#if defined(__AVX2__)
template <>
struct Samples<Lanes16x16, uint8_t> {
    static __m256i load(const uint8_t* p) { return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
    static void store(uint8_t* p, __m256i v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
};

template <>
struct Samples<Lanes32x8, uint16_t> {
    static __m256i load(const uint16_t* p) { return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
    static void store(uint16_t* p, __m256i v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
};
#endif

template <class L>
inline typename L::V absdiff(typename L::V a, typename L::V b)
{
    return L::sub(L::max(a, b), L::min(a, b));
}

template <class L>
inline typename L::V clip3(typename L::V lo, typename L::V hi, typename L::V v)
{
    return L::min(L::max(v, lo), hi);
}

// The lines of a group across one luma edge, p3 at [0] to q3 at [7], and
// the terms every filter of the edge starts from. mask: the line is
// filtered (its strength is not zero and the sample steps are small).
// The lines stay where the caller holds them: a copy of the array is made
// in 16-byte pieces, and 32-byte reads of those pieces wait for them to
// reach the cache.
template <class L>
struct LumaLines {
    using V = typename L::V;
    const V* x;
    V mask, ap, aq, d0;

    LumaLines(const V* samples, int alpha, int beta, V on) : x(samples)
    {
        const V a = L::set1(alpha), b = L::set1(beta);
        d0 = absdiff<L>(x[3], x[4]);
        mask = L::and_(on, L::and_(L::lt(d0, a), L::and_(L::lt(absdiff<L>(x[2], x[3]), b), L::lt(absdiff<L>(x[5], x[4]), b))));
        ap = L::lt(absdiff<L>(x[1], x[3]), b);
        aq = L::lt(absdiff<L>(x[6], x[4]), b);
    }
};

// The strong filter's p2 to q2 (bS 4), into out[0] to out[5].
template <class L>
[[gnu::always_inline]] inline void luma_strong(const LumaLines<L>& l, int alpha, typename L::V (&out)[6])
{
    using V = typename L::V;
    const V p3 = l.x[0], p2 = l.x[1], p1 = l.x[2], p0 = l.x[3], q0 = l.x[4], q1 = l.x[5], q2 = l.x[6], q3 = l.x[7];
    const V two = L::set1(2), four = L::set1(4);
    const V near = L::lt(l.d0, L::add(L::set1(alpha >> 2), two));
    const V pn = L::and_(l.mask, L::and_(l.ap, near)), qn = L::and_(l.mask, L::and_(l.aq, near));
    const V sum = L::add(L::add(p1, p0), q0); // p1 + p0 + q0
    const V sumq = L::add(L::add(p0, q0), q1);
    // p side
    const V p0s = L::template sra<3>(L::add(L::add(L::add(p2, L::template sll<1>(sum)), q1), four));
    const V p1s = L::template sra<2>(L::add(L::add(p2, sum), two));
    const V p2s = L::template sra<3>(L::add(L::add(L::add(L::template sll<1>(p3), L::add(L::template sll<1>(p2), p2)), sum), four));
    const V p0w = L::template sra<2>(L::add(L::add(L::add(L::template sll<1>(p1), p0), q1), two));
    // q side
    const V q0s = L::template sra<3>(L::add(L::add(L::add(q2, L::template sll<1>(sumq)), p1), four));
    const V q1s = L::template sra<2>(L::add(L::add(q2, sumq), two));
    const V q2s = L::template sra<3>(L::add(L::add(L::add(L::template sll<1>(q3), L::add(L::template sll<1>(q2), q2)), sumq), four));
    const V q0w = L::template sra<2>(L::add(L::add(L::add(L::template sll<1>(q1), q0), p1), two));
    out[0] = L::select(pn, p2s, p2);
    out[1] = L::select(pn, p1s, p1);
    out[2] = L::select(pn, p0s, L::select(l.mask, p0w, p0));
    out[3] = L::select(qn, q0s, L::select(l.mask, q0w, q0));
    out[4] = L::select(qn, q1s, q1);
    out[5] = L::select(qn, q2s, q2);
}

// The normal filter's p2 to q2 (bS 1 to 3; p2 and q2 stay), into out[0]
// to out[5]; top is the depth's largest sample.
template <class L>
[[gnu::always_inline]] inline void luma_normal(const LumaLines<L>& l, typename L::V tc0, typename L::V top, typename L::V (&out)[6])
{
    using V = typename L::V;
    const V p2 = l.x[1], p1 = l.x[2], p0 = l.x[3], q0 = l.x[4], q1 = l.x[5], q2 = l.x[6];
    // ap and aq are all ones where set: subtracting adds one.
    const V tc = L::sub(L::sub(tc0, l.ap), l.aq);
    const V ntc = L::sub(L::zero(), tc);
    const V delta = clip3<L>(ntc, tc, L::template sra<3>(L::add(L::add(L::template sll<2>(L::sub(q0, p0)), L::sub(p1, q1)), L::set1(4))));
    const V zero = L::zero();
    const V p0n = clip3<L>(zero, top, L::add(p0, delta));
    const V q0n = clip3<L>(zero, top, L::sub(q0, delta));
    const V avg = L::template sra<1>(L::add(L::add(p0, q0), L::set1(1)));
    const V ntc0 = L::sub(zero, tc0);
    const V p1n = L::add(p1, clip3<L>(ntc0, tc0, L::template sra<1>(L::sub(L::add(p2, avg), L::template sll<1>(p1)))));
    const V q1n = L::add(q1, clip3<L>(ntc0, tc0, L::template sra<1>(L::sub(L::add(q2, avg), L::template sll<1>(q1)))));
    out[0] = p2;
    out[1] = L::select(L::and_(l.mask, l.ap), p1n, p1);
    out[2] = L::select(l.mask, p0n, p0);
    out[3] = L::select(l.mask, q0n, q0);
    out[4] = L::select(L::and_(l.mask, l.aq), q1n, q1);
    out[5] = q2;
}

// One group of columns across one horizontal luma edge: s points at q0 of
// the group's first column, pitch leads downwards. tc0 and on are per lane
// (on: the column's strength is not zero). p3 and q3 are read only by the
// strong filter, as the scalar walk reads them.
template <class L, class T>
inline void luma_group(T* s, ptrdiff_t pitch, bool strong, int alpha, int beta, typename L::V tc0, typename L::V on, typename L::V top)
{
    using V = typename L::V;
    using S = Samples<L, T>;
    V x[8];
    for (int i = 1; i < 7; ++i)
        x[i] = S::load(s + (i - 4) * pitch);
    x[0] = strong ? S::load(s - 4 * pitch) : L::zero();
    x[7] = strong ? S::load(s + 3 * pitch) : L::zero();
    const LumaLines<L> lines(x, alpha, beta, on);
    V out[6];
    if (strong)
        luma_strong<L>(lines, alpha, out);
    else
        luma_normal<L>(lines, tc0, top, out);
    // The normal filter leaves p2 and q2 as they are.
    for (int i = strong ? 0 : 1; i < (strong ? 6 : 5); ++i)
        S::store(s + (i - 3) * pitch, out[i]);
}

// Columns c to c + kLanes - 1 of a value held per segment of four columns
// (column k takes v[k / 4]), built in registers: lanes written to memory one
// by one and read back as a vector would wait for the stores to drain.
template <class L>
[[gnu::always_inline]] inline typename L::V segment_lanes(const int (&v)[4], int c)
{
    if constexpr (std::is_same_v<L, Lanes16>) {
        const int a = c ? v[2] : v[0], b = c ? v[3] : v[1];
        return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(a)), _mm_set1_epi16(static_cast<short>(b)));
    } else if constexpr (std::is_same_v<L, Lanes32>) {
        return _mm_set1_epi32(v[c / 4]);
    }
#if defined(__AVX2__)
    else if constexpr (std::is_same_v<L, Lanes16x16>) {
        const __m128i lo = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(v[0])), _mm_set1_epi16(static_cast<short>(v[1])));
        const __m128i hi = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(v[2])), _mm_set1_epi16(static_cast<short>(v[3])));
        return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    } else {
        const int a = c ? v[2] : v[0], b = c ? v[3] : v[1];
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(a)), _mm_set1_epi32(b), 1);
    }
#endif
}

// The four horizontal luma edges of a macroblock, 16 columns each.
template <class L, class Rec>
inline void luma_horizontal(const Rec* r)
{
    using T = std::remove_pointer_t<decltype(r->pPlane)>;
    const uint8_t* bs = strengths_of(r);
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    const typename L::V top = L::set1(sizeof(T) == 1 ? 255 : (1 << r->bitDepth) - 1);
    for (int e = 0; e < 4; ++e) {
        const uint32_t word = edge_word(bs, 4 * e);
        if (word == 0)
            continue;
        const int alpha = r->alpha[e ? 1 : 0], beta = r->beta[e ? 1 : 0];
        const int tc0[4] = {r->clipValues[4 * e], r->clipValues[4 * e + 1], r->clipValues[4 * e + 2], r->clipValues[4 * e + 3]};
        const int on[4] = {bs[4 * e] ? -1 : 0, bs[4 * e + 1] ? -1 : 0, bs[4 * e + 2] ? -1 : 0, bs[4 * e + 3] ? -1 : 0};
        T* row = r->pPlane + 4 * e * pitch;
        const bool strong = word == kAllStrong;
        for (int c = 0; c < 16; c += L::kLanes)
            luma_group<L, T>(row + c, pitch, strong, alpha, beta, segment_lanes<L>(tc0, c), segment_lanes<L>(on, c), top);
    }
}

// ---- vertical luma edges: rows transposed into lanes ---------------------

// Sixteen rows of eight 8-bit samples from p, pitch apart, as eight vectors
// of one column each (column k's sixteen rows in col[k]). Written out in
// full: the compiler keeps unrolled vectors in registers.
// With Four, only four samples a row are read and columns 4-7 come out zero.
template <bool Four = false>
[[gnu::always_inline]] inline void transpose_rows_16x8(const uint8_t* p, ptrdiff_t pitch, __m128i (&col)[8])
{
    const auto row = [&](int r) {
        if constexpr (Four) {
            int32_t v;
            std::memcpy(&v, p + r * pitch, 4);
            return _mm_cvtsi32_si128(v);
        } else {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + r * pitch));
        }
    };
    const auto interleave = [](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); };
    // Rows 2i and 2i + 1 interleaved.
    const __m128i a0 = interleave(row(0), row(1)), a1 = interleave(row(2), row(3));
    const __m128i a2 = interleave(row(4), row(5)), a3 = interleave(row(6), row(7));
    const __m128i a4 = interleave(row(8), row(9)), a5 = interleave(row(10), row(11));
    const __m128i a6 = interleave(row(12), row(13)), a7 = interleave(row(14), row(15));
    // Four rows a vector, a column a dword: columns 0-3, then 4-7.
    const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
    const __m128i b4 = _mm_unpacklo_epi16(a4, a5), b5 = _mm_unpackhi_epi16(a4, a5);
    const __m128i b6 = _mm_unpacklo_epi16(a6, a7), b7 = _mm_unpackhi_epi16(a6, a7);
    // Eight rows a vector, two columns.
    const __m128i c0 = _mm_unpacklo_epi32(b0, b2), c1 = _mm_unpackhi_epi32(b0, b2);
    const __m128i c2 = _mm_unpacklo_epi32(b1, b3), c3 = _mm_unpackhi_epi32(b1, b3);
    const __m128i c4 = _mm_unpacklo_epi32(b4, b6), c5 = _mm_unpackhi_epi32(b4, b6);
    const __m128i c6 = _mm_unpacklo_epi32(b5, b7), c7 = _mm_unpackhi_epi32(b5, b7);
    col[0] = _mm_unpacklo_epi64(c0, c4), col[1] = _mm_unpackhi_epi64(c0, c4);
    col[2] = _mm_unpacklo_epi64(c1, c5), col[3] = _mm_unpackhi_epi64(c1, c5);
    col[4] = _mm_unpacklo_epi64(c2, c6), col[5] = _mm_unpackhi_epi64(c2, c6);
    col[6] = _mm_unpacklo_epi64(c3, c7), col[7] = _mm_unpackhi_epi64(c3, c7);
}

// The inverse: eight columns of sixteen rows stored back as sixteen rows of
// eight samples (p3 and q3 as they were read).
[[gnu::always_inline]] inline void store_columns_16x8(uint8_t* p, ptrdiff_t pitch, const __m128i (&col)[8])
{
    // Columns 2k and 2k + 1 a word: rows 0-7 (e*l), rows 8-15 (e*h).
    const __m128i e0l = _mm_unpacklo_epi8(col[0], col[1]), e0h = _mm_unpackhi_epi8(col[0], col[1]);
    const __m128i e1l = _mm_unpacklo_epi8(col[2], col[3]), e1h = _mm_unpackhi_epi8(col[2], col[3]);
    const __m128i e2l = _mm_unpacklo_epi8(col[4], col[5]), e2h = _mm_unpackhi_epi8(col[4], col[5]);
    const __m128i e3l = _mm_unpacklo_epi8(col[6], col[7]), e3h = _mm_unpackhi_epi8(col[6], col[7]);
    // Four rows a vector, columns 0-3 (f) and 4-7 (g) a dword.
    const __m128i f0 = _mm_unpacklo_epi16(e0l, e1l), f1 = _mm_unpackhi_epi16(e0l, e1l);
    const __m128i f2 = _mm_unpacklo_epi16(e0h, e1h), f3 = _mm_unpackhi_epi16(e0h, e1h);
    const __m128i g0 = _mm_unpacklo_epi16(e2l, e3l), g1 = _mm_unpackhi_epi16(e2l, e3l);
    const __m128i g2 = _mm_unpacklo_epi16(e2h, e3h), g3 = _mm_unpackhi_epi16(e2h, e3h);
    const auto two_rows = [&](int r, __m128i rows) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + r * pitch), rows);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + (r + 1) * pitch), _mm_unpackhi_epi64(rows, rows));
    };
    two_rows(0, _mm_unpacklo_epi32(f0, g0));
    two_rows(2, _mm_unpackhi_epi32(f0, g0));
    two_rows(4, _mm_unpacklo_epi32(f1, g1));
    two_rows(6, _mm_unpackhi_epi32(f1, g1));
    two_rows(8, _mm_unpacklo_epi32(f2, g2));
    two_rows(10, _mm_unpackhi_epi32(f2, g2));
    two_rows(12, _mm_unpacklo_epi32(f3, g3));
    two_rows(14, _mm_unpackhi_epi32(f3, g3));
}

// A column of sixteen 8-bit rows in the lanes of L: kGroups groups of
// kLanes rows.
template <class L>
struct ByteColumn;

template <>
struct ByteColumn<Lanes16> {
    static constexpr int kGroups = 2;
    static __m128i widen(__m128i v, int g) { return g ? _mm_unpackhi_epi8(v, _mm_setzero_si128()) : _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static __m128i narrow(const __m128i (&g)[2]) { return _mm_packus_epi16(g[0], g[1]); }
};

#if defined(__AVX2__)
template <>
struct ByteColumn<Lanes16x16> {
    static constexpr int kGroups = 1;
    static __m256i widen(__m128i v, int) { return _mm256_cvtepu8_epi16(v); }
    static __m128i narrow(const __m256i (&g)[1])
    {
        return _mm_packus_epi16(_mm256_castsi256_si128(g[0]), _mm256_extracti128_si256(g[0], 1));
    }
};
#endif

// Each segment's byte over its four rows: sixteen bytes, a row each.
inline __m128i per_row(uint32_t fourSegments)
{
    const __m128i v = _mm_cvtsi32_si128(static_cast<int>(fourSegments));
    const __m128i twice = _mm_unpacklo_epi8(v, v);
    return _mm_unpacklo_epi16(twice, twice);
}

// A 16 x 16 block of bytes transposed in place: v[i] byte j becomes v[j]
// byte i. Its own inverse.
[[gnu::always_inline]] inline void transpose_16x16(__m128i (&v)[16])
{
    __m128i t[16];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        t[i] = _mm_unpacklo_epi8(v[2 * i], v[2 * i + 1]);
        t[i + 8] = _mm_unpackhi_epi8(v[2 * i], v[2 * i + 1]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            v[8 * h + i] = _mm_unpacklo_epi16(t[8 * h + 2 * i], t[8 * h + 2 * i + 1]);
            v[8 * h + i + 4] = _mm_unpackhi_epi16(t[8 * h + 2 * i], t[8 * h + 2 * i + 1]);
        }
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
#pragma GCC unroll 2
        for (int i = 0; i < 2; ++i) {
            t[4 * q + i] = _mm_unpacklo_epi32(v[4 * q + 2 * i], v[4 * q + 2 * i + 1]);
            t[4 * q + i + 2] = _mm_unpackhi_epi32(v[4 * q + 2 * i], v[4 * q + 2 * i + 1]);
        }
    // t[2k]: columns 2k and 2k + 1 of rows 0-7, t[2k + 1] of rows 8-15.
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        v[2 * k] = _mm_unpacklo_epi64(t[2 * k], t[2 * k + 1]);
        v[2 * k + 1] = _mm_unpackhi_epi64(t[2 * k], t[2 * k + 1]);
    }
}

// One vertical luma edge on its eight columns p3 to q3 (w[0] to w[7]), each
// sixteen rows; the strengths and tC0 of its four segments in a word each.
template <class L>
[[gnu::always_inline]] inline void luma_vertical_edge_8u(__m128i* w, uint32_t word, uint32_t clips, int alpha, int beta)
{
    using V = typename L::V;
    using C = ByteColumn<L>;
    const V top = L::set1(255), zero = L::zero();
    const __m128i strengths = per_row(word), thresholds = per_row(clips);
    int strongSegments = 0;
    for (int s = 0; s < 4; ++s)
        strongSegments += ((word >> (8 * s)) & 0xFFu) == 4;
    V filtered[6][C::kGroups]; // p2 to q2; p3 and q3 stay
    for (int g = 0; g < C::kGroups; ++g) {
        const V x[8] = {C::widen(w[0], g), C::widen(w[1], g), C::widen(w[2], g), C::widen(w[3], g),
                        C::widen(w[4], g), C::widen(w[5], g), C::widen(w[6], g), C::widen(w[7], g)};
        const V bsLanes = C::widen(strengths, g);
        const LumaLines<L> lines(x, alpha, beta, L::lt(zero, bsLanes));
        V out[6];
        if (strongSegments == 4) {
            luma_strong<L>(lines, alpha, out);
        } else {
            luma_normal<L>(lines, C::widen(thresholds, g), top, out);
            if (strongSegments != 0) {
                V strong[6];
                luma_strong<L>(lines, alpha, strong);
                const V pick = L::and_(L::lt(L::set1(3), bsLanes), L::lt(bsLanes, L::set1(5))); // bS 4
                for (int i = 0; i < 6; ++i)
                    out[i] = L::select(pick, strong[i], out[i]);
            }
        }
        for (int i = 0; i < 6; ++i)
            filtered[i][g] = out[i];
    }
    for (int i = 0; i < 6; ++i)
        w[i + 1] = C::narrow(filtered[i]);
}

// The four vertical luma edges of an 8-bit macroblock, 16 rows each. Lanes
// are rows, so, as in the scalar walk, each segment of four rows takes the
// strong filter when its own strength is 4. The macroblock and the four
// columns left of it are read once and written once: an edge's rows are
// never read back through memory from the edge before, whose stores the
// processor could not forward.
template <class L>
inline void luma_vertical_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* r)
{
    const uint8_t* bs = strengths_of(r);
    uint32_t words[4], clips[4];
#pragma GCC unroll 4
    for (int e = 0; e < 4; ++e) {
        words[e] = edge_word(bs, 4 * e);
        std::memcpy(&clips[e], r->clipValues + 4 * e, 4);
    }
    if ((words[0] | words[1] | words[2] | words[3]) == 0)
        return;
    uint8_t* plane = r->pPlane;
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    // cols[0] to cols[3]: the four columns left of the macroblock; then its sixteen.
    __m128i cols[20];
    __m128i block[16];
#pragma GCC unroll 16
    for (int row = 0; row < 16; ++row)
        block[row] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + row * pitch));
    transpose_16x16(block);
    if (words[0] != 0) {
        // Four bytes a row, inside the sixteen the macroblock to the left was just stored in: a
        // read across the end of such a store waits for it to reach the cache.
        __m128i left[8];
        transpose_rows_16x8<true>(plane - 4, pitch, left);
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            cols[i] = left[i];
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        cols[4 + i] = block[i];
#pragma GCC unroll 4
    for (int e = 0; e < 4; ++e)
        if (words[e] != 0)
            luma_vertical_edge_8u<L>(cols + 4 * e, words[e], clips[e], r->alpha[e ? 1 : 0], r->beta[e ? 1 : 0]);
    if (words[0] != 0) {
        __m128i left[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            left[i] = cols[i];
        store_columns_16x8(plane - 4, pitch, left);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        block[i] = cols[4 + i];
    transpose_16x16(block);
#pragma GCC unroll 16
    for (int row = 0; row < 16; ++row)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(plane + row * pitch), block[row]);
}

#if defined(__AVX2__)
// ---- 16 x 16 byte transposes in 256-bit lanes ------------------------------
//
// A vector holds row i in its lower half and row i + 8 in its upper one, so
// that every shuffle below works on both halves of the macroblock at once.

// Rows i and i + 8 of the sixteen bytes at p.
[[gnu::always_inline]] inline __m256i row_pair(const uint8_t* p, ptrdiff_t pitch, int i)
{
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * pitch));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + (i + 8) * pitch));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

[[gnu::always_inline]] inline void store_row_pair(uint8_t* p, ptrdiff_t pitch, int i, __m256i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * pitch), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + (i + 8) * pitch), _mm256_extracti128_si256(v, 1));
}

// Row pairs 0 to 7 of a 16 x 16 block into column pairs: v[j] becomes
// columns 2j and 2j + 1, a quadword of eight rows each in both halves.
[[gnu::always_inline]] inline void rows_to_column_pairs(__m256i (&v)[8])
{
    __m256i a[8], b[8];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) { // rows 2k, 2k + 1 a word: columns 0-7, then 8-15
        a[k] = _mm256_unpacklo_epi8(v[2 * k], v[2 * k + 1]);
        a[k + 4] = _mm256_unpackhi_epi8(v[2 * k], v[2 * k + 1]);
    }
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) { // four rows a doubleword: columns 8h to 8h + 3 and 8h + 4 to 8h + 7
        b[4 * h] = _mm256_unpacklo_epi16(a[4 * h], a[4 * h + 1]);
        b[4 * h + 1] = _mm256_unpackhi_epi16(a[4 * h], a[4 * h + 1]);
        b[4 * h + 2] = _mm256_unpacklo_epi16(a[4 * h + 2], a[4 * h + 3]);
        b[4 * h + 3] = _mm256_unpackhi_epi16(a[4 * h + 2], a[4 * h + 3]);
    }
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        v[4 * h] = _mm256_unpacklo_epi32(b[4 * h], b[4 * h + 2]);
        v[4 * h + 1] = _mm256_unpackhi_epi32(b[4 * h], b[4 * h + 2]);
        v[4 * h + 2] = _mm256_unpacklo_epi32(b[4 * h + 1], b[4 * h + 3]);
        v[4 * h + 3] = _mm256_unpackhi_epi32(b[4 * h + 1], b[4 * h + 3]);
    }
}

// The inverse: column pairs back to row pairs, v[i] rows i and i + 8.
[[gnu::always_inline]] inline void column_pairs_to_rows(__m256i (&v)[8])
{
    __m256i y[4][2];
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m) { // columns 4m to 4m + 3 a doubleword: rows 0-3, then 4-7
        const __m256i x0 = _mm256_unpacklo_epi8(v[2 * m], v[2 * m + 1]); // columns 4m, 4m + 2 a word
        const __m256i x1 = _mm256_unpackhi_epi8(v[2 * m], v[2 * m + 1]); // columns 4m + 1, 4m + 3
        y[m][0] = _mm256_unpacklo_epi8(x0, x1);
        y[m][1] = _mm256_unpackhi_epi8(x0, x1);
    }
#pragma GCC unroll 2
    for (int g = 0; g < 2; ++g) { // rows 4g to 4g + 3
        const __m256i z0 = _mm256_unpacklo_epi32(y[0][g], y[1][g]), z1 = _mm256_unpackhi_epi32(y[0][g], y[1][g]); // columns 0-7
        const __m256i z2 = _mm256_unpacklo_epi32(y[2][g], y[3][g]), z3 = _mm256_unpackhi_epi32(y[2][g], y[3][g]); // columns 8-15
        v[4 * g] = _mm256_unpacklo_epi64(z0, z2);
        v[4 * g + 1] = _mm256_unpackhi_epi64(z0, z2);
        v[4 * g + 2] = _mm256_unpacklo_epi64(z1, z3);
        v[4 * g + 3] = _mm256_unpackhi_epi64(z1, z3);
    }
}

// Columns -4 to -1 of the sixteen rows at p, as two column pairs (-4, -3
// and -2, -1). Each row's four bytes are read alone: the macroblock to the
// left was just filtered and stored in rows of sixteen, and a read that
// straddles one of those stores waits for it to reach the cache instead of
// taking its bytes from the store, while one inside it takes them at once.
// Nothing further left than the filter's own four columns is read.
[[gnu::always_inline]] inline void left_column_pairs(const uint8_t* p, ptrdiff_t pitch, __m256i (&g)[2])
{
    const auto four = [&](int row) {
        int32_t v;
        std::memcpy(&v, p - 4 + row * pitch, 4);
        return v;
    };
    __m256i e[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) // rows 4h to 4h + 3, then 4h + 8 to 4h + 11, a doubleword each
        e[h] = _mm256_setr_epi32(four(4 * h), four(4 * h + 1), four(4 * h + 2), four(4 * h + 3), four(4 * h + 8),
                                 four(4 * h + 9), four(4 * h + 10), four(4 * h + 11));
    // 4 x 4 bytes transposed in each half: a column of four rows a doubleword.
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3,
                                           7, 11, 15);
    const __m256i f0 = _mm256_shuffle_epi8(e[0], order), f1 = _mm256_shuffle_epi8(e[1], order);
    g[0] = _mm256_unpacklo_epi32(f0, f1);
    g[1] = _mm256_unpackhi_epi32(f0, f1);
}

// The inverse: four bytes written to each row from column -4.
[[gnu::always_inline]] inline void store_left_column_pairs(uint8_t* p, ptrdiff_t pitch, const __m256i (&g)[2])
{
    const __m256i h0 = _mm256_unpacklo_epi8(g[0], g[1]), h1 = _mm256_unpackhi_epi8(g[0], g[1]);
    const __m256i rows[2] = {_mm256_unpacklo_epi8(h0, h1), _mm256_unpackhi_epi8(h0, h1)}; // rows 0-3, 4-7 a doubleword
    const auto put = [&](int row, int v) { std::memcpy(p - 4 + row * pitch, &v, 4); };
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m128i lo = _mm256_castsi256_si128(rows[h]), hi = _mm256_extracti128_si256(rows[h], 1);
        put(4 * h, _mm_cvtsi128_si32(lo));
        put(4 * h + 1, _mm_extract_epi32(lo, 1));
        put(4 * h + 2, _mm_extract_epi32(lo, 2));
        put(4 * h + 3, _mm_extract_epi32(lo, 3));
        put(4 * h + 8, _mm_cvtsi128_si32(hi));
        put(4 * h + 9, _mm_extract_epi32(hi, 1));
        put(4 * h + 10, _mm_extract_epi32(hi, 2));
        put(4 * h + 11, _mm_extract_epi32(hi, 3));
    }
}

// ---- 8-bit luma edges in byte lanes, both sides at once -------------------
//
// m[k] holds the lines' samples k away from the edge on both sides: p_k of
// sixteen lines in its lower half and q_k of the same lines in its upper
// half. The filters are the same on either side with p and q exchanged, so
// one instruction filters both; only the normal filter's delta is not odd
// in (p, q), and is taken from the lower half and mirrored. The arithmetic
// stays in bytes and is exact: averages with their rounding taken back where
// a floor is wanted, and saturating steps where a clip is.

[[gnu::always_inline]] inline __m256i swap_sides(__m256i v)
{
    return _mm256_permute2x128_si256(v, v, 1);
}

[[gnu::always_inline]] inline __m256i absdiff_u8(__m256i a, __m256i b)
{
    return _mm256_or_si256(_mm256_subs_epu8(a, b), _mm256_subs_epu8(b, a));
}

// All ones where d >= t, unsigned: t - d saturates to zero exactly there.
[[gnu::always_inline]] inline __m256i not_below(__m256i d, __m256i t)
{
    return _mm256_cmpeq_epi8(_mm256_subs_epu8(t, d), _mm256_setzero_si256());
}

// (a + b) >> 1: the average rounds up where a + b is odd.
[[gnu::always_inline]] inline __m256i half_sum(__m256i a, __m256i b)
{
    return _mm256_subs_epu8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_set1_epi8(1)));
}

// Sixteen bytes, lane i the byte of segment i / 4 of a word of four, on both
// sides.
[[gnu::always_inline]] inline __m256i segments_both_sides(uint32_t four)
{
    return _mm256_broadcastsi128_si256(per_row(four));
}

// The thresholds every filter of an edge starts from. skip: the line is not
// filtered (bS 0, or a step not below alpha or beta); rough: p2 (q2 in the
// upper half) is not within beta of p0, so that side takes no third tap.
struct ByteLumaEdge {
    __m256i skip, rough;

    [[gnu::always_inline]] ByteLumaEdge(const __m256i (&m)[4], __m256i bs, int alpha, int beta)
    {
        const __m256i a = _mm256_set1_epi8(static_cast<char>(alpha)), b = _mm256_set1_epi8(static_cast<char>(beta));
        const __m256i side = not_below(absdiff_u8(m[1], m[0]), b);
        skip = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bs, _mm256_setzero_si256()), not_below(absdiff_u8(m[0], swap_sides(m[0])), a)),
                               _mm256_or_si256(side, swap_sides(side)));
        rough = not_below(absdiff_u8(m[2], m[0]), b);
    }
};

// The normal filter (bS 1 to 3) on m[0] and m[1]; p2 and q2 stay.
[[gnu::always_inline]] inline void luma_normal_bytes(__m256i (&m)[4], const ByteLumaEdge& e, __m256i tc0)
{
    const __m256i one = _mm256_set1_epi8(1), ones = _mm256_set1_epi8(-1);
    const __m256i s0 = swap_sides(m[0]), s1 = swap_sides(m[1]);
    // tC = tC0 + ap + aq; rough is -1 where a side's term is 0.
    const __m256i tc = _mm256_add_epi8(_mm256_add_epi8(tc0, _mm256_set1_epi8(2)), _mm256_add_epi8(e.rough, swap_sides(e.rough)));
    // delta = (4 (q0 - p0) + (p1 - q1) + 4) >> 3 = (d + (f >> 2) + 1) >> 1 with d = q0 - p0 and
    // f = p1 - q1; with M = 128 + (d >> 1) and H = 64 + (f >> 2) that is M + ((H + (d & 1) + 1) >> 1)
    // - 160, held as 160 + delta. Above 255 it saturates where delta exceeds any tC.
    const __m256i halfStep = _mm256_avg_epu8(s0, _mm256_xor_si256(m[0], ones));
    const __m256i h = _mm256_and_si256(_mm256_srli_epi16(_mm256_avg_epu8(m[1], _mm256_xor_si256(s1, ones)), 1), _mm256_set1_epi8(0x7F));
    const __m256i odd = _mm256_and_si256(_mm256_xor_si256(m[0], s0), one);
    const __m256i biased = _mm256_adds_epu8(halfStep, _mm256_avg_epu8(h, odd));
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(160));
    const __m256i up = _mm256_subs_epu8(biased, bias), down = _mm256_subs_epu8(bias, biased);
    // The lower half's delta is added to p0 and taken from q0.
    const __m256i add = _mm256_andnot_si256(e.skip, _mm256_min_epu8(_mm256_permute2x128_si256(up, down, 0x20), tc));
    const __m256i take = _mm256_andnot_si256(e.skip, _mm256_min_epu8(_mm256_permute2x128_si256(down, up, 0x20), tc));
    // p1 + Clip3(-tC0, tC0, (p2 + ((p0 + q0 + 1) >> 1) - 2 p1) >> 1) = Clip3(p1 - tC0, p1 + tC0,
    // (p2 + ((p0 + q0 + 1) >> 1)) >> 1), whose bounds saturate harmlessly.
    const __m256i t = half_sum(m[2], _mm256_avg_epu8(m[0], s0));
    const __m256i p1 = _mm256_min_epu8(_mm256_max_epu8(t, _mm256_subs_epu8(m[1], tc0)), _mm256_adds_epu8(m[1], tc0));
    m[1] = _mm256_blendv_epi8(p1, m[1], _mm256_or_si256(e.skip, e.rough));
    m[0] = _mm256_adds_epu8(_mm256_subs_epu8(m[0], take), add);
}

// The strong filter (bS 4) on m[0] to m[2]. Its sums are taken in 16-bit
// lanes, the sixteen lines of each side in a vector: as the sides mirror,
// the lower halves of m[0] and m[1] widened are q0 and q1 of the upper
// side's sums and the other way round.
[[gnu::always_inline]] inline void luma_strong_bytes(__m256i (&m)[4], const ByteLumaEdge& e, int alpha)
{
    const auto widen = [](__m256i v, int h) {
        return _mm256_cvtepu8_epi16(h ? _mm256_extracti128_si256(v, 1) : _mm256_castsi256_si128(v));
    };
    __m256i p0s[2], p1s[2], p2s[2], p0w[2];
    const __m256i two = _mm256_set1_epi16(2), four = _mm256_set1_epi16(4);
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m256i p3 = widen(m[3], h), p2 = widen(m[2], h), p1 = widen(m[1], h), p0 = widen(m[0], h);
        const __m256i q0 = widen(m[0], 1 - h), q1 = widen(m[1], 1 - h);
        const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(p1, p0), q0);
        p0s[h] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(p2, q1), _mm256_slli_epi16(sum, 1)), four), 3);
        p1s[h] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(p2, sum), two), 2);
        p2s[h] = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(_mm256_add_epi16(p3, p2), 1), p2), _mm256_add_epi16(sum, four)), 3);
        p0w[h] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(p1, 1), p0), _mm256_add_epi16(q1, two)), 2);
    }
    // The pack interleaves eight lines of each side a half; the permute puts the sides in halves.
    const auto narrow = [](const __m256i (&v)[2]) { return _mm256_permute4x64_epi64(_mm256_packus_epi16(v[0], v[1]), 0xD8); };
    // A side takes the three taps where its p2 is within beta and |p0 - q0| < (alpha >> 2) + 2.
    const __m256i far = not_below(absdiff_u8(m[0], swap_sides(m[0])), _mm256_set1_epi8(static_cast<char>((alpha >> 2) + 2)));
    const __m256i weak = _mm256_or_si256(_mm256_or_si256(e.skip, e.rough), far);
    m[0] = _mm256_blendv_epi8(_mm256_blendv_epi8(narrow(p0s), narrow(p0w), weak), m[0], e.skip);
    m[1] = _mm256_blendv_epi8(narrow(p1s), m[1], weak);
    m[2] = _mm256_blendv_epi8(narrow(p2s), m[2], weak);
}

// One luma edge of sixteen lines: the strong filter on the lines of bS 4
// when perSegment, or on all when all four strengths are 4; the normal
// filter elsewhere.
[[gnu::always_inline]] inline void luma_edge_bytes(__m256i (&m)[4], uint32_t word, uint32_t clips, int alpha, int beta, bool perSegment)
{
    const __m256i bs = segments_both_sides(word);
    const ByteLumaEdge e(m, bs, alpha, beta);
    if (word == kAllStrong) {
        luma_strong_bytes(m, e, alpha);
        return;
    }
    __m256i strong[4] = {m[0], m[1], m[2], m[3]};
    luma_normal_bytes(m, e, segments_both_sides(clips));
    if (perSegment && ((word & 0x04040404u) != 0)) {
        // bS 4 beside lower strengths: each segment by its own.
        luma_strong_bytes(strong, e, alpha);
        const __m256i pick = _mm256_cmpeq_epi8(bs, _mm256_set1_epi8(4));
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
            m[k] = _mm256_blendv_epi8(m[k], strong[k], pick);
    }
}

// The four horizontal luma edges of an 8-bit macroblock: each edge's rows
// p_k and q_k read as one vector, and only the rows a filter changes stored.
inline void luma_horizontal_8u_avx2(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* r)
{
    const uint8_t* bs = strengths_of(r);
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    const auto rows = [pitch](uint8_t* q0, int k) {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q0 - (k + 1) * pitch))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(q0 + k * pitch)), 1);
    };
    const auto store = [pitch](uint8_t* q0, int k, __m256i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q0 - (k + 1) * pitch), _mm256_castsi256_si128(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q0 + k * pitch), _mm256_extracti128_si256(v, 1));
    };
    for (int e = 0; e < 4; ++e) {
        const uint32_t word = edge_word(bs, 4 * e);
        if (word == 0)
            continue;
        uint32_t clips;
        std::memcpy(&clips, r->clipValues + 4 * e, 4);
        uint8_t* q0 = r->pPlane + 4 * e * pitch;
        const bool strong = word == kAllStrong;
        __m256i m[4] = {rows(q0, 0), rows(q0, 1), rows(q0, 2), strong ? rows(q0, 3) : _mm256_setzero_si256()};
        luma_edge_bytes(m, word, clips, r->alpha[e ? 1 : 0], r->beta[e ? 1 : 0], false);
        store(q0, 0, m[0]);
        store(q0, 1, m[1]);
        if (strong)
            store(q0, 2, m[2]);
    }
}

// The four vertical luma edges of an 8-bit macroblock in byte lanes: the
// macroblock read once as eight row pairs, transposed into column pairs
// (c[j + 2]: columns 2j and 2j + 1, sixteen rows each, in the halves), the
// four columns left of it read only when edge 0 is filtered; each edge
// gathers its mirrored columns from the pairs and puts them back; written
// once.
inline void luma_vertical_8u_bytes(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* r)
{
    const uint8_t* bs = strengths_of(r);
    uint32_t words[4], clips[4];
    for (int e = 0; e < 4; ++e) {
        words[e] = edge_word(bs, 4 * e);
        std::memcpy(&clips[e], r->clipValues + 4 * e, 4);
    }
    if ((words[0] | words[1] | words[2] | words[3]) == 0)
        return;
    uint8_t* plane = r->pPlane;
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    const bool left = words[0] != 0;
    __m256i block[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        block[i] = row_pair(plane, pitch, i);
    rows_to_column_pairs(block);
    __m256i c[10];
    c[0] = c[1] = _mm256_setzero_si256();
    if (left) {
        __m256i g[2];
        left_column_pairs(plane, pitch, g);
        c[0] = _mm256_permute4x64_epi64(g[0], 0xD8);
        c[1] = _mm256_permute4x64_epi64(g[1], 0xD8);
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        c[j + 2] = _mm256_permute4x64_epi64(block[j], 0xD8);
#pragma GCC unroll 4
    for (int e = 0; e < 4; ++e) {
        if (words[e] == 0)
            continue;
        __m256i& a = c[2 * e];     // columns 4e - 4, 4e - 3
        __m256i& b = c[2 * e + 1]; // 4e - 2, 4e - 1
        __m256i& d = c[2 * e + 2]; // 4e, 4e + 1
        __m256i& f = c[2 * e + 3]; // 4e + 2, 4e + 3
        __m256i m[4] = {_mm256_permute2x128_si256(b, d, 0x21), _mm256_blend_epi32(b, d, 0xF0), _mm256_permute2x128_si256(a, f, 0x21),
                        _mm256_blend_epi32(a, f, 0xF0)};
        luma_edge_bytes(m, words[e], clips[e], r->alpha[e ? 1 : 0], r->beta[e ? 1 : 0], true);
        b = _mm256_blend_epi32(_mm256_permute2x128_si256(b, m[0], 0x20), m[1], 0x0F);
        d = _mm256_blend_epi32(_mm256_permute2x128_si256(m[0], d, 0x31), m[1], 0xF0);
        a = _mm256_permute2x128_si256(a, m[2], 0x20);
        f = _mm256_permute2x128_si256(m[2], f, 0x31);
    }
    if (left) {
        __m256i g[2] = {_mm256_permute4x64_epi64(c[0], 0xD8), _mm256_permute4x64_epi64(c[1], 0xD8)};
        store_left_column_pairs(plane, pitch, g);
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        block[j] = _mm256_permute4x64_epi64(c[j + 2], 0xD8);
    column_pairs_to_rows(block);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        store_row_pair(plane, pitch, i, block[i]);
}
#endif

// An 8 x 8 block of 16-bit samples transposed in place.
[[gnu::always_inline]] inline void transpose_8x8_16(__m128i (&v)[8])
{
    __m128i t[8];
    for (int i = 0; i < 4; ++i) {
        t[i] = _mm_unpacklo_epi16(v[2 * i], v[2 * i + 1]);     // rows 2i, 2i + 1: columns 0-3
        t[i + 4] = _mm_unpackhi_epi16(v[2 * i], v[2 * i + 1]); // columns 4-7
    }
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 2; ++i) {
            v[4 * h + i] = _mm_unpacklo_epi32(t[4 * h + 2 * i], t[4 * h + 2 * i + 1]);
            v[4 * h + i + 2] = _mm_unpackhi_epi32(t[4 * h + 2 * i], t[4 * h + 2 * i + 1]);
        }
    // v[4h + 2k + i]: columns 4h + 2k and 4h + 2k + 1 of rows 4i to 4i + 3, a qword each.
    const __m128i c0 = _mm_unpacklo_epi64(v[0], v[1]), c1 = _mm_unpackhi_epi64(v[0], v[1]);
    const __m128i c2 = _mm_unpacklo_epi64(v[2], v[3]), c3 = _mm_unpackhi_epi64(v[2], v[3]);
    const __m128i c4 = _mm_unpacklo_epi64(v[4], v[5]), c5 = _mm_unpackhi_epi64(v[4], v[5]);
    const __m128i c6 = _mm_unpacklo_epi64(v[6], v[7]), c7 = _mm_unpackhi_epi64(v[6], v[7]);
    v[0] = c0, v[1] = c1, v[2] = c2, v[3] = c3, v[4] = c4, v[5] = c5, v[6] = c6, v[7] = c7;
}

// A column of sixteen 16-bit rows, as two vectors (rows 0-7, 8-15), in the
// lanes of L: kGroups groups of kLanes rows. Samples stay below 2^14, inside
// the signed pack.
template <class L>
struct WordColumn;

template <>
struct WordColumn<Lanes32> {
    static constexpr int kGroups = 4;
    static __m128i widen(const __m128i (&c)[2], int g)
    {
        return g & 1 ? _mm_unpackhi_epi16(c[g / 2], _mm_setzero_si128()) : _mm_unpacklo_epi16(c[g / 2], _mm_setzero_si128());
    }
    static void narrow(__m128i (&c)[2], const __m128i (&g)[4])
    {
        c[0] = _mm_packs_epi32(g[0], g[1]);
        c[1] = _mm_packs_epi32(g[2], g[3]);
    }
    // Lane values of group g from the four segments' values (four rows each).
    static __m128i per_segment(const int (&v)[4], int g) { return _mm_set1_epi32(v[g]); }
};

#if defined(__AVX2__)
template <>
struct WordColumn<Lanes32x8> {
    static constexpr int kGroups = 2;
    static __m256i widen(const __m128i (&c)[2], int g) { return _mm256_cvtepu16_epi32(c[g]); }
    static void narrow(__m128i (&c)[2], const __m256i (&g)[2])
    {
        for (int i = 0; i < 2; ++i)
            c[i] = _mm_packs_epi32(_mm256_castsi256_si128(g[i]), _mm256_extracti128_si256(g[i], 1));
    }
    static __m256i per_segment(const int (&v)[4], int g)
    {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(v[2 * g])), _mm_set1_epi32(v[2 * g + 1]), 1);
    }
};
#endif

// One vertical luma edge of 16-bit samples on its eight columns p3 to q3.
template <class L>
[[gnu::always_inline]] inline void luma_vertical_edge_16u(__m128i (*w)[2], const uint8_t* bs, const uint16_t* clip, int alpha,
                                                          int beta, typename L::V top)
{
    using V = typename L::V;
    using C = WordColumn<L>;
    int on[4], strongSeg[4], tc0[4];
    int strongSegments = 0;
    for (int s = 0; s < 4; ++s) {
        on[s] = bs[s] ? -1 : 0;
        strongSeg[s] = bs[s] == 4 ? -1 : 0;
        tc0[s] = clip[s];
        strongSegments += bs[s] == 4;
    }
    V filtered[6][C::kGroups]; // p2 to q2; p3 and q3 stay
    for (int g = 0; g < C::kGroups; ++g) {
        const V x[8] = {C::widen(w[0], g), C::widen(w[1], g), C::widen(w[2], g), C::widen(w[3], g),
                        C::widen(w[4], g), C::widen(w[5], g), C::widen(w[6], g), C::widen(w[7], g)};
        const LumaLines<L> lines(x, alpha, beta, C::per_segment(on, g));
        V out[6];
        if (strongSegments == 4) {
            luma_strong<L>(lines, alpha, out);
        } else {
            luma_normal<L>(lines, C::per_segment(tc0, g), top, out);
            if (strongSegments != 0) {
                V strong[6];
                luma_strong<L>(lines, alpha, strong);
                const V pick = C::per_segment(strongSeg, g);
                for (int i = 0; i < 6; ++i)
                    out[i] = L::select(pick, strong[i], out[i]);
            }
        }
        for (int i = 0; i < 6; ++i)
            filtered[i][g] = out[i];
    }
    for (int i = 0; i < 6; ++i)
        C::narrow(w[i + 1], filtered[i]);
}

// The four vertical luma edges of a 16-bit macroblock, read once and written
// once as the 8-bit rows are: as 8 x 8 tiles of both row halves, at columns
// -4, 4 and 8 (the last two share columns 8 to 11, stored twice alike), or
// at 0 and 8 when edge 0 is not filtered and nothing left of the macroblock
// may be read.
template <class L>
inline void luma_vertical_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* r)
{
    const uint8_t* bs = strengths_of(r);
    uint32_t words[4];
    for (int e = 0; e < 4; ++e)
        words[e] = edge_word(bs, 4 * e);
    if ((words[0] | words[1] | words[2] | words[3]) == 0)
        return;
    uint16_t* plane = r->pPlane;
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    static constexpr int kWithLeft[3] = {-4, 4, 8}, kWithin[2] = {0, 8};
    const int* tiles = words[0] != 0 ? kWithLeft : kWithin;
    const int numTiles = words[0] != 0 ? 3 : 2;
    // cols[c + 4]: column c, rows 0-7 and 8-15.
    __m128i cols[20][2];
    for (int h = 0; h < 2; ++h)
        for (int t = 0; t < numTiles; ++t) {
            __m128i tile[8];
            for (int i = 0; i < 8; ++i)
                tile[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + (8 * h + i) * pitch + tiles[t]));
            transpose_8x8_16(tile);
            for (int i = 0; i < 8; ++i)
                cols[tiles[t] + 4 + i][h] = tile[i];
        }
    uint16_t clips[16];
    std::memcpy(clips, r->clipValues, sizeof clips);
    const typename L::V top = L::set1((1 << r->bitDepth) - 1);
    for (int e = 0; e < 4; ++e)
        if (words[e] != 0)
            luma_vertical_edge_16u<L>(cols + 4 * e, bs + 4 * e, clips + 4 * e, r->alpha[e ? 1 : 0], r->beta[e ? 1 : 0], top);
    for (int h = 0; h < 2; ++h)
        for (int t = 0; t < numTiles; ++t) {
            __m128i tile[8];
            for (int i = 0; i < 8; ++i)
                tile[i] = cols[tiles[t] + 4 + i][h];
            transpose_8x8_16(tile);
            for (int i = 0; i < 8; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(plane + (8 * h + i) * pitch + tiles[t]), tile[i]);
        }
}

// ---- the MBAFF left luma edge: eight rows, two a strength ------------------

// One group of lines across the left luma edge, lanes are rows: x[0] to x[7]
// hold p3 to q3 and come back filtered. on, strong and tc0 per lane;
// allStrong and anyStrong over the group's lines.
template <class L>
[[gnu::always_inline]] inline void luma_mbaff_group(typename L::V (&x)[8], int alpha, int beta, typename L::V on, typename L::V strong,
                                                    typename L::V tc0, typename L::V top, bool allStrong, bool anyStrong)
{
    using V = typename L::V;
    const LumaLines<L> lines(x, alpha, beta, on);
    V out[6];
    if (allStrong) {
        luma_strong<L>(lines, alpha, out);
    } else {
        luma_normal<L>(lines, tc0, top, out);
        if (anyStrong) {
            V s[6];
            luma_strong<L>(lines, alpha, s);
            for (int i = 0; i < 6; ++i)
                out[i] = L::select(strong, s[i], out[i]);
        }
    }
#pragma GCC unroll 6
    for (int i = 0; i < 6; ++i)
        x[i + 1] = out[i];
}

// Each byte of a word of four spread over two 16-bit lanes: the value of
// each of eight rows, two a segment.
inline __m128i two_rows_a_byte(uint32_t four)
{
    const __m128i b = _mm_cvtsi32_si128(static_cast<int>(four));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(b, b), _mm_setzero_si128());
}

// The left macroblock edge of an MBAFF half of 8-bit samples: eight rows of
// p3 to q3 from column -4, read once as 16-bit lanes, transposed so that a
// vector holds one column, and written once.
inline void luma_mbaff_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* r)
{
    const uint8_t* bs = strengths_of(r);
    const uint32_t word = edge_word(bs, 0);
    if (r->alpha[0] == 0 || word == 0)
        return;
    using L = Lanes16;
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    uint8_t* base = r->pPlane - 4;
    __m128i v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + i * pitch)), _mm_setzero_si128());
    transpose_8x8_16(v); // v[k]: column k - 4
    uint32_t clips;
    std::memcpy(&clips, r->clipValues, 4);
    const __m128i strengths = two_rows_a_byte(word);
    const __m128i on = _mm_xor_si128(_mm_cmpeq_epi16(strengths, _mm_setzero_si128()), _mm_set1_epi16(-1));
    const __m128i strong = _mm_cmpeq_epi16(strengths, _mm_set1_epi16(4));
    const int strongSegments = (bs[0] == 4) + (bs[1] == 4) + (bs[2] == 4) + (bs[3] == 4);
    luma_mbaff_group<L>(v, r->alpha[0], r->beta[0], on, strong, two_rows_a_byte(clips), L::set1(255), strongSegments == 4,
                        strongSegments != 0);
    transpose_8x8_16(v);
    for (int i = 0; i < 8; ++i)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(base + i * pitch), _mm_packus_epi16(v[i], v[i]));
}

// The same for 16-bit samples, filtered in 32-bit lanes as two groups of
// four rows (two segments each).
inline void luma_mbaff_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* r)
{
    const uint8_t* bs = strengths_of(r);
    const uint32_t word = edge_word(bs, 0);
    if (r->alpha[0] == 0 || word == 0)
        return;
    using L = Lanes32;
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    uint16_t* base = r->pPlane - 4;
    __m128i v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i * pitch));
    transpose_8x8_16(v); // v[k]: column k - 4
    const int alpha = r->alpha[0], beta = r->beta[0];
    const __m128i top = L::set1((1 << r->bitDepth) - 1);
    __m128i groups[2][8];
    for (int g = 0; g < 2; ++g) {
        const int s0 = bs[2 * g], s1 = bs[2 * g + 1];
        const int t0 = r->clipValues[2 * g], t1 = r->clipValues[2 * g + 1];
        for (int k = 0; k < 8; ++k)
            groups[g][k] = g ? _mm_unpackhi_epi16(v[k], _mm_setzero_si128()) : _mm_unpacklo_epi16(v[k], _mm_setzero_si128());
        const __m128i on = _mm_setr_epi32(s0 ? -1 : 0, s0 ? -1 : 0, s1 ? -1 : 0, s1 ? -1 : 0);
        const __m128i strong = _mm_setr_epi32(s0 == 4 ? -1 : 0, s0 == 4 ? -1 : 0, s1 == 4 ? -1 : 0, s1 == 4 ? -1 : 0);
        if (s0 | s1)
            luma_mbaff_group<L>(groups[g], alpha, beta, on, strong, _mm_setr_epi32(t0, t0, t1, t1), top, s0 == 4 && s1 == 4,
                                s0 == 4 || s1 == 4);
    }
    // Samples stay below 2^14, inside the signed pack.
    for (int k = 0; k < 8; ++k)
        v[k] = _mm_packs_epi32(groups[0][k], groups[1][k]);
    transpose_8x8_16(v);
    for (int i = 0; i < 8; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(base + i * pitch), v[i]);
}

// ---- vertical chroma edges: rows transposed into lanes -------------------

// An 8 x 8 block of bytes held two rows a vector (v[k]: row 2k in bytes 0-7,
// row 2k + 1 in 8-15) transposed in place into the same form, two columns a
// vector. Its own inverse.
[[gnu::always_inline]] inline void transpose_8x8_pairs(__m128i (&v)[4])
{
    // Rows 0 and 2 interleaved (e0), 1 and 3 (e1), 4 and 6 (e2), 5 and 7 (e3).
    const __m128i e0 = _mm_unpacklo_epi8(v[0], v[1]), e1 = _mm_unpackhi_epi8(v[0], v[1]);
    const __m128i e2 = _mm_unpacklo_epi8(v[2], v[3]), e3 = _mm_unpackhi_epi8(v[2], v[3]);
    // A column's four rows a dword: rows 0-3 of columns 0-3 (f0) and 4-7
    // (f1), rows 4-7 of columns 0-3 (g0) and 4-7 (g1).
    const __m128i f0 = _mm_unpacklo_epi8(e0, e1), f1 = _mm_unpackhi_epi8(e0, e1);
    const __m128i g0 = _mm_unpacklo_epi8(e2, e3), g1 = _mm_unpackhi_epi8(e2, e3);
    v[0] = _mm_unpacklo_epi32(f0, g0);
    v[1] = _mm_unpackhi_epi32(f0, g0);
    v[2] = _mm_unpacklo_epi32(f1, g1);
    v[3] = _mm_unpackhi_epi32(f1, g1);
}

inline __m128i load_two_rows(const uint8_t* p, ptrdiff_t pitch)
{
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(p + pitch)));
}

inline void store_two_rows(uint8_t* p, ptrdiff_t pitch, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    // Not _mm_storeh_pd: its double store asks for an alignment rows do not have.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + pitch), _mm_unpackhi_epi64(v, v));
}

inline __m128i select_bytes(__m128i m, __m128i a, __m128i b)
{
#if defined(__SSE4_1__)
    return _mm_blendv_epi8(b, a, m);
#else
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
#endif
}

// Sixteen chroma lines, a byte each: p1, p0, q0 and q1 across their edges,
// and each line's alpha, beta, tC0 and strength. p0 and q0 come back
// filtered. Everything stays in bytes and is exact: the threshold tests on
// unsigned bytes, the strong filter's (2 p1 + p0 + q1 + 2) >> 2 as an
// average of p1 and the average of p0 and q1 with its rounding taken back
// where both round up, and the normal filter's delta held as 160 + delta
// (below).
[[gnu::always_inline]] inline void chroma_lines_8u(__m128i p1, __m128i& p0, __m128i& q0, __m128i q1, __m128i alpha, __m128i beta,
                                                   __m128i tc0, __m128i bs)
{
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1), ones = _mm_set1_epi8(-1);
    const auto absdiff8 = [](__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); };
    // d < t on unsigned bytes fails exactly where t - d saturates to zero.
    const auto fails = [&](__m128i d, __m128i t) { return _mm_cmpeq_epi8(_mm_subs_epu8(t, d), zero); };
    const __m128i skip = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bs, zero), fails(absdiff8(p0, q0), alpha)),
                                      _mm_or_si128(fails(absdiff8(p1, p0), beta), fails(absdiff8(q1, q0), beta)));
    const __m128i strong = _mm_cmpeq_epi8(bs, _mm_set1_epi8(4));
    // (2 a + b + c + 2) >> 2 from t = (b + c + 1) >> 1: the average of a and t, less one where
    // both b + c and a + t are odd.
    const auto weighted = [&](__m128i a, __m128i b, __m128i c) {
        const __m128i t = _mm_avg_epu8(b, c);
        return _mm_subs_epu8(_mm_avg_epu8(a, t), _mm_and_si128(_mm_and_si128(_mm_xor_si128(a, t), _mm_xor_si128(b, c)), one));
    };
    const __m128i ps = weighted(p1, p0, q1), qs = weighted(q1, q0, p1);
    // delta = (4 (q0 - p0) + (p1 - q1) + 4) >> 3 = (d + (f >> 2) + 1) >> 1 with d = q0 - p0 and
    // f = p1 - q1; with M = 128 + (d >> 1) and H = 64 + (f >> 2) that is M + ((H + (d & 1) + 1) >> 1)
    // - 160, held as 160 + delta. Above 255 it saturates where delta exceeds any tC.
    const __m128i halfStep = _mm_avg_epu8(q0, _mm_xor_si128(p0, ones));
    const __m128i h = _mm_and_si128(_mm_srli_epi16(_mm_avg_epu8(p1, _mm_xor_si128(q1, ones)), 1), _mm_set1_epi8(0x7F));
    const __m128i biased = _mm_adds_epu8(halfStep, _mm_avg_epu8(h, _mm_and_si128(_mm_xor_si128(p0, q0), one)));
    const __m128i bias = _mm_set1_epi8(static_cast<char>(160));
    const __m128i tc = _mm_add_epi8(tc0, one);
    const __m128i up = _mm_min_epu8(_mm_subs_epu8(biased, bias), tc), down = _mm_min_epu8(_mm_subs_epu8(bias, biased), tc);
    const __m128i pn = _mm_adds_epu8(_mm_subs_epu8(p0, down), up), qn = _mm_adds_epu8(_mm_subs_epu8(q0, up), down);
    p0 = select_bytes(skip, p0, select_bytes(strong, ps, pn));
    q0 = select_bytes(skip, q0, select_bytes(strong, qs, qn));
}

// The two horizontal 4:2:0 chroma edges of an 8-bit macroblock (rows 0 and
// 4, eight columns, two a segment): only edge 0 may be strong, over all its
// columns when its first strength is 4; otherwise each column of nonzero
// strength takes the normal filter, a 4 included. The edges share no sample
// (edge 0 changes rows -1 and 0, edge 2 reads rows 2 to 5), so both are
// filtered in one vector, edge 0 in bytes 0-7 and edge 2 in 8-15; rows above
// the macroblock are read only when edge 0 is filtered.
inline void chroma_horizontal_420_8u(uint8_t* pSrcDst, int64_t step, const uint8_t* pAlpha, const uint8_t* pBeta, const uint8_t* pThresholds,
                                     const uint8_t* pBs)
{
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(step);
    const uint32_t word0 = edge_word(pBs, 0), word2 = edge_word(pBs, 8);
    if ((word0 | word2) == 0)
        return;
    uint32_t clip0, clip2;
    std::memcpy(&clip0, pThresholds, 4);
    std::memcpy(&clip2, pThresholds + 4, 4);
    // A segment's byte over its two columns, edge 0's then edge 2's; strengths as 1 (normal) or 4.
    const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(word0)), _mm_cvtsi32_si128(static_cast<int>(word2)));
    __m128i bs = _mm_min_epu8(both, _mm_set1_epi8(1));
    if ((word0 & 0xFFu) == 4)
        bs = _mm_max_epu8(bs, _mm_cvtsi32_si128(static_cast<int>(kAllStrong)));
    bs = _mm_unpacklo_epi8(bs, bs);
    const __m128i clips = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(clip0)), _mm_cvtsi32_si128(static_cast<int>(clip2)));
    const __m128i tc0 = _mm_unpacklo_epi8(clips, clips);
    const auto halves = [](int a, int b) { return _mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(a)), _mm_set1_epi8(static_cast<char>(b))); };
    const __m128i alpha = halves(pAlpha[0], pAlpha[1]), beta = halves(pBeta[0], pBeta[1]);
    const auto row = [&](int i) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrcDst + i * pitch)); };
    const auto put = [&](int i, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(pSrcDst + i * pitch), v); };
    if (word0 != 0) {
        const __m128i p1 = _mm_unpacklo_epi64(row(-2), row(2)), q1 = _mm_unpacklo_epi64(row(1), row(5));
        __m128i p0 = _mm_unpacklo_epi64(row(-1), row(3)), q0 = _mm_unpacklo_epi64(row(0), row(4));
        chroma_lines_8u(p1, p0, q0, q1, alpha, beta, tc0, bs);
        put(-1, p0);
        put(0, q0);
        if (word2 != 0) {
            put(3, _mm_unpackhi_epi64(p0, p0));
            put(4, _mm_unpackhi_epi64(q0, q0));
        }
    } else {
        // Edge 2 alone, in the upper half.
        const __m128i p1 = _mm_unpacklo_epi64(row(2), row(2)), q1 = _mm_unpacklo_epi64(row(5), row(5));
        __m128i p0 = _mm_unpacklo_epi64(row(3), row(3)), q0 = _mm_unpacklo_epi64(row(4), row(4));
        chroma_lines_8u(p1, p0, q0, q1, alpha, beta, tc0, bs);
        put(3, _mm_unpackhi_epi64(p0, p0));
        put(4, _mm_unpackhi_epi64(q0, q0));
    }
}

// The two vertical 4:2:0 chroma edges of an 8-bit macroblock (columns 0 and
// 4, eight rows; bS and tC0 from luma edges 0 and 2, a segment every two
// rows, strong per segment of bS 4). Both edges' lines share one vector:
// rows of edge 0 in bytes 0-7, of edge 2 in 8-15. The rows are read once
// from column -2, or from column 0 when edge 0 is not filtered and nothing
// left of the macroblock may be read, and written once.
inline void chroma420_vertical_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* r)
{
    const uint8_t* bs = strengths_of(r);
    const uint32_t word0 = edge_word(bs, 0), word2 = edge_word(bs, 8);
    if ((word0 | word2) == 0)
        return;
    uint32_t clip0, clip2;
    std::memcpy(&clip0, r->clipValues, 4);
    std::memcpy(&clip2, r->clipValues + 8, 4);
    const auto per_two_rows = [](uint32_t a, uint32_t b) {
        const __m128i v =
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
        return _mm_unpacklo_epi8(v, v);
    };
    const __m128i strengths = per_two_rows(word0, word2), thresholds = per_two_rows(clip0, clip2);
    const auto halves = [](int a, int b) {
        return _mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(a)), _mm_set1_epi8(static_cast<char>(b)));
    };
    const __m128i alpha = halves(r->alpha[0], r->alpha[1]), beta = halves(r->beta[0], r->beta[1]);
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    const bool left = word0 != 0;
    uint8_t* base = r->pPlane - (left ? 2 : 0);
    __m128i v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = load_two_rows(base + 2 * k * pitch, pitch);
    transpose_8x8_pairs(v); // v[k]: window columns 2k and 2k + 1
    if (left) {
        // Window columns -2 to 5: edge 0 on 0 to 3, edge 2 on 4 to 7.
        const __m128i p1 = _mm_unpacklo_epi64(v[0], v[2]), q1 = _mm_unpackhi_epi64(v[1], v[3]);
        __m128i p0 = _mm_unpackhi_epi64(v[0], v[2]), q0 = _mm_unpacklo_epi64(v[1], v[3]);
        chroma_lines_8u(p1, p0, q0, q1, alpha, beta, thresholds, strengths);
        v[0] = _mm_unpacklo_epi64(p1, p0);
        v[2] = _mm_unpackhi_epi64(p1, p0);
        v[1] = _mm_unpacklo_epi64(q0, q1);
        v[3] = _mm_unpackhi_epi64(q0, q1);
    } else {
        // Window columns 0 to 7: edge 2 on 2 to 5, in the upper half; edge 0's
        // strengths, in the lower half, are all zero.
        const __m128i p1 = _mm_unpacklo_epi64(v[1], v[1]), q1 = _mm_unpackhi_epi64(v[2], v[2]);
        __m128i p0 = _mm_unpackhi_epi64(v[1], v[1]), q0 = _mm_unpacklo_epi64(v[2], v[2]);
        chroma_lines_8u(p1, p0, q0, q1, alpha, beta, thresholds, strengths);
        v[1] = _mm_unpackhi_epi64(p1, p0);
        v[2] = _mm_unpackhi_epi64(q0, q1);
    }
    transpose_8x8_pairs(v);
    for (int k = 0; k < 4; ++k)
        store_two_rows(base + 2 * k * pitch, pitch, v[k]);
}

// The two vertical 4:2:2 chroma edges of an 8-bit macroblock: sixteen rows,
// a segment every four, so each edge's lines fill a vector of their own.
inline void chroma422_vertical_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* r)
{
    const uint8_t* bs = strengths_of(r);
    const uint32_t word0 = edge_word(bs, 0), word2 = edge_word(bs, 8);
    if ((word0 | word2) == 0)
        return;
    uint32_t clip0, clip2;
    std::memcpy(&clip0, r->clipValues, 4);
    std::memcpy(&clip2, r->clipValues + 8, 4);
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    const bool left = word0 != 0;
    uint8_t* base = r->pPlane - (left ? 2 : 0);
    __m128i col[8];
    transpose_rows_16x8(base, pitch, col);
    const auto edge = [&](__m128i* c, uint32_t word, uint32_t clips, int alpha, int beta) {
        chroma_lines_8u(c[0], c[1], c[2], c[3], _mm_set1_epi8(static_cast<char>(alpha)),
                           _mm_set1_epi8(static_cast<char>(beta)), per_row(clips), per_row(word));
    };
    if (left)
        edge(col, word0, clip0, r->alpha[0], r->beta[0]);
    if (word2 != 0)
        edge(col + (left ? 4 : 2), word2, clip2, r->alpha[1], r->beta[1]);
    store_columns_16x8(base, pitch, col);
}

// ---- vertical chroma edges of 16-bit samples ------------------------------

// Eight chroma lines of 16-bit samples, a lane each: p1, p0, q0 and q1 across
// their edge, each line's tC0 and strength; p0 and q0 come back filtered.
// Samples stay below 2^14, so everything fits 16-bit lanes: the threshold
// tests on unsigned lanes, the strong filter's 2 p1 + p0 + q1 + 2 below 2^16
// unsigned, and the normal filter's (4 d + e + 4) >> 3 (d = q0 - p0, e =
// p1 - q1), whose 4 d does not fit, as (d >> 1) + ((4 (d & 1) + e + 4) >> 3).
[[gnu::always_inline]] inline void chroma_lines_16u(__m128i p1, __m128i& p0, __m128i& q0, __m128i q1, __m128i alpha, __m128i beta,
                                                    __m128i tc0, __m128i bs, __m128i top)
{
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), two = _mm_set1_epi16(2), four = _mm_set1_epi16(4);
    const auto absdiff16 = [](__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu16(a, b), _mm_subs_epu16(b, a)); };
    // d < t on unsigned lanes fails exactly where t - d saturates to zero.
    const auto fails = [&](__m128i d, __m128i t) { return _mm_cmpeq_epi16(_mm_subs_epu16(t, d), zero); };
    const __m128i skip = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(bs, zero), fails(absdiff16(p0, q0), alpha)),
                                      _mm_or_si128(fails(absdiff16(p1, p0), beta), fails(absdiff16(q1, q0), beta)));
    const __m128i strong = _mm_cmpeq_epi16(bs, four);
    const __m128i ps = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_add_epi16(p1, p1), p0), _mm_add_epi16(q1, two)), 2);
    const __m128i qs = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_add_epi16(q1, q1), q0), _mm_add_epi16(p1, two)), 2);
    const __m128i d = _mm_sub_epi16(q0, p0), e = _mm_sub_epi16(p1, q1);
    const __m128i raw =
        _mm_add_epi16(_mm_srai_epi16(d, 1), _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(_mm_and_si128(d, one), 2), e), four), 3));
    const __m128i tc = _mm_add_epi16(tc0, one);
    const __m128i delta = _mm_max_epi16(_mm_sub_epi16(zero, tc), _mm_min_epi16(tc, raw));
    const __m128i pn = _mm_max_epi16(zero, _mm_min_epi16(top, _mm_add_epi16(p0, delta)));
    const __m128i qn = _mm_max_epi16(zero, _mm_min_epi16(top, _mm_sub_epi16(q0, delta)));
    p0 = select_bytes(skip, p0, select_bytes(strong, ps, pn));
    q0 = select_bytes(skip, q0, select_bytes(strong, qs, qn));
}

// Edge j of tile h (rows 8 h to 8 h + 7) of a vertical 16-bit chroma edge
// pair: the strengths and tC0 of the tile's rows a lane each, two rows a
// segment in 4:2:0 and four in 4:2:2 (two segments a tile).
template <int Rows>
[[gnu::always_inline]] inline void chroma_edge_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* r, const uint32_t (&words)[2], int j,
                                                   int h, __m128i top, __m128i p1, __m128i& p0, __m128i& q0, __m128i q1)
{
    const __m128i b8 = _mm_cvtsi32_si128(static_cast<int>(words[j]));
    __m128i clips = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r->clipValues + 8 * j));
    __m128i strengths = _mm_unpacklo_epi8(b8, b8);
    clips = _mm_unpacklo_epi16(clips, clips);
    if constexpr (Rows == 16) {
        strengths = _mm_unpacklo_epi8(strengths, strengths);
        strengths = h ? _mm_srli_si128(strengths, 8) : strengths;
        clips = h ? _mm_unpackhi_epi32(clips, clips) : _mm_unpacklo_epi32(clips, clips);
    }
    strengths = _mm_unpacklo_epi8(strengths, _mm_setzero_si128());
    chroma_lines_16u(p1, p0, q0, q1, _mm_set1_epi16(static_cast<short>(r->alpha[j])), _mm_set1_epi16(static_cast<short>(r->beta[j])),
                     clips, strengths, top);
}

// The tiles of a vertical 16-bit chroma edge pair, read from column -2 with
// edge 0 (Left) or from column 0 without it.
template <int Rows, bool Left>
[[gnu::always_inline]] inline void chroma_tiles_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* r, const uint32_t (&words)[2])
{
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    uint16_t* base = r->pPlane - (Left ? 2 : 0);
    const __m128i top = _mm_set1_epi16(static_cast<short>((1 << r->bitDepth) - 1));
#pragma GCC unroll 2
    for (int h = 0; h < Rows / 8; ++h) {
        __m128i v[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + (8 * h + i) * pitch));
        transpose_8x8_16(v); // v[k]: column k of the tile
        if constexpr (Left) {
            chroma_edge_16u<Rows>(r, words, 0, h, top, v[0], v[1], v[2], v[3]);
            if (words[1] != 0)
                chroma_edge_16u<Rows>(r, words, 1, h, top, v[4], v[5], v[6], v[7]);
        } else {
            chroma_edge_16u<Rows>(r, words, 1, h, top, v[2], v[3], v[4], v[5]);
        }
        transpose_8x8_16(v);
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(base + (8 * h + i) * pitch), v[i]);
    }
}

// The two vertical chroma edges of a 16-bit macroblock (columns 0 and 4, 8
// rows in 4:2:0 and 16 in 4:2:2; bS and tC0 from luma edges 0 and 2, strong
// per segment of bS 4). Each tile of eight rows is read once as eight
// 8-sample rows from column -2, or from column 0 when edge 0 is not filtered
// and nothing left of the macroblock may be read, transposed so that a
// vector holds one column of the tile, and written once.
template <int Rows>
inline void chroma_vertical_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* r)
{
    const uint8_t* bs = strengths_of(r);
    const uint32_t words[2] = {edge_word(bs, 0), edge_word(bs, 8)};
    if (words[0] != 0)
        chroma_tiles_16u<Rows, true>(r, words);
    else if (words[1] != 0)
        chroma_tiles_16u<Rows, false>(r, words);
}

// ---- the MBAFF left chroma edge of 4:2:2: eight rows -----------------------

// Four samples in the low 16-bit lanes, and back.
template <class T>
inline __m128i four_samples(const T* p)
{
    if constexpr (sizeof(T) == 1) {
        int v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
    } else {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    }
}

template <class T>
inline void store_four_samples(T* p, __m128i v)
{
    if constexpr (sizeof(T) == 1) {
        const int x = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
        std::memcpy(p, &x, 4);
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    }
}

// The left chroma edge of a 4:2:2 MBAFF half: each row's p1 to q1 read
// once, transposed so that a vector holds one column of the eight rows, the
// lines filtered in 16-bit lanes for both depths (8-bit samples clip to
// 255), and each row written once; a segment is two rows. The four rows of
// a 4:2:0 half are left to the scalar walk, which filtered them faster than
// the transposes.
template <class Rec>
inline void chroma422_mbaff(const Rec* r)
{
    using T = std::remove_pointer_t<decltype(r->pPlane)>;
    const uint8_t* bs = strengths_of(r);
    const uint32_t word = edge_word(bs, 0);
    if (r->alpha[0] == 0 || word == 0)
        return;
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    T* base = r->pPlane - 2;
    __m128i row[8];
    for (int i = 0; i < 8; ++i)
        row[i] = four_samples(base + i * pitch);
    // Rows 2k and 2k + 1 interleaved, then four rows a column pair, then a
    // column of eight rows a vector.
    const __m128i a = _mm_unpacklo_epi16(row[0], row[1]), b = _mm_unpacklo_epi16(row[2], row[3]);
    const __m128i c = _mm_unpacklo_epi16(row[4], row[5]), d = _mm_unpacklo_epi16(row[6], row[7]);
    const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
    const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
    const __m128i p1 = _mm_unpacklo_epi64(ab0, cd0), q1 = _mm_unpackhi_epi64(ab1, cd1);
    __m128i p0 = _mm_unpackhi_epi64(ab0, cd0), q0 = _mm_unpacklo_epi64(ab1, cd1);
    // Each segment's byte (bS, or the 8-bit tC0) over its rows' lanes.
    const auto per_row = [](uint32_t four) {
        const __m128i v = _mm_cvtsi32_si128(static_cast<int>(four));
        return _mm_unpacklo_epi8(_mm_unpacklo_epi8(v, v), _mm_setzero_si128());
    };
    const __m128i strengths = per_row(word);
    __m128i tc0;
    if constexpr (sizeof(T) == 1) {
        uint32_t clips;
        std::memcpy(&clips, r->clipValues, 4);
        tc0 = per_row(clips);
    } else {
        tc0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r->clipValues));
        tc0 = _mm_unpacklo_epi16(tc0, tc0);
    }
    const int top = sizeof(T) == 1 ? 255 : (1 << r->bitDepth) - 1;
    chroma_lines_16u(p1, p0, q0, q1, _mm_set1_epi16(static_cast<short>(r->alpha[0])), _mm_set1_epi16(static_cast<short>(r->beta[0])), tc0,
                     strengths, _mm_set1_epi16(static_cast<short>(top)));
    // Back to rows: p1 p0 q0 q1 of row i in lanes 0 to 3 of out[i].
    const __m128i e0 = _mm_unpacklo_epi16(p1, p0), e1 = _mm_unpackhi_epi16(p1, p0);
    const __m128i f0 = _mm_unpacklo_epi16(q0, q1), f1 = _mm_unpackhi_epi16(q0, q1);
    const __m128i out[8] = {_mm_unpacklo_epi32(e0, f0), _mm_unpackhi_epi64(_mm_unpacklo_epi32(e0, f0), _mm_unpacklo_epi32(e0, f0)),
                            _mm_unpackhi_epi32(e0, f0), _mm_unpackhi_epi64(_mm_unpackhi_epi32(e0, f0), _mm_unpackhi_epi32(e0, f0)),
                            _mm_unpacklo_epi32(e1, f1), _mm_unpackhi_epi64(_mm_unpacklo_epi32(e1, f1), _mm_unpacklo_epi32(e1, f1)),
                            _mm_unpackhi_epi32(e1, f1), _mm_unpackhi_epi64(_mm_unpackhi_epi32(e1, f1), _mm_unpackhi_epi32(e1, f1))};
    for (int i = 0; i < 8; ++i)
        store_four_samples(base + i * pitch, out[i]);
}

// ---- horizontal 4:2:2 chroma edges of 16-bit samples ----------------------

// The four horizontal chroma edges of a 16-bit 4:2:2 macroblock (rows 0, 4, 8
// and 12, eight samples wide; edge e takes luma edge e's strengths and tC0,
// two columns a segment). An edge whose first strength is 4 is strong over
// all eight columns whatever its other strengths say; any other edge filters
// each column of nonzero strength with the normal filter, a 4 included, so
// the lanes' strengths become 4 everywhere or 0 and 1. The edges read rows
// 4 e - 2 to 4 e + 1 and write 4 e - 1 and 4 e only, so each is loaded after
// the one above it is stored without reading anything it changed.
inline void chroma422_horizontal_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* r)
{
    const uint8_t* bs = strengths_of(r);
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    const __m128i top = _mm_set1_epi16(static_cast<short>((1 << r->bitDepth) - 1));
    const __m128i zero = _mm_setzero_si128();
    for (int e = 0; e < 4; ++e) {
        const uint32_t word = edge_word(bs, 4 * e);
        if (word == 0)
            continue;
        __m128i b8 = (word & 0xFFu) == 4 ? _mm_set1_epi8(4) : _mm_min_epu8(_mm_cvtsi32_si128(static_cast<int>(word)), _mm_set1_epi8(1));
        b8 = _mm_unpacklo_epi8(b8, b8);
        const __m128i strengths = _mm_unpacklo_epi8(b8, zero);
        __m128i clips = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r->clipValues + 4 * e));
        clips = _mm_unpacklo_epi16(clips, clips);
        uint16_t* q0row = r->pPlane + 4 * e * pitch;
        const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q0row - 2 * pitch));
        __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q0row - pitch));
        __m128i q0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q0row));
        const __m128i q1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q0row + pitch));
        const int k = e ? 1 : 0;
        chroma_lines_16u(p1, p0, q0, q1, _mm_set1_epi16(static_cast<short>(r->alpha[k])), _mm_set1_epi16(static_cast<short>(r->beta[k])),
                         clips, strengths, top);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q0row - pitch), p0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q0row), q0);
    }
}

} // namespace dbk
} // namespace
