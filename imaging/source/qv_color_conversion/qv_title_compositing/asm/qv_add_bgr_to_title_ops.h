// The BGR add behind a title at each instruction-set level: alpha =
// (255 - At) * m in the colour lanes (0 in lane 3); colour Ct + ((Cs *
// alpha) >> 16), alpha At + (alpha >> 8), saturated. Exactly 3 image bytes
// are read per pixel. Internal linkage, see qv_title_row_walk.h.
#pragma once

#include "qv_bgr_to_title_ops.h"

namespace {

// The expand shuffle of two 3-byte pixels to words B, G, R, 0; the spread
// of bytes 3 and 7 (255 - At of two inverted title pixels).
alignas(16) constexpr uint8_t qv_add_bgr_to_title_const_table[32] = {
    0, 0xFF, 1, 0xFF, 2, 0xFF, 0xFF, 0xFF, 3, 0xFF, 4, 0xFF, 5, 0xFF, 0xFF, 0xFF,
    3, 0xFF, 3, 0xFF, 3, 0xFF, 3, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF,
};

template <Isa Level>
struct add_bgr_to_title_ops {
    static constexpr size_t kSourceBytes = 3;
    __m128i m, inverse, expand, spread;

    explicit add_bgr_to_title_ops(uint32_t regionAlpha)
        : inverse(_mm_set1_epi16(255)),
          expand(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_add_bgr_to_title_const_table))),
          spread(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_add_bgr_to_title_const_table + 16)))
    {
        const __m128i k = _mm_adds_epi16(_mm_set1_epi16(static_cast<short>(regionAlpha)), _mm_set1_epi16(1));
        m = _mm_and_si128(k, _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0));
    }

    // Two title pixels (widened) and two image pixels (words B, G, R, any).
    __m128i added(__m128i tw, __m128i sw) const
    {
        // 255 - At spread over each pixel's lanes, times m: lane 3 is 0.
        const __m128i inv = _mm_sub_epi16(inverse, tw);
        const __m128i a =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(inv, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i alpha = _mm_mullo_epi16(a, m);
        const __m128i colour = _mm_mulhi_epu16(sw, alpha);
        // alpha >> 8 into lane 3 of each pixel.
        const __m128i cover = _mm_srli_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(alpha, _MM_SHUFFLE(0, 2, 1, 0)),
                                                                 _MM_SHUFFLE(0, 2, 1, 0)),
                                             8);
        const __m128i lane3 = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        return _mm_or_si128(colour, _mm_and_si128(cover, lane3));
    }

    // Four image pixels whose 12 bytes lead v.
    __m128i widen_lo(__m128i v) const
    {
        if constexpr (Level == Isa::ssse3)
            return _mm_shuffle_epi8(v, expand);
        else
            return _mm_unpacklo_epi8(_mm_unpacklo_epi32(v, _mm_srli_si128(v, 3)), _mm_setzero_si128());
    }
    __m128i widen_hi(__m128i v) const { return widen_lo(_mm_srli_si128(v, 6)); }

    __m128i add12(__m128i t, __m128i v) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i r = _mm_packus_epi16(added(_mm_unpacklo_epi8(t, zero), widen_lo(v)),
                                           added(_mm_unpackhi_epi8(t, zero), widen_hi(v)));
        return _mm_adds_epu8(t, r);
    }

    __m128i four(const uint8_t* d, const uint8_t* s, bool, bool destinationAligned) const
    {
        return add12(load16(d, destinationAligned), load12(s));
    }

    // Sixteen pixels from three 16-byte pieces joined by byte alignment.
    void sixteen(const uint8_t* d, const uint8_t* s, bool sourceAligned, __m128i* out) const
        requires(Level == Isa::ssse3)
    {
        const __m128i p0 = load16(s, sourceAligned), p1 = load16(s + 16, sourceAligned),
                      p2 = load16(s + 32, sourceAligned);
        const __m128i pieces[4] = {p0, _mm_alignr_epi8(p1, p0, 12), _mm_alignr_epi8(p2, p1, 8), _mm_srli_si128(p2, 4)};
        for (size_t k = 0; k < 4; ++k)
            out[k] = add12(load16(d + 16 * k, true), pieces[k]);
    }

    void one(uint8_t* d, const uint8_t* s) const
    {
        uint16_t bg;
        std::memcpy(&bg, s, 2);
        const __m128i v = _mm_insert_epi16(_mm_cvtsi32_si128(bg), s[2], 1);
        const __m128i t = load4(d);
        const __m128i zero = _mm_setzero_si128();
        const __m128i r = added(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(v, zero));
        store4(d, _mm_adds_epu8(t, _mm_packus_epi16(r, r)));
    }
};

#if defined(__AVX2__)
// AVX2: the SSSE3 arithmetic for 8 pixels a register, title and image
// alike, every step within 128-bit lanes. Each lane of the image register
// is loaded with the 12 bytes of its four pixels (the last lane of a
// 16-pixel step from 4 bytes early, so that no load reaches past the
// step's 48 bytes), and its two pixel pairs are widened by one shuffle
// each. The title takes part only through its alpha and the saturating
// byte add, so it is not widened: its alpha bytes are spread to words
// straight from the load.
struct add_bgr_to_title_avx2_ops : add_bgr_to_title_ops<Isa::ssse3> {
    static constexpr bool kWide = true;
    __m256i k8, inverse8, pairs01, pairs23, late01, late23, alphaLo8, alphaHi8;

    explicit add_bgr_to_title_avx2_ops(uint32_t regionAlpha)
        : add_bgr_to_title_ops<Isa::ssse3>(regionAlpha),
          k8(_mm256_adds_epi16(_mm256_set1_epi16(static_cast<short>(regionAlpha)), _mm256_set1_epi16(1))),
          inverse8(_mm256_set1_epi16(255)), pairs01(bgr_pair_words(0, 0, 0, false)),
          pairs23(bgr_pair_words(2, 0, 0, false)), late01(bgr_pair_words(0, 0, 4, false)),
          late23(bgr_pair_words(2, 0, 4, false)), alphaLo8(kAlphaWordsLo.load()), alphaHi8(kAlphaWordsHi.load())
    {
    }

    // Two pixels a lane: the share (255 - At) * k over all four words of
    // each, the colour words' products with the image (whose fourth word
    // is 0), and the share >> 8 as the fourth word.
    __m256i added8(__m256i t, __m256i spread, __m256i sw) const
    {
        const __m256i alpha = _mm256_mullo_epi16(_mm256_sub_epi16(inverse8, _mm256_shuffle_epi8(t, spread)), k8);
        return _mm256_blend_epi16(_mm256_mulhi_epu16(sw, alpha), _mm256_srli_epi16(alpha, 8), 0x88);
    }

    // Eight title pixels at d over the eight image pixels of v.
    __m256i add8(const uint8_t* d, __m256i v, __m256i p01, __m256i p23) const
    {
        const __m256i t = _mm256_load_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i r = _mm256_packus_epi16(added8(t, alphaLo8, _mm256_shuffle_epi8(v, p01)),
                                              added8(t, alphaHi8, _mm256_shuffle_epi8(v, p23)));
        return _mm256_adds_epu8(t, r);
    }

    void sixteen_wide(const uint8_t* d, const uint8_t* s, __m256i (&out)[2]) const
    {
        __m256i a, b;
        load_bgr_lanes(s, a, b);
        out[0] = add8(d, a, pairs01, pairs23);
        out[1] = add8(d + 32, b, late01, late23);
    }
};
#endif

} // namespace
