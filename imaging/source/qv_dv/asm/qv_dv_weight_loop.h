// The weighting loop shared by the SIMD rows of qv_weight_block_15bits_dv
// and _dv100: eight coefficients at a time times their Q15 weights,
// rounded, and the largest AC magnitude. Row selects the instructions; the
// products never reach 16 bits after the shift (weights are at most 1/2
// for DV and 1/8 for DVCPRO100), so every row narrows exactly.
#pragma once

#include <cstdint>
#include <immintrin.h>

// Internal to each row's unit: its instances must not leave it.
namespace {
namespace qv_dv_weight {

enum class Isa { sse2, ssse3, sse41 };

template <Isa I>
inline __m128i mul_round_q15(__m128i c, __m128i w)
{
    if constexpr (I == Isa::sse2) {
        const __m128i lo = _mm_mullo_epi16(c, w), hi = _mm_mulhi_epi16(c, w);
        const __m128i bias = _mm_set1_epi32(16384);
        const __m128i p0 = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), bias), 15);
        const __m128i p1 = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), bias), 15);
        return _mm_packs_epi32(p0, p1);
    } else {
        return _mm_mulhrs_epi16(c, w);
    }
}

// Magnitudes as unsigned 16-bit lanes (the weighted values are never -32768).
template <Isa I>
inline __m128i magnitude(__m128i v)
{
    if constexpr (I == Isa::sse2)
        return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
    else
        return _mm_abs_epi16(v);
}

template <Isa I>
inline __m128i max_of(__m128i a, __m128i b)
{
    if constexpr (I == Isa::sse41)
        return _mm_max_epu16(a, b);
    else
        return _mm_max_epi16(a, b); // magnitudes below 32768
}

template <Isa I>
inline uint32_t horizontal_max(__m128i m)
{
    if constexpr (I == Isa::sse41) {
        // The largest lane is the smallest of its complement.
        const __m128i inv = _mm_xor_si128(m, _mm_set1_epi16(-1));
        return 0xFFFFu - static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(inv)) & 0xFFFF);
    } else {
        m = _mm_max_epi16(m, _mm_srli_si128(m, 8));
        m = _mm_max_epi16(m, _mm_srli_si128(m, 4));
        m = _mm_max_epi16(m, _mm_srli_si128(m, 2));
        return static_cast<uint32_t>(_mm_cvtsi128_si32(m) & 0xFFFF);
    }
}

template <Isa I>
inline uint32_t weight_block(int16_t* b, const int16_t* w)
{
    __m128i maxv = _mm_setzero_si128();
    for (int r = 0; r < 8; ++r) {
        auto* p = reinterpret_cast<__m128i*>(b + 8 * r);
        const __m128i v = mul_round_q15<I>(_mm_loadu_si128(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8 * r)));
        _mm_storeu_si128(p, v);
        __m128i m = magnitude<I>(v);
        if (r == 0)
            m = _mm_insert_epi16(m, 0, 0); // the DC is weighted, not counted
        maxv = max_of<I>(maxv, m);
    }
    return horizontal_max<I>(maxv);
}

} // namespace qv_dv_weight
} // namespace
