// What the fixed-ratio packed 4:2:2 width rows share, written once: the
// constant tables built at compile time from each group's formulas at the
// layout's byte positions, one group's arithmetic, and the row walk with its
// three load/store paths. Each unit includes it under its own flags;
// everything sits in an unnamed namespace.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
namespace qv_packed_fixed {

// A destination sample as wa x sample a + wb x sample b (sample indices of
// one stream inside the group).
struct Term {
    uint8_t a, wa, b, wb;
};

struct alignas(16) Lanes {
    int8_t v[16];
};

// The table of one group: two shuffles and two weight lanes (multiply-add
// kinds), or the A and B shuffles of the byte average.
struct Table {
    Lanes shuffle[2];
    Lanes weight[2];
    int16_t multiplier;
};

// Byte position of luma sample i or of chroma sample j of plane c (0 U, 1 V).
constexpr int luma_byte(bool uyvy, int i) { return 2 * i + (uyvy ? 1 : 0); }
constexpr int chroma_byte(bool uyvy, int j, int c) { return 4 * j + (uyvy ? 0 : 1) + 2 * c; }

// Source bytes (a, b) and weights of destination byte p of a group.
template <class G>
constexpr void describe(bool uyvy, int p, int& sa, int& sb, int& wa, int& wb)
{
    const int lumaPos = uyvy ? 1 : 0;
    Term t{};
    if ((p & 1) == lumaPos) {
        t = G::luma(p / 2);
        sa = luma_byte(uyvy, t.a);
        sb = luma_byte(uyvy, t.b);
    } else {
        const int j = p / 4;
        const int c = (p / 2) & 1;
        t = G::chroma(j);
        sa = chroma_byte(uyvy, t.a, c);
        sb = chroma_byte(uyvy, t.b, c);
    }
    wa = t.wa;
    wb = t.wb;
}

// Multiply-add tables: lane L of shuffle h pairs the two bytes of destination
// byte 8h + L; lanes past the group's output give 0.
template <class G>
constexpr Table madd_table(bool uyvy)
{
    Table t{};
    for (int h = 0; h < 2; ++h)
        for (int L = 0; L < 8; ++L) {
            const int p = 8 * h + L;
            if (p >= 2 * G::out) {
                t.shuffle[h].v[2 * L] = t.shuffle[h].v[2 * L + 1] = static_cast<int8_t>(0x80);
                continue;
            }
            int sa = 0, sb = 0, wa = 0, wb = 0;
            describe<G>(uyvy, p, sa, sb, wa, wb);
            t.shuffle[h].v[2 * L] = static_cast<int8_t>(sa);
            t.shuffle[h].v[2 * L + 1] = static_cast<int8_t>(sb);
            t.weight[h].v[2 * L] = static_cast<int8_t>(wa);
            t.weight[h].v[2 * L + 1] = static_cast<int8_t>(wb);
        }
    t.multiplier = G::multiplier;
    return t;
}

// Average tables: destination byte p is the rounded mean of its A and B bytes.
template <class G>
constexpr Table average_table(bool uyvy)
{
    Table t{};
    for (int p = 0; p < 16; ++p) {
        if (p >= 2 * G::out) {
            t.shuffle[0].v[p] = t.shuffle[1].v[p] = static_cast<int8_t>(0x80);
            continue;
        }
        int sa = 0, sb = 0, wa = 0, wb = 0;
        describe<G>(uyvy, p, sa, sb, wa, wb);
        t.shuffle[0].v[p] = static_cast<int8_t>(sa);
        t.shuffle[1].v[p] = static_cast<int8_t>(sb);
    }
    return t;
}

// The groups' formulas. T(a, b) is 2 x (2a + b) times 5461 rounded high,
// which is (S + 3) / 6 for every S up to 1530; a copy pairs a sample with
// itself.
struct Group6to4 {
    static constexpr int in = 6, out = 4;
    static constexpr int16_t multiplier = 5461;
    static constexpr Term luma(int i)
    {
        constexpr Term t[] = {{0, 4, 1, 2}, {2, 4, 1, 2}, {3, 4, 4, 2}, {5, 4, 4, 2}};
        return t[i];
    }
    static constexpr Term chroma(int j)
    {
        constexpr Term t[] = {{0, 4, 1, 2}, {2, 4, 1, 2}};
        return t[j];
    }
};

struct Group6to8 {
    static constexpr int in = 6, out = 8;
    static constexpr int16_t multiplier = 5461;
    static constexpr Term luma(int i)
    {
        constexpr Term t[] = {{0, 4, 0, 2}, {1, 4, 0, 2}, {1, 4, 2, 2}, {2, 4, 2, 2},
                              {3, 4, 3, 2}, {4, 4, 3, 2}, {4, 4, 5, 2}, {5, 4, 5, 2}};
        return t[i];
    }
    static constexpr Term chroma(int j)
    {
        constexpr Term t[] = {{0, 4, 0, 2}, {1, 4, 0, 2}, {1, 4, 2, 2}, {2, 4, 2, 2}};
        return t[j];
    }
};

// 8192 rounded high is (S + 2) >> 2: (3a + b + 2) >> 2 and, on (2, 2),
// (a + b + 1) >> 1.
struct Group8to6 {
    static constexpr int in = 8, out = 6;
    static constexpr int16_t multiplier = 8192;
    static constexpr Term luma(int i)
    {
        constexpr Term t[] = {{0, 3, 1, 1}, {1, 2, 2, 2}, {2, 1, 3, 3}, {4, 3, 5, 1}, {5, 2, 6, 2}, {6, 1, 7, 3}};
        return t[i];
    }
    static constexpr Term chroma(int j)
    {
        constexpr Term t[] = {{0, 3, 1, 1}, {1, 2, 2, 2}, {2, 1, 3, 3}};
        return t[j];
    }
};

struct Group4to6 {
    static constexpr int in = 4, out = 6;
    static constexpr Term luma(int i)
    {
        constexpr Term t[] = {{0, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 2, 1}, {2, 1, 3, 1}, {3, 1, 3, 1}};
        return t[i];
    }
    static constexpr Term chroma(int j)
    {
        constexpr Term t[] = {{0, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
        return t[j];
    }
};

inline __m128i lanes(const Lanes& l) { return _mm_load_si128(reinterpret_cast<const __m128i*>(l.v)); }

// One group's destination bytes from the group's source bytes at byte 0 of
// g; bytes past the group's output are 0.
struct Madd {
    __m128i s0, s1, w0, w1, m;
    explicit Madd(const Table& t)
        : s0(lanes(t.shuffle[0])), s1(lanes(t.shuffle[1])), w0(lanes(t.weight[0])), w1(lanes(t.weight[1])),
          m(_mm_set1_epi16(t.multiplier))
    {
    }
    __m128i operator()(__m128i g) const
    {
        const __m128i lo = _mm_mulhrs_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(g, s0), w0), m);
        const __m128i hi = _mm_mulhrs_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(g, s1), w1), m);
        return _mm_packus_epi16(lo, hi);
    }
};

struct Average {
    __m128i a, b;
    explicit Average(const Table& t) : a(lanes(t.shuffle[0])), b(lanes(t.shuffle[1])) {}
    __m128i operator()(__m128i g) const { return _mm_avg_epu8(_mm_shuffle_epi8(g, a), _mm_shuffle_epi8(g, b)); }
};

template <bool kAligned>
inline __m128i load(const uint8_t* p)
{
    if constexpr (kAligned)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    else
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

template <bool kStream>
inline void store(uint8_t* p, __m128i v)
{
    if constexpr (kStream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline void store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline void store4(uint8_t* p, __m128i v)
{
    const int32_t w = _mm_cvtsi128_si32(v);
    std::memcpy(p, &w, 4);
}
inline __m128i load4(const uint8_t* p)
{
    int32_t w;
    std::memcpy(&w, p, 4);
    return _mm_cvtsi32_si128(w);
}
inline __m128i load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// Four 12-byte results (bytes 12-15 zero) joined into 48 bytes.
template <bool kStream>
inline void store4x12(uint8_t* o, __m128i r0, __m128i r1, __m128i r2, __m128i r3)
{
    store<kStream>(o, _mm_or_si128(r0, _mm_slli_si128(r1, 12)));
    store<kStream>(o + 16, _mm_or_si128(_mm_srli_si128(r1, 4), _mm_slli_si128(r2, 8)));
    store<kStream>(o + 32, _mm_or_si128(_mm_srli_si128(r2, 8), _mm_slli_si128(r3, 4)));
}

// The row steps take Row, the row's own function, unused but for giving
// the UYVY and YUY2 rows of a ratio steps of their own, kept from folding:
// a unit holds an instruction set's rows, and a step of two rows would have
// two callers, which GCC would inline otherwise than each row's own unit
// did.
//
// 6 -> 4: 16 destination pixels from 48 source bytes a step.
template <bool kAligned, bool kStream, auto Row = nullptr>
QV_NO_ICF void row_6to4(uint8_t* o, const uint8_t* s, uint32_t w, const Madd& k)
{
    for (; w >= 16; w -= 16, o += 32, s += 48) {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        const __m128i a = load<kAligned>(s), b = load<kAligned>(s + 16), c = load<kAligned>(s + 32);
        const __m128i r0 = k(a), r1 = k(_mm_alignr_epi8(b, a, 12));
        const __m128i r2 = k(_mm_alignr_epi8(c, b, 8)), r3 = k(_mm_srli_si128(c, 4));
        store<kStream>(o, _mm_unpacklo_epi64(r0, r1));
        store<kStream>(o + 16, _mm_unpacklo_epi64(r2, r3));
    }
    for (; w >= 4; w -= 4, o += 8, s += 12) {
        const __m128i g = _mm_unpacklo_epi64(_mm_unpacklo_epi32(load4(s), load4(s + 4)), load4(s + 8));
        store8(o, k(g));
    }
}

// 6 -> 8: 32 destination pixels from 48 source bytes a step.
template <bool kAligned, bool kStream, auto Row = nullptr>
QV_NO_ICF void row_6to8(uint8_t* o, const uint8_t* s, uint32_t w, const Madd& k)
{
    for (; w >= 32; w -= 32, o += 64, s += 48) {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        const __m128i a = load<kAligned>(s), b = load<kAligned>(s + 16), c = load<kAligned>(s + 32);
        store<kStream>(o, k(a));
        store<kStream>(o + 16, k(_mm_alignr_epi8(b, a, 12)));
        store<kStream>(o + 32, k(_mm_alignr_epi8(c, b, 8)));
        store<kStream>(o + 48, k(_mm_srli_si128(c, 4)));
    }
    for (; w >= 8; w -= 8, o += 16, s += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), k(_mm_unpacklo_epi64(load8(s), load4(s + 8))));
}

// 8 -> 6: 24 destination pixels from 64 source bytes a step.
template <bool kAligned, bool kStream, auto Row = nullptr>
QV_NO_ICF void row_8to6(uint8_t* o, const uint8_t* s, uint32_t w, const Madd& k)
{
    for (; w >= 24; w -= 24, o += 48, s += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        store4x12<kStream>(o, k(load<kAligned>(s)), k(load<kAligned>(s + 16)), k(load<kAligned>(s + 32)),
                           k(load<kAligned>(s + 48)));
    }
    for (; w >= 6; w -= 6, o += 12, s += 16) {
        const __m128i r = k(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        store8(o, r);
        store4(o + 8, _mm_srli_si128(r, 8));
    }
}

// 4 -> 6: 24 destination pixels from 32 source bytes a step.
template <bool kAligned, bool kStream, auto Row = nullptr>
QV_NO_ICF void row_4to6(uint8_t* o, const uint8_t* s, uint32_t w, const Average& k)
{
    for (; w >= 24; w -= 24, o += 48, s += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        const __m128i a = load<kAligned>(s), b = load<kAligned>(s + 16);
        store4x12<kStream>(o, k(a), k(_mm_srli_si128(a, 8)), k(b), k(_mm_srli_si128(b, 8)));
    }
    for (; w >= 6; w -= 6, o += 12, s += 8) {
        const __m128i r = k(load8(s));
        store8(o, r);
        store4(o + 8, _mm_srli_si128(r, 8));
    }
}

// Rows of the source's height; each row picks its path from its starts.
template <class Kernel, void (*R0)(uint8_t*, const uint8_t*, uint32_t, const Kernel&),
          void (*R1)(uint8_t*, const uint8_t*, uint32_t, const Kernel&),
          void (*R2)(uint8_t*, const uint8_t*, uint32_t, const Kernel&)>
QV_NO_ICF void walk(const IMAGE* pDestination, const IMAGE* pSource, const Table& table)
{
    const Kernel k(table);
    const uint32_t w = pDestination->format.dimension.width;
    const uint32_t rows = pSource->format.dimension.height;
    auto* o = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    for (uint32_t y = 0; y < rows; ++y, o += pDestination->planeStride[0], s += pSource->planeStride[0]) {
        if (reinterpret_cast<uintptr_t>(o) & 15)
            R0(o, s, w, k);
        else if (reinterpret_cast<uintptr_t>(s) & 15)
            R1(o, s, w, k);
        else
            R2(o, s, w, k);
    }
    _mm_sfence();
}

} // namespace qv_packed_fixed
} // namespace

#define QV_PACKED_FIXED_ROW(name, uyvy, group, kernel, rowfn, build)                                            \
    namespace {                                                                                              \
    constexpr qv_packed_fixed::Table name##_table = qv_packed_fixed::build<qv_packed_fixed::group>(uyvy);      \
    }                                                                                                        \
    QV_SCALE_PACKED_ROW(name)                                                                                \
    {                                                                                                        \
        using namespace qv_packed_fixed;                                                                     \
        walk<kernel, rowfn<false, false, name>, rowfn<false, true, name>, rowfn<true, true, name>>(            \
            pDestination, pSource, name##_table);                                                            \
    }
