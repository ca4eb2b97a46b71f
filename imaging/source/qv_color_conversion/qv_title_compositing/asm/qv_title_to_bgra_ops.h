// The title-to-BGRA arithmetic at each instruction-set level: a multiplier
// m = min(65280, 65280 * rcp(A)) rounded in the current mode, colour
// (C * m) >> 8 limited to 255, alpha kept. The reciprocal is an estimate,
// so colour may differ from the exact division by one.
#pragma once

#include "qv_title_row_walk.h"

namespace {

// 65280.0f four times; words 0x7FFF; the alpha byte mask; two shuffles that
// copy each pixel's low multiplier word into its colour lanes and its high
// word (always 0) into its alpha lane, for pixels 0-1 and 2-3.
alignas(16) constexpr uint8_t qv_convert_title_to_bgra_const_table[80] = {
    0x00, 0x00, 0x7F, 0x47, 0x00, 0x00, 0x7F, 0x47, 0x00, 0x00, 0x7F, 0x47, 0x00, 0x00, 0x7F, 0x47,
    0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F,
    0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF,
    0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7,
    8, 9, 8, 9, 8, 9, 10, 11, 12, 13, 12, 13, 12, 13, 14, 15,
};

template <size_t Row>
inline __m128i title_row()
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_title_to_bgra_const_table + 16 * Row));
}

template <Isa Level>
struct title_to_bgra_ops {
    static constexpr size_t kSourceBytes = 4;
    __m128 scale;
    __m128i limit, alphaMask, first, second;

    title_to_bgra_ops()
        : scale(_mm_castsi128_ps(title_row<0>())), limit(title_row<1>()), alphaMask(title_row<2>()),
          first(title_row<3>()), second(title_row<4>())
    {
    }

    // Words C * 256 of two pixels times their spread multipliers.
    __m128i colour(__m128i cw, __m128i mw) const
    {
        return _mm_min_epu8(_mm_mulhi_epu16(cw, mw), limit);
    }

    __m128i convert(__m128i t, __m128i m) const
    {
        const __m128i zero = _mm_setzero_si128();
        __m128i mlo, mhi;
        if constexpr (Level == Isa::sse41) {
            mlo = _mm_shuffle_epi8(m, first);
            mhi = _mm_shuffle_epi8(m, second);
        } else {
            const __m128i m01 = _mm_unpacklo_epi32(m, m), m23 = _mm_unpackhi_epi32(m, m);
            mlo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m01, _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(1, 0, 0, 0));
            mhi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m23, _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(1, 0, 0, 0));
        }
        const __m128i c = _mm_packus_epi16(colour(_mm_unpacklo_epi8(zero, t), mlo),
                                           colour(_mm_unpackhi_epi8(zero, t), mhi));
        if constexpr (Level == Isa::sse41)
            return _mm_blendv_epi8(c, t, alphaMask);
        else
            return _mm_or_si128(_mm_andnot_si128(alphaMask, c), _mm_and_si128(t, alphaMask));
    }

    __m128i four(const uint8_t*, const uint8_t* s, bool sourceAligned, bool) const
    {
        const __m128i t = load16(s, sourceAligned);
        const __m128 a = _mm_cvtepi32_ps(_mm_srli_epi32(t, 24));
        const __m128i m = _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(_mm_rcp_ps(a), scale), scale));
        return convert(t, m);
    }

    void one(uint8_t* d, const uint8_t* s) const
    {
        const __m128i t = load4(s);
        const __m128 a = _mm_cvtsi32_ss(_mm_setzero_ps(), s[3]);
        const int m = _mm_cvtss_si32(_mm_min_ss(_mm_mul_ss(_mm_rcp_ss(a), scale), scale));
        store4(d, convert(t, _mm_cvtsi32_si128(m)));
    }
};

} // namespace
