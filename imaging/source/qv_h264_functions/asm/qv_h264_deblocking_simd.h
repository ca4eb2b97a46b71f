// The horizontal-edge loop filters in vector lanes, one copy per
// instruction-set unit (internal linkage). Lanes are columns; 8-bit samples
// are filtered in 16-bit lanes and deeper samples in 32-bit lanes, wide
// enough for every sum at depth 14, so each row gives exactly the scalar
// filters' samples. An edge takes the strong filter when its four strengths
// are 4, as the scalar walk does, and the normal one otherwise.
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

// One group of columns across one luma edge: s points at q0 of the group's
// first column, pitch leads downwards. tc0 and on are per lane (on: the
// column's strength is not zero).
template <class L, class T>
inline void luma_group(T* s, ptrdiff_t pitch, bool strong, int alpha, int beta, typename L::V tc0, typename L::V on, typename L::V top)
{
    using V = typename L::V;
    using S = Samples<L, T>;
    const V p0 = S::load(s - pitch), p1 = S::load(s - 2 * pitch), q0 = S::load(s), q1 = S::load(s + pitch);
    const V a = L::set1(alpha), b = L::set1(beta);
    const V d0 = absdiff<L>(p0, q0);
    const V mask = L::and_(on, L::and_(L::lt(d0, a), L::and_(L::lt(absdiff<L>(p1, p0), b), L::lt(absdiff<L>(q1, q0), b))));
    const V p2 = S::load(s - 3 * pitch), q2 = S::load(s + 2 * pitch);
    const V ap = L::lt(absdiff<L>(p2, p0), b), aq = L::lt(absdiff<L>(q2, q0), b);
    const V two = L::set1(2), four = L::set1(4);
    if (strong) {
        const V p3 = S::load(s - 4 * pitch), q3 = S::load(s + 3 * pitch);
        const V near = L::lt(d0, L::add(L::set1(alpha >> 2), two));
        const V pn = L::and_(mask, L::and_(ap, near)), qn = L::and_(mask, L::and_(aq, near));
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
        S::store(s - pitch, L::select(pn, p0s, L::select(mask, p0w, p0)));
        S::store(s - 2 * pitch, L::select(pn, p1s, p1));
        S::store(s - 3 * pitch, L::select(pn, p2s, p2));
        S::store(s, L::select(qn, q0s, L::select(mask, q0w, q0)));
        S::store(s + pitch, L::select(qn, q1s, q1));
        S::store(s + 2 * pitch, L::select(qn, q2s, q2));
        return;
    }
    // ap and aq are all ones where set: subtracting adds one.
    const V tc = L::sub(L::sub(tc0, ap), aq);
    const V ntc = L::sub(L::zero(), tc);
    const V delta = clip3<L>(ntc, tc, L::template sra<3>(L::add(L::add(L::template sll<2>(L::sub(q0, p0)), L::sub(p1, q1)), four)));
    const V zero = L::zero();
    const V p0n = clip3<L>(zero, top, L::add(p0, delta));
    const V q0n = clip3<L>(zero, top, L::sub(q0, delta));
    const V avg = L::template sra<1>(L::add(L::add(p0, q0), L::set1(1)));
    const V ntc0 = L::sub(zero, tc0);
    const V p1n = L::add(p1, clip3<L>(ntc0, tc0, L::template sra<1>(L::sub(L::add(p2, avg), L::template sll<1>(p1)))));
    const V q1n = L::add(q1, clip3<L>(ntc0, tc0, L::template sra<1>(L::sub(L::add(q2, avg), L::template sll<1>(q1)))));
    S::store(s - pitch, L::select(mask, p0n, p0));
    S::store(s, L::select(mask, q0n, q0));
    S::store(s - 2 * pitch, L::select(L::and_(mask, ap), p1n, p1));
    S::store(s + pitch, L::select(L::and_(mask, aq), q1n, q1));
}

// The four horizontal luma edges of a macroblock, 16 columns each.
template <class L, class Rec>
inline void luma_horizontal(const Rec* r)
{
    using T = std::remove_pointer_t<decltype(r->pPlane)>;
    using lane_t = typename L::lane_t;
    const uint8_t* bs = strengths_of(r);
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(r->planePitch);
    const typename L::V top = L::set1(sizeof(T) == 1 ? 255 : (1 << r->bitDepth) - 1);
    for (int e = 0; e < 4; ++e) {
        const uint32_t word = edge_word(bs, 4 * e);
        if (word == 0)
            continue;
        const int alpha = r->alpha[e ? 1 : 0], beta = r->beta[e ? 1 : 0];
        lane_t tc0[16], on[16];
        for (int c = 0; c < 16; ++c) {
            tc0[c] = static_cast<lane_t>(r->clipValues[4 * e + c / 4]);
            on[c] = bs[4 * e + c / 4] ? lane_t(-1) : lane_t(0);
        }
        T* row = r->pPlane + 4 * e * pitch;
        const bool strong = word == kAllStrong;
        for (int c = 0; c < 16; c += L::kLanes)
            luma_group<L, T>(row + c, pitch, strong, alpha, beta, L::load_lanes(tc0 + c), L::load_lanes(on + c), top);
    }
}

// One horizontal 4:2:0 chroma edge of eight 8-bit columns, p0 and q0 only.
inline void chroma_edge_8u(uint8_t* s, ptrdiff_t pitch, bool strong, int alpha, int beta, const uint8_t* thresholds, const uint8_t* bs)
{
    using L = Lanes16;
    using S = Samples<L, uint8_t>;
    int16_t tc0[8], on[8];
    for (int c = 0; c < 8; ++c) {
        tc0[c] = thresholds[c / 2];
        on[c] = (strong || bs[c / 2]) ? int16_t(-1) : int16_t(0);
    }
    const __m128i p0 = S::load(s - pitch), p1 = S::load(s - 2 * pitch), q0 = S::load(s), q1 = S::load(s + pitch);
    const __m128i a = L::set1(alpha), b = L::set1(beta);
    const __m128i mask = L::and_(L::load_lanes(on), L::and_(L::lt(absdiff<L>(p0, q0), a),
                                                            L::and_(L::lt(absdiff<L>(p1, p0), b), L::lt(absdiff<L>(q1, q0), b))));
    __m128i p0n, q0n;
    const __m128i two = L::set1(2);
    if (strong) {
        p0n = L::sra<2>(L::add(L::add(L::add(L::sll<1>(p1), p0), q1), two));
        q0n = L::sra<2>(L::add(L::add(L::add(L::sll<1>(q1), q0), p1), two));
    } else {
        const __m128i tc = L::add(L::load_lanes(tc0), L::set1(1));
        const __m128i delta = clip3<L>(L::sub(L::zero(), tc), tc, L::sra<3>(L::add(L::add(L::sll<2>(L::sub(q0, p0)), L::sub(p1, q1)), L::set1(4))));
        p0n = clip3<L>(L::zero(), L::set1(255), L::add(p0, delta));
        q0n = clip3<L>(L::zero(), L::set1(255), L::sub(q0, delta));
    }
    S::store(s - pitch, L::select(mask, p0n, p0));
    S::store(s, L::select(mask, q0n, q0));
}

// Rows 0 and 4; only edge 0 may be strong, when its first strength is 4.
inline void chroma_horizontal_420_8u(uint8_t* pSrcDst, int64_t step, const uint8_t* pAlpha, const uint8_t* pBeta, const uint8_t* pThresholds,
                                     const uint8_t* pBs)
{
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(step);
    if (edge_word(pBs, 0) != 0)
        chroma_edge_8u(pSrcDst, pitch, pBs[0] == 4, pAlpha[0], pBeta[0], pThresholds, pBs);
    if (edge_word(pBs, 8) != 0)
        chroma_edge_8u(pSrcDst + 4 * pitch, pitch, false, pAlpha[1], pBeta[1], pThresholds + 4, pBs + 8);
}

} // namespace dbk
} // namespace
