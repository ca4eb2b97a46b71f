// The BGRA add behind a title at each instruction-set level, in 16-bit
// lanes: alpha = (255 - At) * m with m = r + 1; colour lanes
// Ct + (((Cs + 1) * As * alpha) >> 24), alpha lane At + ((As * alpha) >> 16),
// the sums saturated. Internal linkage, see qv_title_row_walk.h.
#pragma once

#include "qv_title_row_walk.h"

namespace {

// The rows of the 96-byte block: the alpha byte mask, words 1, the spread
// of raw alpha bytes 3 and 7, the spread of words 0 and 1, words 0,0,0,255,
// the spread of the widened alpha words.
alignas(16) constexpr uint8_t qv_add_bgra_to_title_const_table[96] = {
    0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF,
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    3, 0xFF, 3, 0xFF, 3, 0xFF, 3, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF,
    0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,
    0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0,
    6, 0xFF, 6, 0xFF, 6, 0xFF, 6, 0xFF, 14, 0xFF, 14, 0xFF, 14, 0xFF, 14, 0xFF,
};

inline __m128i table_row(size_t i)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(qv_add_bgra_to_title_const_table + 16 * i));
}

template <Isa Level>
struct add_bgra_to_title_ops {
    static constexpr size_t kSourceBytes = 4;
    __m128i m, opaque, ones, spreadRaw, spreadWords, alphaLane, spreadWide, inverse;

    explicit add_bgra_to_title_ops(uint32_t regionAlpha)
        : m(_mm_adds_epi16(_mm_set1_epi16(static_cast<short>(regionAlpha)), _mm_set1_epi16(1))),
          opaque(table_row(0)), ones(table_row(1)), spreadRaw(table_row(2)), spreadWords(table_row(3)),
          alphaLane(table_row(4)), spreadWide(table_row(5)), inverse(_mm_set1_epi16(255))
    {
    }

    // Two title pixels and two image pixels, widened, to the added bytes.
    __m128i added(__m128i tw, __m128i sw) const
    {
        __m128i alpha, srcAlpha, cs;
        const __m128i inv = _mm_sub_epi16(inverse, tw);
        if constexpr (Level == Isa::sse2) {
            alpha = _mm_mullo_epi16(inv, m);
            alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            srcAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        } else {
            // alpha needs both bytes: its two words moved to words 0 and 1.
            const __m128i a = _mm_srli_epi64(_mm_mullo_epi16(inv, m), 48);
            alpha = _mm_shuffle_epi8(_mm_unpacklo_epi16(a, _mm_srli_si128(a, 8)), spreadWords);
            srcAlpha = _mm_shuffle_epi8(sw, spreadWide);
        }
        if constexpr (Level == Isa::sse2 || Level == Isa::ssse3)
            cs = sw; // the alpha byte was set to 255 before widening
        else
            cs = _mm_or_si128(sw, alphaLane);
        const __m128i weighted = _mm_mullo_epi16(_mm_add_epi16(cs, ones), srcAlpha);
        return _mm_srli_epi16(_mm_mulhi_epu16(weighted, alpha), 8);
    }

    __m128i four(const uint8_t* d, const uint8_t* s, bool sourceAligned, bool destinationAligned) const
    {
        const __m128i t = load16(d, destinationAligned);
        const __m128i zero = _mm_setzero_si128();
        const __m128i tlo = _mm_unpacklo_epi8(t, zero), thi = _mm_unpackhi_epi8(t, zero);
        __m128i slo, shi;
        if constexpr (Level == Isa::sse2 || Level == Isa::ssse3) {
            // The image's own alpha words; its colour with alpha 255.
            const __m128i v = load16(s, sourceAligned);
            const __m128i raw = _mm_or_si128(v, opaque);
            const __m128i alo = _mm_unpacklo_epi8(v, zero), ahi = _mm_unpackhi_epi8(v, zero);
            slo = _mm_unpacklo_epi8(raw, zero);
            shi = _mm_unpackhi_epi8(raw, zero);
            return _mm_adds_epu8(t, _mm_packus_epi16(added_split(tlo, alo, slo, v, 0),
                                                     added_split(thi, ahi, shi, v, 8)));
        } else {
            slo = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
            shi = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 8)));
            return _mm_adds_epu8(t, _mm_packus_epi16(added(tlo, slo), added(thi, shi)));
        }
    }

    // SSE2/SSSE3: the image alpha comes from the widened straight pixel,
    // the colour lanes from the copy whose alpha byte is 255.
    __m128i added_split(__m128i tw, __m128i aw, __m128i cw, __m128i raw, int half) const
    {
        __m128i alpha, srcAlpha;
        const __m128i inv = _mm_sub_epi16(inverse, tw);
        if constexpr (Level == Isa::sse2) {
            (void)raw;
            (void)half;
            alpha = _mm_mullo_epi16(inv, m);
            alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            srcAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(aw, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        } else {
            (void)aw;
            // alpha of both pixels moved to words 0 and 1, then spread.
            const __m128i a = _mm_srli_epi64(_mm_mullo_epi16(inv, m), 48);
            alpha = _mm_shuffle_epi8(_mm_unpacklo_epi16(a, _mm_srli_si128(a, 8)), spreadWords);
            srcAlpha = _mm_shuffle_epi8(half == 0 ? raw : _mm_srli_si128(raw, 8), spreadRaw);
        }
        const __m128i weighted = _mm_mullo_epi16(_mm_add_epi16(cw, ones), srcAlpha);
        return _mm_srli_epi16(_mm_mulhi_epu16(weighted, alpha), 8);
    }

    void one(uint8_t* d, const uint8_t* s) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i t = load4(d);
        const __m128i v = load4(s);
        const __m128i tw = _mm_unpacklo_epi8(t, zero);
        __m128i r;
        if constexpr (Level == Isa::sse2 || Level == Isa::ssse3)
            r = added_split(tw, _mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(_mm_or_si128(v, opaque), zero), v, 0);
        else
            r = added(tw, _mm_cvtepu8_epi16(v));
        store4(d, _mm_adds_epu8(t, _mm_packus_epi16(r, r)));
    }
};

} // namespace
