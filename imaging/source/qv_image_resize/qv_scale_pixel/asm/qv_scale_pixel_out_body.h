// The body of the linear enlargers of BGRA, BGR and NV12 chroma pairs,
// written once: each unit includes it under its own flags (the SSSE3
// rounding multiply-high, else the SSE2 form with the same values);
// everything sits in an unnamed namespace.
//
// The weight is the reference's single-precision product converted with the
// processor's rounding (ties to even) rather than +0.5 and truncation: the
// two differ only where the product is exactly k + 0.5 with k even.
#pragma once

#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_bytes.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_rows.h"

#include <emmintrin.h>
#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace {
namespace qv_pixel_out {

// (diff x w + 16384) >> 15 for diff in -255 ... 255, w in 0 ... 32767.
inline __m128i scaled(__m128i diff, __m128i w)
{
#if defined(__SSSE3__)
    return _mm_mulhrs_epi16(diff, w);
#else
    const __m128i product = _mm_mulhi_epi16(_mm_slli_epi16(diff, 2), w);
    return _mm_srai_epi16(_mm_add_epi16(product, _mm_set1_epi16(1)), 1);
#endif
}

// Pixels a 16-byte step: four of 3 or 4 bytes (each in a 4-byte slot), or
// eight U/V pairs.
template <int C>
inline constexpr uint32_t kStep = C == 2 ? 8 : 4;

// The step's left (or right) pixels, each in its slot of a 16-byte register.
template <int C>
inline __m128i gather(const uint8_t* row, const uint32_t* index)
{
    if constexpr (C == 2) {
        __m128i v = _mm_cvtsi32_si128(static_cast<int>(qv_bytes::load_bytes<2>(row + 2 * size_t{index[0]})));
#define QV_PAIR(i) v = _mm_insert_epi16(v, static_cast<int>(qv_bytes::load_bytes<2>(row + 2 * size_t{index[i]})), i);
        QV_PAIR(1) QV_PAIR(2) QV_PAIR(3) QV_PAIR(4) QV_PAIR(5) QV_PAIR(6) QV_PAIR(7)
#undef QV_PAIR
        return v;
    } else {
        auto at = [&](int i) { return static_cast<int>(qv_bytes::load_bytes<C>(row + C * size_t{index[i]})); };
        return _mm_setr_epi32(at(0), at(1), at(2), at(3));
    }
}

// right + ((left - right) x w + 16384) >> 15 on the step's pixels; wLo and
// wHi hold each pixel's weight in all its channel lanes.
inline __m128i interpolate(__m128i left, __m128i right, __m128i wLo, __m128i wHi)
{
    const __m128i z = _mm_setzero_si128();
    const __m128i l0 = _mm_unpacklo_epi8(left, z), l1 = _mm_unpackhi_epi8(left, z);
    const __m128i r0 = _mm_unpacklo_epi8(right, z), r1 = _mm_unpackhi_epi8(right, z);
    const __m128i v0 = _mm_add_epi16(r0, scaled(_mm_sub_epi16(l0, r0), wLo));
    const __m128i v1 = _mm_add_epi16(r1, scaled(_mm_sub_epi16(l1, r1), wHi));
    return _mm_packus_epi16(v0, v1);
}

// The weight lanes of a step: for 4-byte slots each weight four times, for
// pairs twice.
template <int C>
inline void weight_lanes(const int16_t* w, __m128i& lo, __m128i& hi)
{
    if constexpr (C == 2) {
        lo = _mm_setr_epi16(w[0], w[0], w[1], w[1], w[2], w[2], w[3], w[3]);
        hi = _mm_setr_epi16(w[4], w[4], w[5], w[5], w[6], w[6], w[7], w[7]);
    } else {
        lo = _mm_setr_epi16(w[0], w[0], w[0], w[0], w[1], w[1], w[1], w[1]);
        hi = _mm_setr_epi16(w[2], w[2], w[2], w[2], w[3], w[3], w[3], w[3]);
    }
}

// The step's pixels at out: 16 bytes, or for BGR the 12 that four pixels
// fill (the slots' fourth bytes dropped).
template <int C>
inline void store_step(uint8_t* out, __m128i v)
{
    if constexpr (C == 3) {
#if defined(__SSSE3__)
        const char z = static_cast<char>(0x80);
        const __m128i packed = _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, z, z, z, z));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
        std::memcpy(out + 8, &last, 4);
#else
        alignas(16) uint32_t slots[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(slots), v);
        for (int e = 0; e < 4; ++e)
            std::memcpy(out + 3 * e, &slots[e], 3);
#endif
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    }
}

// Where a row's pixels form whole 64-byte blocks: [first, end), empty when
// its pixels never meet a 64-byte boundary (always for BGR).
template <int C>
inline void blocks_of(const uint8_t* row, uint32_t D, uint32_t& first, uint32_t& end)
{
    first = end = 0;
    if constexpr (C == 2 || C == 4) {
        constexpr uint32_t P = 64 / C;
        const uintptr_t gap = (64 - (reinterpret_cast<uintptr_t>(row) & 63)) & 63;
        if (gap % C == 0 && D >= gap / C + P) {
            first = static_cast<uint32_t>(gap / C);
            end = first + (D - first) / P * P;
        }
    }
}

// The left and right source pixel of every destination pixel (the same one
// for a copy, with weight 0) and its Q15 weight, once per call. C is unused
// but for giving each row of a unit taps of its own: a constructor that two
// rows share is compiled into each otherwise than a unit of one row did.
template <int C>
struct Taps {
    uint32_t* li = nullptr;
    uint32_t* ri = nullptr;
    int16_t* w = nullptr;
    Taps(uint32_t D, uint32_t S)
    {
        li = new (std::nothrow) uint32_t[D];
        ri = new (std::nothrow) uint32_t[D];
        w = new (std::nothrow) int16_t[D];
        if (!li || !ri || !w)
            return;
        const uint32_t L = D - 1;
        const float factor = 32768.0f / static_cast<float>(L);
        uint32_t r = L, x = 0;
        for (uint32_t j = 0; j < D; ++j) {
            li[j] = x;
            if (r == L) {
                ri[j] = x;
                w[j] = 0;
            } else {
                ri[j] = x + 1;
                const float product = static_cast<float>(r) * factor;
                w[j] = static_cast<int16_t>(_mm_cvtss_si32(_mm_set_ss(product)));
            }
            if (r <= S - 1) {
                ++x;
                r += L - (S - 1);
            } else {
                r -= S - 1;
            }
        }
    }
    ~Taps()
    {
        delete[] li;
        delete[] ri;
        delete[] w;
    }
    Taps(const Taps&) = delete;
    Taps& operator=(const Taps&) = delete;
    bool present() const { return li && ri && w; }
};

// One row from the taps: pixels one at a time up to the first 64-byte
// boundary, whole blocks with streaming stores, then steps and single pixels.
template <int C>
inline void row_out(uint8_t* out, const uint8_t* in, const Taps<C>& t, uint32_t D)
{
    constexpr uint32_t step = kStep<C>;
    auto one = [&](uint32_t j) {
        const __m128i wl = _mm_set1_epi16(t.w[j]);
        const __m128i v =
            interpolate(_mm_cvtsi32_si128(static_cast<int>(qv_bytes::load_bytes<C>(in + C * size_t{t.li[j]}))),
                        _mm_cvtsi32_si128(static_cast<int>(qv_bytes::load_bytes<C>(in + C * size_t{t.ri[j]}))), wl, wl);
        const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
        std::memcpy(out + C * size_t{j}, &bytes, C);
    };
    auto many = [&](uint32_t j) {
        __m128i wl, wh;
        weight_lanes<C>(t.w + j, wl, wh);
        return interpolate(gather<C>(in, t.li + j), gather<C>(in, t.ri + j), wl, wh);
    };
    uint32_t first, end;
    blocks_of<C>(out, D, first, end);
    uint32_t j = 0;
    for (; j < first; ++j)
        one(j);
    for (; j < end; j += step) {
        if ((j & 15) == 0)
            _mm_prefetch(reinterpret_cast<const char*>(in + C * size_t{t.li[j]}) + 256, _MM_HINT_NTA);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + C * size_t{j}), many(j));
    }
    for (; j + step <= D; j += step)
        store_step<C>(out + C * size_t{j}, many(j));
    for (; j < D; ++j)
        one(j);
}

// The same bytes without taps (their allocation failed): each weight made as
// it is needed, once for two rows.
template <int C>
inline void width_out_untabled(const IMAGE* pDestination, const IMAGE* pSource, uint32_t plane, uint32_t D,
                               uint32_t S, uint32_t H)
{
    const uint32_t L = D - 1;
    const float factor = 32768.0f / static_cast<float>(L);
    for (uint32_t y = 0; y < H; ++y) {
        uint8_t* out = static_cast<uint8_t*>(pDestination->pvPlane[plane]) +
                       static_cast<ptrdiff_t>(y) * pDestination->planeStride[plane];
        const uint8_t* in = static_cast<const uint8_t*>(pSource->pvPlane[plane]) +
                            static_cast<ptrdiff_t>(y) * pSource->planeStride[plane];
        uint32_t r = L, x = 0;
        for (uint32_t j = 0; j < D; ++j) {
            int16_t w = 0;
            uint32_t right = x;
            if (r != L) {
                right = x + 1;
                w = static_cast<int16_t>(_mm_cvtss_si32(_mm_set_ss(static_cast<float>(r) * factor)));
            }
            const __m128i wl = _mm_set1_epi16(w);
            const __m128i v =
                interpolate(_mm_cvtsi32_si128(static_cast<int>(qv_bytes::load_bytes<C>(in + C * size_t{x}))),
                            _mm_cvtsi32_si128(static_cast<int>(qv_bytes::load_bytes<C>(in + C * size_t{right}))), wl,
                            wl);
            const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
            std::memcpy(out + C * size_t{j}, &bytes, C);
            if (r <= S - 1) {
                ++x;
                r += L - (S - 1);
            } else {
                r -= S - 1;
            }
        }
    }
}

// The taps once per call serve every row (and so every two rows share each
// weight's computation many times over).
template <int C>
inline void width_out(const IMAGE* pDestination, const IMAGE* pSource, uint32_t plane, uint32_t D, uint32_t S,
                      uint32_t H)
{
    const Taps<C> taps(D, S);
    if (!taps.present()) {
        width_out_untabled<C>(pDestination, pSource, plane, D, S, H);
        return;
    }
    for (uint32_t y = 0; y < H; ++y)
        row_out<C>(static_cast<uint8_t*>(pDestination->pvPlane[plane]) +
                       static_cast<ptrdiff_t>(y) * pDestination->planeStride[plane],
                   static_cast<const uint8_t*>(pSource->pvPlane[plane]) +
                       static_cast<ptrdiff_t>(y) * pSource->planeStride[plane],
                   taps, D);
    _mm_sfence();
}

} // namespace qv_pixel_out
} // namespace
