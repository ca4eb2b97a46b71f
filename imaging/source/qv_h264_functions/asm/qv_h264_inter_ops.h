// The inter-prediction rows, written once over the vector width of an instruction set.
//
// A row works on groups: one vector of output samples, made of R rows of P bytes each (P the
// block row's bytes or the vector's, whichever is smaller), so narrow blocks fill a register
// with several rows. Every piece is loaded and stored with exactly its own bytes, so a row
// reads only the filter area of its block and writes only the block, wherever the block lies
// against a page or a 64-byte line; no alignment is needed. Groups taller than the rows left
// repeat the last row on load, or leave the lanes of a missing pair or four of rows unloaded,
// and drop the extra rows on store.
//
// Everything sits in an unnamed namespace: each instruction-set unit compiles its own copy.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {
namespace qv_h264_inter_ops {

inline __m128i load2(const uint8_t* p)
{
    uint16_t v;
    __builtin_memcpy(&v, p, 2);
    return _mm_cvtsi32_si128(v);
}
inline __m128i load4(const uint8_t* p)
{
    int32_t v;
    __builtin_memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline __m128i load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store2(uint8_t* p, __m128i v)
{
    const uint16_t x = uint16_t(_mm_cvtsi128_si32(v));
    __builtin_memcpy(p, &x, 2);
}
inline void store4(uint8_t* p, __m128i v)
{
    const int32_t x = _mm_cvtsi128_si32(v);
    __builtin_memcpy(p, &x, 4);
}
inline void store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline void store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline const uint8_t* row_of(const uint8_t* p, ptrdiff_t stride, int i, int valid)
{
    return p + ptrdiff_t(i < valid ? i : valid - 1) * stride;
}

// G bytes (8 or 16) from rows of P bytes; the rows of a group of 8 bytes sit in the low half.
template <int P, int G>
inline __m128i gather(const uint8_t* p, ptrdiff_t stride, int valid)
{
    constexpr int R = G / P;
    if constexpr (P == 16)
        return load16(p);
    else if constexpr (P == 8) {
        if constexpr (R == 1)
            return load8(p);
        else
            return _mm_unpacklo_epi64(load8(p), load8(row_of(p, stride, 1, valid)));
    } else if constexpr (P == 4) {
        const __m128i r01 = _mm_unpacklo_epi32(load4(p), load4(row_of(p, stride, 1, valid)));
        // A short block (a 4x2 in a group of four rows) loads only its own rows: the
        // lanes left over are never stored, and repeating the last row there cost more
        // than the reference's whole block.
        if (R == 2 || valid <= 2)
            return r01;
        return _mm_unpacklo_epi64(
            r01, _mm_unpacklo_epi32(load4(row_of(p, stride, 2, valid)), load4(row_of(p, stride, 3, valid))));
    } else {
        static_assert(P == 2);
        const __m128i r01 = _mm_unpacklo_epi16(load2(p), load2(row_of(p, stride, 1, valid)));
        if (valid <= 2)
            return r01;
        const __m128i r0123 = _mm_unpacklo_epi32(
            r01, _mm_unpacklo_epi16(load2(row_of(p, stride, 2, valid)), load2(row_of(p, stride, 3, valid))));
        if (R == 4 || valid <= 4)
            return r0123;
        static_assert(R == 4 || R == 8);
        const __m128i r4567 = _mm_unpacklo_epi32(
            _mm_unpacklo_epi16(load2(row_of(p, stride, 4, valid)), load2(row_of(p, stride, 5, valid))),
            _mm_unpacklo_epi16(load2(row_of(p, stride, 6, valid)), load2(row_of(p, stride, 7, valid))));
        return _mm_unpacklo_epi64(r0123, r4567);
    }
}

template <int P, int G>
inline void scatter(uint8_t* p, ptrdiff_t stride, __m128i v, int valid)
{
    constexpr int R = G / P;
    if constexpr (P == 16)
        store16(p, v);
    else if constexpr (P == 8) {
        store8(p, v);
        if (R == 2 && valid > 1)
            store8(p + stride, _mm_srli_si128(v, 8));
    } else if constexpr (P == 4) {
        for (int i = 0; i < R && i < valid; ++i) {
            store4(p + ptrdiff_t(i) * stride, v);
            v = _mm_srli_si128(v, 4);
        }
    } else {
        static_assert(P == 2);
        for (int i = 0; i < R && i < valid; ++i) {
            store2(p + ptrdiff_t(i) * stride, v);
            v = _mm_srli_si128(v, 2);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 128-bit registers. Pairs of 16-bit vectors hold a group of bytes in order: lo the first half.
// ---------------------------------------------------------------------------------------------
struct Pair128 {
    __m128i lo, hi;
};

struct Sse2 {
    using V = __m128i;
    using Pair = Pair128;
    static constexpr int kBytes = 16;

    template <int P>
    static V gather(const uint8_t* p, ptrdiff_t stride, int valid)
    {
        return qv_h264_inter_ops::gather<P, 16>(p, stride, valid);
    }
    template <int P>
    static void scatter(uint8_t* p, ptrdiff_t stride, V v, int valid)
    {
        qv_h264_inter_ops::scatter<P, 16>(p, stride, v, valid);
    }
    static V load_words(const int16_t* p) { return load16(reinterpret_cast<const uint8_t*>(p)); }
    static void store_words(int16_t* p, V v) { store16(reinterpret_cast<uint8_t*>(p), v); }

    static Pair widen(V b)
    {
        const V z = _mm_setzero_si128();
        return {_mm_unpacklo_epi8(b, z), _mm_unpackhi_epi8(b, z)};
    }
    static V pack(Pair p) { return _mm_packus_epi16(p.lo, p.hi); }
    static V avg8(V a, V b) { return _mm_avg_epu8(a, b); }
    static V avg16(V a, V b) { return _mm_avg_epu16(a, b); }
    static V set16(int v) { return _mm_set1_epi16(short(v)); }
    static V zero() { return _mm_setzero_si128(); }
    static V add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V adds16(V a, V b) { return _mm_adds_epi16(a, b); }
    static V subs16(V a, V b) { return _mm_subs_epi16(a, b); }
    template <int n>
    static V sra16(V a)
    {
        return _mm_srai_epi16(a, n);
    }
    template <int n>
    static V sll16(V a)
    {
        return _mm_slli_epi16(a, n);
    }
    static V max16(V a, V b) { return _mm_max_epi16(a, b); }
    static V min16(V a, V b) { return _mm_min_epi16(a, b); }
    static V lo32(V a) { return _mm_unpacklo_epi16(a, _mm_setzero_si128()); }
    static V hi32(V a) { return _mm_unpackhi_epi16(a, _mm_setzero_si128()); }
    static V add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V sub32(V a, V b) { return _mm_sub_epi32(a, b); }
    template <int n>
    static V sll32(V a)
    {
        return _mm_slli_epi32(a, n);
    }
    template <int n>
    static V sra32(V a)
    {
        return _mm_srai_epi32(a, n);
    }
    static V set32(int v) { return _mm_set1_epi32(v); }
    static V packs32(V a, V b) { return _mm_packs_epi32(a, b); }

    // The six-tap sum of a group from its six tap groups, unrounded, in 16 bits:
    // ((S3 << 2) - S2) * 5 + S1 never leaves -2550..10726 for bytes.
    static Pair taps(V t0, V t1, V t2, V t3, V t4, V t5)
    {
        const V z = _mm_setzero_si128(), five = _mm_set1_epi16(5);
        auto half = [&](V a0, V a1, V a2, V a3, V a4, V a5) {
            const V s1 = _mm_add_epi16(a0, a5), s2 = _mm_add_epi16(a1, a4), s3 = _mm_add_epi16(a2, a3);
            return _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_slli_epi16(s3, 2), s2), five), s1);
        };
        return {half(_mm_unpacklo_epi8(t0, z), _mm_unpacklo_epi8(t1, z), _mm_unpacklo_epi8(t2, z),
                     _mm_unpacklo_epi8(t3, z), _mm_unpacklo_epi8(t4, z), _mm_unpacklo_epi8(t5, z)),
                half(_mm_unpackhi_epi8(t0, z), _mm_unpackhi_epi8(t1, z), _mm_unpackhi_epi8(t2, z),
                     _mm_unpackhi_epi8(t3, z), _mm_unpackhi_epi8(t4, z), _mm_unpackhi_epi8(t5, z))};
    }
    // (x + 16) >> 5, clipped to bytes.
    static V round5(Pair x)
    {
        const V r = _mm_set1_epi16(16);
        return _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(x.lo, r), 5), _mm_srai_epi16(_mm_add_epi16(x.hi, r), 5));
    }
    // (z + 32) >> 6, clipped to bytes.
    static V round6(Pair z)
    {
        const V r = _mm_set1_epi16(32);
        return _mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(z.lo, r), 6), _mm_srai_epi16(_mm_adds_epi16(z.hi, r), 6));
    }
};

#if defined(__SSSE3__)
// Byte pairs multiplied and added straight from the samples, rounding by the rounded high
// multiply: the same values as the SSE2 form.
struct Ssse3 : Sse2 {
    static Pair taps(V t0, V t1, V t2, V t3, V t4, V t5)
    {
        const V outer = _mm_set1_epi16(short(0xFB01)); // bytes 1, -5
        const V inner = _mm_set1_epi8(20);
        auto half = [&](V a01, V a23, V a54) {
            return _mm_add_epi16(_mm_add_epi16(_mm_maddubs_epi16(a01, outer), _mm_maddubs_epi16(a23, inner)),
                                 _mm_maddubs_epi16(a54, outer));
        };
        return {half(_mm_unpacklo_epi8(t0, t1), _mm_unpacklo_epi8(t2, t3), _mm_unpacklo_epi8(t5, t4)),
                half(_mm_unpackhi_epi8(t0, t1), _mm_unpackhi_epi8(t2, t3), _mm_unpackhi_epi8(t5, t4))};
    }
    static V round5(Pair x)
    {
        const V m = _mm_set1_epi16(1024);
        return _mm_packus_epi16(_mm_mulhrs_epi16(x.lo, m), _mm_mulhrs_epi16(x.hi, m));
    }
    static V round6(Pair z)
    {
        const V m = _mm_set1_epi16(512);
        return _mm_packus_epi16(_mm_mulhrs_epi16(z.lo, m), _mm_mulhrs_epi16(z.hi, m));
    }
};
#endif

#if defined(__AVX2__)
// ---------------------------------------------------------------------------------------------
// 256-bit registers: groups of 32 bytes, two 16-byte rows in the two halves.
// ---------------------------------------------------------------------------------------------
struct Pair256 {
    __m256i lo, hi;
};

struct Avx2 {
    using V = __m256i;
    using Pair = Pair256;
    static constexpr int kBytes = 32;

    template <int P>
    static V gather(const uint8_t* p, ptrdiff_t stride, int valid)
    {
        if constexpr (P == 32)
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        else {
            static_assert(P == 16);
            return _mm256_inserti128_si256(_mm256_castsi128_si256(load16(p)), load16(row_of(p, stride, 1, valid)), 1);
        }
    }
    template <int P>
    static void scatter(uint8_t* p, ptrdiff_t stride, V v, int valid)
    {
        if constexpr (P == 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        else {
            static_assert(P == 16);
            store16(p, _mm256_castsi256_si128(v));
            if (valid > 1)
                store16(p + stride, _mm256_extracti128_si256(v, 1));
        }
    }
    static V load_words(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store_words(int16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

    static Pair widen(V b)
    {
        return {_mm256_cvtepu8_epi16(_mm256_castsi256_si128(b)), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(b, 1))};
    }
    static V pack(Pair p) { return _mm256_permute4x64_epi64(_mm256_packus_epi16(p.lo, p.hi), 0xD8); }
    static V avg8(V a, V b) { return _mm256_avg_epu8(a, b); }
    static V avg16(V a, V b) { return _mm256_avg_epu16(a, b); }
    static V set16(int v) { return _mm256_set1_epi16(short(v)); }
    static V zero() { return _mm256_setzero_si256(); }
    static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V adds16(V a, V b) { return _mm256_adds_epi16(a, b); }
    static V subs16(V a, V b) { return _mm256_subs_epi16(a, b); }
    template <int n>
    static V sra16(V a)
    {
        return _mm256_srai_epi16(a, n);
    }
    template <int n>
    static V sll16(V a)
    {
        return _mm256_slli_epi16(a, n);
    }
    static V max16(V a, V b) { return _mm256_max_epi16(a, b); }
    static V min16(V a, V b) { return _mm256_min_epi16(a, b); }
    // In-lane unpacks, undone by the in-lane pack.
    static V lo32(V a) { return _mm256_unpacklo_epi16(a, _mm256_setzero_si256()); }
    static V hi32(V a) { return _mm256_unpackhi_epi16(a, _mm256_setzero_si256()); }
    static V add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
    template <int n>
    static V sll32(V a)
    {
        return _mm256_slli_epi32(a, n);
    }
    template <int n>
    static V sra32(V a)
    {
        return _mm256_srai_epi32(a, n);
    }
    static V set32(int v) { return _mm256_set1_epi32(v); }
    static V packs32(V a, V b) { return _mm256_packs_epi32(a, b); }

    static Pair taps(V t0, V t1, V t2, V t3, V t4, V t5)
    {
        const V outer = _mm256_set1_epi16(short(0xFB01));
        const V inner = _mm256_set1_epi8(20);
        auto half = [&](V a01, V a23, V a54) {
            return _mm256_add_epi16(
                _mm256_add_epi16(_mm256_maddubs_epi16(a01, outer), _mm256_maddubs_epi16(a23, inner)),
                _mm256_maddubs_epi16(a54, outer));
        };
        // The in-lane unpacks give bytes 0-7 and 16-23, then 8-15 and 24-31; put them in order.
        const V l = half(_mm256_unpacklo_epi8(t0, t1), _mm256_unpacklo_epi8(t2, t3), _mm256_unpacklo_epi8(t5, t4));
        const V h = half(_mm256_unpackhi_epi8(t0, t1), _mm256_unpackhi_epi8(t2, t3), _mm256_unpackhi_epi8(t5, t4));
        return {_mm256_permute2x128_si256(l, h, 0x20), _mm256_permute2x128_si256(l, h, 0x31)};
    }
    static V round5(Pair x)
    {
        const V m = _mm256_set1_epi16(1024);
        return pack({_mm256_mulhrs_epi16(x.lo, m), _mm256_mulhrs_epi16(x.hi, m)});
    }
    static V round6(Pair z)
    {
        const V m = _mm256_set1_epi16(512);
        return pack({_mm256_mulhrs_epi16(z.lo, m), _mm256_mulhrs_epi16(z.hi, m)});
    }
};
#endif

} // namespace qv_h264_inter_ops
} // namespace
