// What the any-ratio packed 4:2:2 width enlarger rows share, written once:
// the luma and chroma walks of the end-aligned linear recurrence, weights
// four samples a conversion (rounded to nearest, ties to even, as the
// processor converts), two destination rows sharing them, and the direct
// and the staged write paths. Each unit includes it under its own flags;
// everything sits in an unnamed namespace.
#pragma once

#include "qv_image_resize/qv_scale_packed_rows.h"

#include <emmintrin.h>
#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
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
    uint32_t y = 0;
    if (h & 1) {
        rows<kUyvy, kSsse3>(o, nullptr, in, nullptr, pairs, aligned4(o), luma, chroma);
        y = 1;
    }
    for (; y < h; y += 2) {
        uint8_t* o0 = o + static_cast<ptrdiff_t>(y) * ds;
        const uint8_t* s0 = in + static_cast<ptrdiff_t>(y) * ss;
        rows<kUyvy, kSsse3>(o0, o0 + ds, s0, s0 + ss, pairs, aligned4(o0) && ds % 64 == 0, luma, chroma);
    }
    _mm_sfence();
}

} // namespace qv_packed_up
} // namespace
