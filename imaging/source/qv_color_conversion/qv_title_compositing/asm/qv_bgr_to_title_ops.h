// The BGR-to-title pixel arithmetic at each instruction-set level: each
// colour byte in the high byte of a 16-bit lane, times k = r + 1, high half
// kept: (C * k) >> 8; alpha the low byte of r. Exactly 3 source bytes are
// read per pixel. Internal linkage, see qv_title_row_walk.h.
#pragma once

#include "qv_title_row_walk.h"

namespace {

// Two shuffles into the high bytes of lanes 0-2 and 4-6 (lanes 3 and 7
// zero): source bytes 0-5, and bytes 2-7.
alignas(16) constexpr uint8_t qv_convert_bgr_to_title_const_table[32] = {
    0xFF, 0, 0xFF, 1, 0xFF, 2, 0xFF, 0xFF, 0xFF, 3, 0xFF, 4, 0xFF, 5, 0xFF, 0xFF,
    0xFF, 2, 0xFF, 3, 0xFF, 4, 0xFF, 0xFF, 0xFF, 5, 0xFF, 6, 0xFF, 7, 0xFF, 0xFF,
};

// The 12 bytes of four pixels, nothing past them.
inline __m128i load12(const uint8_t* s)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), load4(s + 8));
}

template <Isa Level>
struct bgr_to_title_ops {
    static constexpr size_t kSourceBytes = 3;
    __m128i m, alpha, first, second;

    explicit bgr_to_title_ops(uint32_t regionAlpha)
        : m(_mm_setr_epi16(static_cast<short>(regionAlpha + 1), static_cast<short>(regionAlpha + 1),
                           static_cast<short>(regionAlpha + 1), 0, static_cast<short>(regionAlpha + 1),
                           static_cast<short>(regionAlpha + 1), static_cast<short>(regionAlpha + 1), 0)),
          alpha(_mm_set1_epi32(static_cast<int>((regionAlpha & 0xFF) << 24))),
          first(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_bgr_to_title_const_table))),
          second(_mm_load_si128(reinterpret_cast<const __m128i*>(qv_convert_bgr_to_title_const_table + 16)))
    {
    }

    // Lanes C * 256 of two pixels to their title bytes (in the low 8 bytes).
    __m128i scale(__m128i hiBytes) const { return _mm_mulhi_epu16(hiBytes, m); }

    // Four pixels whose 12 bytes lead v.
    __m128i convert12(__m128i v) const
    {
        __m128i lo, hi;
        if constexpr (Level == Isa::ssse3) {
            lo = _mm_shuffle_epi8(v, first);
            hi = _mm_shuffle_epi8(_mm_srli_si128(v, 4), second);
        } else {
            // Each pixel to a 4-byte slot by byte shifts, then into the
            // high bytes of the lanes.
            const __m128i p01 = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
            const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
            const __m128i zero = _mm_setzero_si128();
            lo = _mm_unpacklo_epi8(zero, _mm_unpacklo_epi64(p01, zero));
            hi = _mm_unpacklo_epi8(zero, p23);
        }
        return _mm_or_si128(_mm_packus_epi16(scale(lo), scale(hi)), alpha);
    }

    __m128i four(const uint8_t*, const uint8_t* s, bool, bool) const { return convert12(load12(s)); }

    // Sixteen pixels from three 16-byte pieces joined by byte alignment.
    void sixteen(const uint8_t*, const uint8_t* s, bool sourceAligned, __m128i* out) const
        requires(Level == Isa::ssse3)
    {
        const __m128i p0 = load16(s, sourceAligned), p1 = load16(s + 16, sourceAligned),
                      p2 = load16(s + 32, sourceAligned);
        out[0] = convert12(p0);
        out[1] = convert12(_mm_alignr_epi8(p1, p0, 12));
        out[2] = convert12(_mm_alignr_epi8(p2, p1, 8));
        out[3] = convert12(_mm_srli_si128(p2, 4));
    }

    void one(uint8_t* d, const uint8_t* s) const
    {
        uint16_t bg;
        std::memcpy(&bg, s, 2);
        const __m128i v = _mm_insert_epi16(_mm_cvtsi32_si128(bg), s[2], 1);
        const __m128i w = _mm_unpacklo_epi8(_mm_setzero_si128(), v);
        store4(d, _mm_or_si128(_mm_packus_epi16(scale(w), scale(w)), alpha));
    }
};

#if defined(__AVX2__)
// The AVX2 BGR rows' widening shuffle: words B, G, R, 0 of pixels firstPixel and firstPixel + 1
// of each 128-bit lane, whose pixels start lowSkip and highSkip bytes in; each colour byte goes
// to the high byte of its word when high, else to the low byte.
inline __m256i bgr_pair_words(size_t firstPixel, size_t lowSkip, size_t highSkip, bool high)
{
    alignas(32) uint8_t t[32];
    for (size_t lane = 0; lane < 2; ++lane)
        for (size_t w = 0; w < 8; ++w) {
            const size_t pixel = firstPixel + w / 4, c = w % 4;
            t[16 * lane + 2 * w + (high ? 0 : 1)] = 0xFF;
            t[16 * lane + 2 * w + (high ? 1 : 0)] =
                c == 3 ? 0xFF : static_cast<uint8_t>((lane == 0 ? lowSkip : highSkip) + 3 * pixel + c);
        }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
}

// A 16-pixel step's 48 bytes as two registers of four pixels a lane: the last lane from 4 bytes
// early, so that no load reaches past the step.
inline void load_bgr_lanes(const uint8_t* s, __m256i& a, __m256i& b)
{
    const auto at = [s](size_t offset) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + offset)); };
    a = _mm256_inserti128_si256(_mm256_castsi128_si256(at(0)), at(12), 1);
    b = _mm256_inserti128_si256(_mm256_castsi128_si256(at(24)), at(32), 1);
}

// AVX2: the SSSE3 arithmetic for 8 pixels a register, each 128-bit lane
// loaded with the 12 bytes of its four pixels (the last lane of a 16-pixel
// step from 4 bytes early, so that no load reaches past the step's 48
// bytes); both pixel pairs of a lane go straight into the high bytes of
// their lanes by one shuffle each.
struct bgr_to_title_avx2_ops : bgr_to_title_ops<Isa::ssse3> {
    static constexpr bool kWide = true;
    __m256i m8, alpha8, pairs01, pairs23, late01, late23;

    explicit bgr_to_title_avx2_ops(uint32_t regionAlpha)
        : bgr_to_title_ops<Isa::ssse3>(regionAlpha), m8(_mm256_broadcastsi128_si256(m)),
          alpha8(_mm256_broadcastsi128_si256(alpha)), pairs01(bgr_pair_words(0, 0, 0, true)),
          pairs23(bgr_pair_words(2, 0, 0, true)), late01(bgr_pair_words(0, 0, 4, true)),
          late23(bgr_pair_words(2, 0, 4, true))
    {
    }

    // Eight pixels, four a lane, the lanes' pairs picked by p01 and p23.
    __m256i eight(__m256i v, __m256i p01, __m256i p23) const
    {
        const __m256i lo = _mm256_mulhi_epu16(_mm256_shuffle_epi8(v, p01), m8);
        const __m256i hi = _mm256_mulhi_epu16(_mm256_shuffle_epi8(v, p23), m8);
        return _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha8);
    }

    void sixteen_wide(const uint8_t*, const uint8_t* s, __m256i (&out)[2]) const
    {
        __m256i a, b;
        load_bgr_lanes(s, a, b);
        out[0] = eight(a, pairs01, pairs23);
        out[1] = eight(b, late01, late23);
    }
};

// The shuffle that moves a lane's four pixels, starting skip bytes in, to
// B, G, R, 0 bytes.
inline __m256i bgr_quad_bytes(size_t lowSkip, size_t highSkip)
{
    alignas(32) uint8_t t[32];
    for (size_t lane = 0; lane < 2; ++lane)
        for (size_t b = 0; b < 16; ++b)
            t[16 * lane + b] =
                b % 4 == 3 ? 0xFF : static_cast<uint8_t>((lane == 0 ? lowSkip : highSkip) + 3 * (b / 4) + b % 4);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
}

// Whether region alpha r scales every colour byte by (r + 1) / 256 = 1:
// (C * 256) >> 8 is C, so the title's pixels are the image's moved.
inline bool bgr_title_keeps_colour(uint32_t regionAlpha)
{
    return ((regionAlpha + 1) & 0xFFFF) == 256;
}

// The AVX2 step at such a region alpha (opaque titles, the common case):
// one shuffle and the alpha byte a register, no widening or product. The
// 4- and 1-pixel steps are the general ones, which give the same bytes.
struct bgr_to_kept_title_avx2_ops : bgr_to_title_avx2_ops {
    __m256i quads, lateQuads;

    explicit bgr_to_kept_title_avx2_ops(uint32_t regionAlpha)
        : bgr_to_title_avx2_ops(regionAlpha), quads(bgr_quad_bytes(0, 0)), lateQuads(bgr_quad_bytes(0, 4))
    {
    }

    void sixteen_wide(const uint8_t*, const uint8_t* s, __m256i (&out)[2]) const
    {
        __m256i a, b;
        load_bgr_lanes(s, a, b);
        out[0] = _mm256_or_si256(_mm256_shuffle_epi8(a, quads), alpha8);
        out[1] = _mm256_or_si256(_mm256_shuffle_epi8(b, lateQuads), alpha8);
    }
};
#endif

} // namespace
