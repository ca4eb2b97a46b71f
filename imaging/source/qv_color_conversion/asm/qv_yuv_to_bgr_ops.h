// The pixel evaluation every instruction-set YUV-to-BGR row shares, and the
// packings of its results into BGR and BGRA bytes. Lanes are unsigned
// 16-bit values in units of 1/256 of a level (Y·256, C·256, (Ca+Cb)·128);
// the products keep their high halves, the sums are saturating 16-bit ones
// that never saturate (they stay within -9867..26842), so the bytes equal
// the portable kernels' exactly.
//
// Everything sits in an unnamed namespace: each instruction-set unit
// compiles its own copy. The SSSE3 and AVX2 parts exist only in units built
// for them.
#pragma once

#include "qv_color_conversion/base/qv_yuv_to_bgr_blocks.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_yuv_to_bgr_ops {

using namespace qv_yuv_to_bgr_block;

// Slot k of a block of the 16-byte form, or the low half of slot k of the
// 32-byte form (stride 32; slots 0-12 keep their numbers there).
inline __m128i slot(const uint8_t* block, uint32_t k, size_t stride = 16)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(block + stride * k));
}

// B, G and R of eight pixels, saturated to 0..255 but still one per lane.
struct bgr8 {
    __m128i b, g, r;
};

inline bgr8 evaluate(const uint8_t* block, __m128i luma, __m128i u, __m128i v, size_t stride = 16)
{
    auto k = [&](uint32_t i) { return slot(block, i, stride); };
    const __m128i t = _mm_mulhi_epu16(luma, k(kY));
    const __m128i b = _mm_subs_epi16(_mm_adds_epi16(t, _mm_mulhi_epu16(u, k(kUForB))), k(kBlue));
    const __m128i r = _mm_subs_epi16(_mm_adds_epi16(t, _mm_mulhi_epu16(v, k(kVForR))), k(kRed));
    const __m128i g = _mm_adds_epi16(
        _mm_subs_epi16(_mm_subs_epi16(t, _mm_mulhi_epu16(u, k(kUForG))), _mm_mulhi_epu16(v, k(kVForG))),
        k(kGreen));
    return {_mm_srai_epi16(b, 5), _mm_srai_epi16(g, 5), _mm_srai_epi16(r, 5)};
}

// Sixteen pixels as bytes: B, G and R vectors, pixel i in byte i.
struct bgr16 {
    __m128i b, g, r;
};

inline bgr16 bytes(const bgr8& lo, const bgr8& hi)
{
    return {_mm_packus_epi16(lo.b, hi.b), _mm_packus_epi16(lo.g, hi.g), _mm_packus_epi16(lo.r, hi.r)};
}

// BGRA of sixteen pixels: four vectors of four pixels each.
struct bgra16 {
    __m128i p[4];
};

inline bgra16 interleave_bgra(const bgr16& c, __m128i fourth)
{
    const __m128i bgLo = _mm_unpacklo_epi8(c.b, c.g), bgHi = _mm_unpackhi_epi8(c.b, c.g);
    const __m128i raLo = _mm_unpacklo_epi8(c.r, fourth), raHi = _mm_unpackhi_epi8(c.r, fourth);
    return {{_mm_unpacklo_epi16(bgLo, raLo), _mm_unpackhi_epi16(bgLo, raLo), _mm_unpacklo_epi16(bgHi, raHi),
             _mm_unpackhi_epi16(bgHi, raHi)}};
}

// BGR of sixteen pixels, 48 bytes, by unpacking alone: each BGRA quarter
// drops its fourth bytes within its quad words, then the three 12-byte runs
// are joined by byte shifts.
inline void interleave_bgr_sse2(const bgr16& c, __m128i out[3])
{
    const bgra16 q = interleave_bgra(c, _mm_setzero_si128());
    const __m128i low24 = _mm_set1_epi64x(0x0000000000FFFFFF), next24 = _mm_set1_epi64x(0x0000FFFFFF000000);
    __m128i run[4];
    for (int i = 0; i < 4; ++i) {
        // Six bytes in each quad word, then the upper six moved down behind the lower.
        const __m128i six = _mm_or_si128(_mm_and_si128(q.p[i], low24), _mm_and_si128(_mm_srli_epi64(q.p[i], 8), next24));
        run[i] = _mm_or_si128(_mm_and_si128(six, _mm_set_epi32(0, 0, 0x0000FFFF, -1)),
                              _mm_and_si128(_mm_srli_si128(six, 2), _mm_set_epi32(0, -1, -0x10000, 0)));
    }
    out[0] = _mm_or_si128(run[0], _mm_slli_si128(run[1], 12));
    out[1] = _mm_or_si128(_mm_srli_si128(run[1], 4), _mm_slli_si128(run[2], 8));
    out[2] = _mm_or_si128(_mm_srli_si128(run[2], 8), _mm_slli_si128(run[3], 4));
}

#if defined(__SSSE3__)
// BGR of sixteen pixels with the block's packing gathers.
inline void interleave_bgr_ssse3(const uint8_t* k, const bgr16& c, __m128i out[3])
{
    const __m128i bg0 = _mm_unpacklo_epi8(c.b, c.g), bg1 = _mm_unpackhi_epi8(c.b, c.g);
    out[0] = _mm_or_si128(_mm_shuffle_epi8(bg0, slot(k, kBGRPack0)), _mm_shuffle_epi8(c.r, slot(k, kRPack0)));
    out[1] = _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(bg1, bg0, 8), slot(k, kBGRPack1)),
                          _mm_shuffle_epi8(c.r, slot(k, kRPack1)));
    out[2] = _mm_or_si128(_mm_shuffle_epi8(bg1, slot(k, kBGRPack2)), _mm_shuffle_epi8(c.r, slot(k, kRPack2)));
}

// Pair sums of gathered byte pairs: C·256 for a pair of equal bytes, the
// exact mean ·256 otherwise.
inline __m128i pair_lanes(const uint8_t* k, __m128i bytes, uint32_t gather, size_t stride = 16)
{
    return _mm_slli_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(bytes, slot(k, gather, stride)), slot(k, kOnes, stride)), 7);
}
#endif

template <bool Aligned>
__m128i load(const uint8_t* p)
{
    if constexpr (Aligned)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    else
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

template <bool Stream>
void store(uint8_t* p, __m128i v)
{
    if constexpr (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i load32(const uint8_t* p)
{
    int32_t v;
    __builtin_memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline void store32(uint8_t* p, __m128i v)
{
    const int32_t x = _mm_cvtsi128_si32(v);
    __builtin_memcpy(p, &x, 4);
}

inline void prefetch(const uint8_t* p)
{
    _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_NTA);
}

inline bool on16(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

// The index vectors of the AVX-512 VBMI rows, built at compile time.
struct byte_table {
    alignas(64) uint8_t b[64];
};

template <class F>
constexpr byte_table make_byte_table(F f)
{
    byte_table t{};
    for (unsigned i = 0; i < 64; ++i)
        t.b[i] = f(i);
    return t;
}

// Byte i of the BGRA bytes of pixels first..first+15 from two packings of
// 32 pixels' words: B with G (lane j: B, then G of pixels 8j..8j+7), and R
// with the fourth byte after it in the permute's second source.
constexpr uint8_t bgra_output_byte(unsigned i, unsigned first)
{
    const unsigned pixel = first + i / 4, lane = pixel / 8, m = pixel % 8;
    const unsigned source = i % 4 < 2 ? 0 : 64;
    return static_cast<uint8_t>(source + 16 * lane + (i % 2) * 8 + m);
}

inline constexpr byte_table kBgraOutput0 = make_byte_table([](unsigned i) { return bgra_output_byte(i, 0); });
inline constexpr byte_table kBgraOutput1 = make_byte_table([](unsigned i) { return bgra_output_byte(i, 16); });

#if defined(__AVX512F__)
inline __m512i load_table(const byte_table& t)
{
    return _mm512_load_si512(t.b);
}
#endif

#if defined(__AVX512BW__)
// The matrix of a block of the 32-byte form, each slot over both halves.
struct weights512 {
    __m512i y, uForB, vForR, uForG, vForG, blue, red, green;
};

inline weights512 weights_of(const uint8_t* block)
{
    auto s = [&](uint32_t i) {
        return _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(block + 32 * size_t{i})));
    };
    return {s(kY), s(kUForB), s(kVForR), s(kUForG), s(kVForG), s(kBlue), s(kRed), s(kGreen)};
}

// evaluate() over 32 lanes.
[[gnu::always_inline]] inline void evaluate512(const weights512& k, __m512i luma, __m512i u, __m512i v, __m512i& b,
                                               __m512i& g, __m512i& r)
{
    const __m512i t = _mm512_mulhi_epu16(luma, k.y);
    b = _mm512_srai_epi16(_mm512_subs_epi16(_mm512_adds_epi16(t, _mm512_mulhi_epu16(u, k.uForB)), k.blue), 5);
    r = _mm512_srai_epi16(_mm512_subs_epi16(_mm512_adds_epi16(t, _mm512_mulhi_epu16(v, k.vForR)), k.red), 5);
    g = _mm512_srai_epi16(
        _mm512_adds_epi16(_mm512_subs_epi16(_mm512_subs_epi16(t, _mm512_mulhi_epu16(u, k.uForG)),
                                            _mm512_mulhi_epu16(v, k.vForG)),
                          k.green),
        5);
}

// 128 bytes at d, streamed (d on 64 bytes) or not.
[[gnu::always_inline]] inline void store128(uint8_t* d, __m512i p0, __m512i p1, bool streamed)
{
    if (streamed) {
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d), p0);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d + 64), p1);
    } else {
        _mm512_storeu_si512(d, p0);
        _mm512_storeu_si512(d + 64, p1);
    }
}
#endif

#if defined(__AVX512VBMI__)
// The BGRA bytes of 32 pixels (B, G, R words in pixel order; fourth: the
// fourth byte in every word) as two vectors, through kBgraOutput0/1
// loaded in out0 and out1.
[[gnu::always_inline]] inline void bgra512(__m512i b, __m512i g, __m512i r, __m512i fourth, __m512i out0,
                                           __m512i out1, __m512i& p0, __m512i& p1)
{
    const __m512i bg = _mm512_packus_epi16(b, g), ra = _mm512_packus_epi16(r, fourth);
    p0 = _mm512_permutex2var_epi8(bg, out0, ra);
    p1 = _mm512_permutex2var_epi8(bg, out1, ra);
}
#endif

} // namespace qv_yuv_to_bgr_ops
} // namespace
