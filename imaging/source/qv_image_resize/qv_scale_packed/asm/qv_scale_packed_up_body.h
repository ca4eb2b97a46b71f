// What the any-ratio packed 4:2:2 width enlarger rows share, written once:
// the luma and chroma walks of the end-aligned linear recurrence, weights
// four samples a conversion (rounded to nearest, ties to even, as the
// processor converts), two destination rows sharing them, and the direct
// and the staged write paths. Each unit includes it under its own flags;
// everything sits in an unnamed namespace.
#pragma once

#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <emmintrin.h>
#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
namespace qv_packed_up {

// One stream's walk: the left sample and the carried remainder.
struct Walk {
    uint32_t dstWeight, srcWeight;
    float inverse;
    uint32_t remain = 0, left = 0;
    Walk(uint32_t dw, uint32_t sw) : dstWeight(dw), srcWeight(sw), inverse(32768.0f / static_cast<float>(dw)) {}
    void start()
    {
        remain = dstWeight;
        left = 0;
    }
    void advance()
    {
        if (srcWeight < remain) {
            remain -= srcWeight;
        } else {
            remain += dstWeight - srcWeight;
            ++left;
        }
    }
};

// Up to four destination pixel pairs: for each of the eight luma and eight
// chroma lanes (U and V side by side) the byte offsets of its left and
// right samples and its Q15 weight. A copy names its left sample twice with
// weight 0, so the right sample is never read; lanes past the count copy
// byte 0 of the row.
struct Unit {
    alignas(16) int32_t yl[8], yr[8], cl[8], cr[8];
    __m128i wy, wc;
};

template <bool kUyvy>
inline void plan(Unit& u, Walk& luma, Walk& chroma, uint32_t count)
{
    constexpr uint32_t lb = kUyvy ? 1 : 0, cb = kUyvy ? 0 : 1;
    alignas(16) int32_t ry[8], rc[4];
    bool copyY[8], copyC[4];
    for (uint32_t i = 0; i < 8; ++i) {
        if (i / 2 >= count) {
            ry[i] = 0;
            copyY[i] = true;
            u.yl[i] = u.yr[i] = 0;
            continue;
        }
        copyY[i] = luma.remain == luma.dstWeight;
        ry[i] = static_cast<int32_t>(luma.remain);
        u.yl[i] = static_cast<int32_t>(2 * luma.left + lb);
        u.yr[i] = copyY[i] ? u.yl[i] : u.yl[i] + 2;
        luma.advance();
    }
    for (uint32_t j = 0; j < 4; ++j) {
        if (j >= count) {
            rc[j] = 0;
            copyC[j] = true;
            u.cl[2 * j] = u.cr[2 * j] = u.cl[2 * j + 1] = u.cr[2 * j + 1] = 0;
            continue;
        }
        copyC[j] = chroma.remain == chroma.dstWeight;
        rc[j] = static_cast<int32_t>(chroma.remain);
        u.cl[2 * j] = static_cast<int32_t>(4 * chroma.left + cb);
        u.cl[2 * j + 1] = u.cl[2 * j] + 2;
        u.cr[2 * j] = copyC[j] ? u.cl[2 * j] : u.cl[2 * j] + 4;
        u.cr[2 * j + 1] = copyC[j] ? u.cl[2 * j + 1] : u.cl[2 * j + 1] + 4;
        chroma.advance();
    }
    const __m128 iy = _mm_set1_ps(luma.inverse), ic = _mm_set1_ps(chroma.inverse);
    const __m128i w0 = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<__m128i*>(ry))), iy));
    const __m128i w1 =
        _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<__m128i*>(ry + 4))), iy));
    const __m128i wc = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<__m128i*>(rc))), ic));
    alignas(16) int16_t w[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(w), _mm_packs_epi32(w0, w1));
    alignas(16) int32_t c4[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c4), wc);
    for (uint32_t i = 0; i < 8; ++i)
        if (copyY[i])
            w[i] = 0;
    for (uint32_t j = 0; j < 4; ++j)
        w[8 + 2 * j] = w[9 + 2 * j] = copyC[j] ? int16_t{0} : static_cast<int16_t>(c4[j]);
    u.wy = _mm_load_si128(reinterpret_cast<const __m128i*>(w));
    u.wc = _mm_load_si128(reinterpret_cast<const __m128i*>(w + 8));
}

inline __m128i gather(const uint8_t* s, const int32_t* idx)
{
    return _mm_setr_epi16(s[idx[0]], s[idx[1]], s[idx[2]], s[idx[3]], s[idx[4]], s[idx[5]], s[idx[6]], s[idx[7]]);
}

// right + (((left - right) x w + 16384) >> 15), arithmetic shift.
template <bool kSsse3>
inline __m128i lerp(__m128i l, __m128i r, __m128i w)
{
    const __m128i d = _mm_sub_epi16(l, r);
    if constexpr (kSsse3) {
        return _mm_add_epi16(r, _mm_mulhrs_epi16(d, w));
    } else {
        const __m128i h = _mm_mulhi_epi16(_mm_slli_epi16(d, 2), w);
        return _mm_add_epi16(r, _mm_srai_epi16(_mm_add_epi16(h, _mm_set1_epi16(1)), 1));
    }
}

// The 16 bytes of the unit's pixel pairs on one source row.
template <bool kUyvy, bool kSsse3>
inline __m128i pixels(const Unit& u, const uint8_t* s)
{
    const __m128i y = lerp<kSsse3>(gather(s, u.yl), gather(s, u.yr), u.wy);
    const __m128i c = lerp<kSsse3>(gather(s, u.cl), gather(s, u.cr), u.wc);
    return kUyvy ? _mm_or_si128(c, _mm_slli_epi16(y, 8)) : _mm_or_si128(y, _mm_slli_epi16(c, 8));
}

inline void store_part(uint8_t* o, __m128i v, uint32_t count)
{
    alignas(16) uint8_t tmp[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(tmp), v);
    std::memcpy(o, tmp, 4 * size_t{count});
}

// One row or a pair of rows (s1, o1 null for a single row).
template <bool kUyvy, bool kSsse3>
void rows(uint8_t* o0, uint8_t* o1, const uint8_t* s0, const uint8_t* s1, uint32_t pairs, bool staged, Walk& luma,
          Walk& chroma)
{
    luma.start();
    chroma.start();
    Unit u;
    uint32_t q = 0;
    auto part = [&](uint32_t n) {
        plan<kUyvy>(u, luma, chroma, n);
        store_part(o0 + 4 * size_t{q}, pixels<kUyvy, kSsse3>(u, s0), n);
        if (o1)
            store_part(o1 + 4 * size_t{q}, pixels<kUyvy, kSsse3>(u, s1), n);
        q += n;
    };
    _mm_prefetch(reinterpret_cast<const char*>(s0 + 256), _MM_HINT_NTA);
    if (s1)
        _mm_prefetch(reinterpret_cast<const char*>(s1 + 256), _MM_HINT_NTA);
    if (staged) {
        if (pairs >= 16)
            while (q < pairs && (reinterpret_cast<uintptr_t>(o0 + 4 * size_t{q}) & 63) != 0)
                part(1);
        while (pairs - q >= 16) {
            for (int k = 0; k < 4; ++k) {
                plan<kUyvy>(u, luma, chroma, 4);
                _mm_stream_si128(reinterpret_cast<__m128i*>(o0 + 4 * size_t{q}), pixels<kUyvy, kSsse3>(u, s0));
                if (o1)
                    _mm_stream_si128(reinterpret_cast<__m128i*>(o1 + 4 * size_t{q}), pixels<kUyvy, kSsse3>(u, s1));
                q += 4;
            }
            _mm_prefetch(reinterpret_cast<const char*>(s0 + 2 * size_t{luma.left} + 256), _MM_HINT_NTA);
            if (s1)
                _mm_prefetch(reinterpret_cast<const char*>(s1 + 2 * size_t{luma.left} + 256), _MM_HINT_NTA);
        }
    }
    while (pairs - q >= 4)
        part(4);
    if (q < pairs)
        part(pairs - q);
}

// A step of a planned row: up to four pixel pairs, their weights, and the
// byte offsets of their samples relative to `base`; with SSSE3 the offsets
// also as byte shuffles of the 32-byte window at `base` (two loads), so a
// row gathers without scalar loads.
struct Step {
    __m128i wy, wc;
    __m128i m[8]; // yl, yr, cl, cr: shuffles of the window's first and second 16 bytes
    uint32_t q, count;
    int32_t base;
    uint8_t rel[32]; // yl[8], yr[8], cl[8], cr[8]
    // Without byte shuffles: per luma lane the 4 bytes whose luma bytes are
    // its left and right samples, per chroma pair the 8 bytes holding its
    // left and right U and V; a copy takes the bytes one sample earlier with
    // weight 0, so its "right" sample is the one it copies. `wide` when every
    // such read lies inside the row (not so for a copy of the first sample).
    int32_t dy[8], dc[4];
    bool wide;
};

// The whole row's steps, computed once a call: each row pair then only
// gathers, interpolates and stores. `head` pairs (the staged path's way to a
// 64-byte boundary) come first in steps of up to four.
struct Plan {
    Step* steps = nullptr;
    uint32_t count = 0, headSteps = 0, head = 0, pairs = 0;
    bool window = false; // every step's samples inside its 32-byte window within the row
};

template <bool kUyvy, bool kSsse3>
bool make_plan(Plan& p, uint32_t head, uint32_t pairs, uint32_t rowBytes, Walk& luma, Walk& chroma)
{
    const uint32_t n = (head + 3) / 4 + (pairs - head + 3) / 4;
    p.steps = static_cast<Step*>(std::aligned_alloc(alignof(Step), sizeof(Step) * n));
    if (!p.steps)
        return false;
    p.head = head;
    p.pairs = pairs;
    p.count = 0;
    p.headSteps = 0;
    p.window = kSsse3 && rowBytes >= 32;
    luma.start();
    chroma.start();
    Unit u;
    for (uint32_t q = 0; q < pairs;) {
        const uint32_t limit = q < head ? head : pairs;
        const uint32_t c = limit - q < 4 ? limit - q : 4;
        plan<kUyvy>(u, luma, chroma, c);
        Step& st = p.steps[p.count++];
        if (q < head)
            ++p.headSteps;
        st.q = q;
        st.count = c;
        st.wy = u.wy;
        st.wc = u.wc;
        int32_t lo = u.yl[0], hi = u.yl[0];
        auto seen = [&](int32_t v) {
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        };
        for (uint32_t i = 0; i < 2 * c; ++i) {
            seen(u.yl[i]);
            seen(u.yr[i]);
        }
        for (uint32_t j = 0; j < 2 * c; ++j) {
            seen(u.cl[j]);
            seen(u.cr[j]);
        }
        int32_t base = lo;
        if (p.window) {
            if (base + 32 > static_cast<int32_t>(rowBytes))
                base = static_cast<int32_t>(rowBytes) - 32;
            if (hi - base >= 32)
                p.window = false;
        }
        st.base = base;
        st.wide = true;
        {
            constexpr int32_t lb = kUyvy ? 1 : 0, cb = kUyvy ? 0 : 1;
            const int32_t last = static_cast<int32_t>(rowBytes);
            for (uint32_t i = 0; i < 8; ++i) {
                const uint32_t k = i / 2 < c ? i : 0;
                const int32_t o = u.yl[k] - lb - (u.yr[k] == u.yl[k] ? 2 : 0);
                st.dy[i] = o;
                st.wide = st.wide && o >= 0 && o + 4 <= last;
            }
            for (uint32_t j = 0; j < 4; ++j) {
                const uint32_t k = j < c ? j : 0;
                const int32_t o = u.cl[2 * k] - cb - (u.cr[2 * k] == u.cl[2 * k] ? 4 : 0);
                st.dc[j] = o;
                st.wide = st.wide && o >= 0 && o + 8 <= last;
            }
        }
        const int32_t* lanes[4] = {u.yl, u.yr, u.cl, u.cr};
        for (int k = 0; k < 4; ++k) {
            alignas(16) uint8_t m0[16], m1[16];
            for (uint32_t i = 0; i < 8; ++i) {
                const bool used = i / 2 < c; // lane i belongs to pair i / 2
                const int32_t r = (used ? lanes[k][i] : lo) - base;
                st.rel[8 * k + i] = static_cast<uint8_t>(r);
                m0[2 * i] = r < 16 ? static_cast<uint8_t>(r) : 0x80;
                m1[2 * i] = r >= 16 && r < 32 ? static_cast<uint8_t>(r - 16) : 0x80;
                m0[2 * i + 1] = m1[2 * i + 1] = 0x80;
            }
            st.m[2 * k] = _mm_load_si128(reinterpret_cast<const __m128i*>(m0));
            st.m[2 * k + 1] = _mm_load_si128(reinterpret_cast<const __m128i*>(m1));
        }
        q += c;
    }
    return true;
}

inline __m128i gather_rel(const uint8_t* s, const uint8_t* r)
{
    return _mm_setr_epi16(s[r[0]], s[r[1]], s[r[2]], s[r[3]], s[r[4]], s[r[5]], s[r[6]], s[r[7]]);
}

inline __m128i load32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

// Words 0 2 4 6 into the low half and 1 3 5 7 into the high half.
inline __m128i evens_then_odds(__m128i w)
{
    w = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_shuffle_epi32(w, _MM_SHUFFLE(3, 1, 2, 0));
}

// The left and right samples of a step from 4- and 8-byte loads (SSE2).
template <bool kUyvy>
inline void wide_samples(const Step& st, const uint8_t* row, __m128i& yl, __m128i& yr, __m128i& cl, __m128i& cr)
{
    // The chroma bytes sit where luma does not: low bytes of UYVY words, high of YUY2.
    auto pick = [](__m128i v) { return kUyvy ? _mm_and_si128(v, _mm_set1_epi16(0xff)) : _mm_srli_epi16(v, 8); };
    auto dwords = [&](const int32_t* o) {
        return _mm_unpacklo_epi64(_mm_unpacklo_epi32(load32(row + o[0]), load32(row + o[1])),
                                  _mm_unpacklo_epi32(load32(row + o[2]), load32(row + o[3])));
    };
    // Luma: per dword the words (left, right).
    const __m128i a = evens_then_odds(kUyvy ? _mm_srli_epi16(dwords(st.dy), 8)
                                            : _mm_and_si128(dwords(st.dy), _mm_set1_epi16(0xff)));
    const __m128i b = evens_then_odds(kUyvy ? _mm_srli_epi16(dwords(st.dy + 4), 8)
                                            : _mm_and_si128(dwords(st.dy + 4), _mm_set1_epi16(0xff)));
    yl = _mm_unpacklo_epi64(a, b);
    yr = _mm_unpackhi_epi64(a, b);
    // Chroma: per qword the words (U left, V left, U right, V right).
    auto qwords = [&](int j) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + st.dc[j])),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + st.dc[j + 1])));
    };
    const __m128i c0 = _mm_shuffle_epi32(pick(qwords(0)), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i c1 = _mm_shuffle_epi32(pick(qwords(2)), _MM_SHUFFLE(3, 1, 2, 0));
    cl = _mm_unpacklo_epi64(c0, c1);
    cr = _mm_unpackhi_epi64(c0, c1);
}

template <bool kUyvy, bool kSsse3, bool kWindow>
inline __m128i step_pixels(const Step& st, const uint8_t* row)
{
    const uint8_t* s = row + st.base;
    __m128i yl, yr, cl, cr;
    if constexpr (!kSsse3) {
        if (st.wide) {
            wide_samples<kUyvy>(st, row, yl, yr, cl, cr);
        } else {
            yl = gather_rel(s, st.rel);
            yr = gather_rel(s, st.rel + 8);
            cl = gather_rel(s, st.rel + 16);
            cr = gather_rel(s, st.rel + 24);
        }
    } else if constexpr (kWindow) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        yl = _mm_or_si128(_mm_shuffle_epi8(a, st.m[0]), _mm_shuffle_epi8(b, st.m[1]));
        yr = _mm_or_si128(_mm_shuffle_epi8(a, st.m[2]), _mm_shuffle_epi8(b, st.m[3]));
        cl = _mm_or_si128(_mm_shuffle_epi8(a, st.m[4]), _mm_shuffle_epi8(b, st.m[5]));
        cr = _mm_or_si128(_mm_shuffle_epi8(a, st.m[6]), _mm_shuffle_epi8(b, st.m[7]));
    } else {
        yl = gather_rel(s, st.rel);
        yr = gather_rel(s, st.rel + 8);
        cl = gather_rel(s, st.rel + 16);
        cr = gather_rel(s, st.rel + 24);
    }
    const __m128i y = lerp<kSsse3>(yl, yr, st.wy);
    const __m128i c = lerp<kSsse3>(cl, cr, st.wc);
    return kUyvy ? _mm_or_si128(c, _mm_slli_epi16(y, 8)) : _mm_or_si128(y, _mm_slli_epi16(c, 8));
}

// One row or a pair of rows (s1, o1 null for a single row) over a plan.
template <bool kUyvy, bool kSsse3, bool kWindow>
void planned_rows(uint8_t* o0, uint8_t* o1, const uint8_t* s0, const uint8_t* s1, const Plan& p, bool staged)
{
    _mm_prefetch(reinterpret_cast<const char*>(s0 + 256), _MM_HINT_NTA);
    if (s1)
        _mm_prefetch(reinterpret_cast<const char*>(s1 + 256), _MM_HINT_NTA);
    auto put = [&](const Step& st) {
        const size_t at = 4 * size_t{st.q};
        if (st.count == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o0 + at), step_pixels<kUyvy, kSsse3, kWindow>(st, s0));
            if (o1)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o1 + at), step_pixels<kUyvy, kSsse3, kWindow>(st, s1));
        } else {
            store_part(o0 + at, step_pixels<kUyvy, kSsse3, kWindow>(st, s0), st.count);
            if (o1)
                store_part(o1 + at, step_pixels<kUyvy, kSsse3, kWindow>(st, s1), st.count);
        }
    };
    uint32_t k = 0;
    for (; k < p.headSteps; ++k)
        put(p.steps[k]);
    if (staged && p.pairs >= 16) { // the head has reached a 64-byte boundary
        // Whole 64-byte lines of full steps go out streaming.
        while (k + 4 <= p.count && p.steps[k + 3].count == 4) {
            for (int j = 0; j < 4; ++j, ++k) {
                const Step& st = p.steps[k];
                const size_t at = 4 * size_t{st.q};
                _mm_stream_si128(reinterpret_cast<__m128i*>(o0 + at), step_pixels<kUyvy, kSsse3, kWindow>(st, s0));
                if (o1)
                    _mm_stream_si128(reinterpret_cast<__m128i*>(o1 + at),
                                     step_pixels<kUyvy, kSsse3, kWindow>(st, s1));
            }
            const size_t ahead = static_cast<size_t>(p.steps[k - 1].base) + 256;
            _mm_prefetch(reinterpret_cast<const char*>(s0 + ahead), _MM_HINT_NTA);
            if (s1)
                _mm_prefetch(reinterpret_cast<const char*>(s1 + ahead), _MM_HINT_NTA);
        }
    }
    for (; k < p.count; ++k)
        put(p.steps[k]);
}

template <bool kUyvy, bool kSsse3>
void planned(uint8_t* o0, uint8_t* o1, const uint8_t* s0, const uint8_t* s1, const Plan& p, bool staged)
{
    if constexpr (kSsse3) {
        if (p.window) {
            planned_rows<kUyvy, true, true>(o0, o1, s0, s1, p, staged);
            return;
        }
    }
    planned_rows<kUyvy, kSsse3, false>(o0, o1, s0, s1, p, staged);
}

// Pairs before a 64-byte boundary on the staged path (whose rows start on 4 bytes).
inline uint32_t head_pairs(const uint8_t* o, uint32_t pairs, bool staged)
{
    if (!staged || pairs < 16)
        return 0;
    return static_cast<uint32_t>((64 - (reinterpret_cast<uintptr_t>(o) & 63)) & 63) / 4;
}

template <bool kUyvy, bool kSsse3>
void enlarge(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t d = pDestination->format.dimension.width;
    const uint32_t s = pSource->format.dimension.width;
    const uint32_t h = pDestination->format.dimension.height;
    if (h == 0)
        return;
    Walk luma(d - 1, s - 1);
    Walk chroma((d - 1) >> 1, (s - 1) >> 1);
    const uint32_t pairs = d / 2;
    const ptrdiff_t ds = pDestination->planeStride[0], ss = pSource->planeStride[0];
    auto* o = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto aligned4 = [](const uint8_t* p) { return (reinterpret_cast<uintptr_t>(p) & 3) == 0; };
    // At most two plans: the lone first row's and the row pairs' (whose
    // starts share one alignment when the staged path is taken).
    Plan plans[2];
    uint32_t y = 0;
    bool failed = false;
    auto with_plan = [&](uint32_t head) -> const Plan* {
        for (Plan& p : plans)
            if (p.steps && p.head == head)
                return &p;
        for (Plan& p : plans)
            if (!p.steps) {
                if (!make_plan<kUyvy, kSsse3>(p, head, pairs, 2 * s, luma, chroma))
                    return nullptr;
                return &p;
            }
        return nullptr;
    };
    if (h & 1) {
        const bool staged = aligned4(o);
        const Plan* p = with_plan(head_pairs(o, pairs, staged));
        if (p)
            planned<kUyvy, kSsse3>(o, nullptr, in, nullptr, *p, staged);
        else
            rows<kUyvy, kSsse3>(o, nullptr, in, nullptr, pairs, staged, luma, chroma);
        y = 1;
    }
    for (; y < h; y += 2) {
        uint8_t* o0 = o + static_cast<ptrdiff_t>(y) * ds;
        const uint8_t* s0 = in + static_cast<ptrdiff_t>(y) * ss;
        const bool staged = aligned4(o0) && ds % 64 == 0;
        const Plan* p = failed ? nullptr : with_plan(head_pairs(o0, pairs, staged));
        if (p) {
            planned<kUyvy, kSsse3>(o0, o0 + ds, s0, s0 + ss, *p, staged);
        } else {
            failed = true;
            rows<kUyvy, kSsse3>(o0, o0 + ds, s0, s0 + ss, pairs, staged, luma, chroma);
        }
    }
    for (Plan& p : plans)
        std::free(p.steps);
    _mm_sfence();
}

} // namespace qv_packed_up
} // namespace
