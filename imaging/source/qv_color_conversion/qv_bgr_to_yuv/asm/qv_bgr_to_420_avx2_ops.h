// The BGRX and BGR to 4:2:0 (I420, NV12) AVX2 rows. Everything sits in an
// unnamed namespace, so each unit compiles its own copy for its own
// instruction set.
//
// The arithmetic is the reference's term by term, in 16-bit lanes. One step
// takes 32 pixels of each of two source rows and first splits each row into
// one byte vector per component: a byte shuffle of each of its 4 vectors
// of pixels puts the B, G and R of a lane's 4 pixels in three dwords, and a
// transpose of the lanes' dwords gathers each component.
// - Luma: each component byte c widened to the word c * 256; the term is
//   the high half of its unsigned product with the weight, which is the
//   reference's truncated (c << 8) * w >> 16. The three terms and the
//   offset stay below 2^13, so their sum, the arithmetic shift by 5 and the
//   unsigned saturating pack are the reference's exactly.
// - Chroma: a byte multiply-add by 64 gives each horizontal pair's sum * 64
//   straight from the component bytes; the two rows' words added give the
//   2 x 2 block's exact sum * 64 (at most 4 * 255 * 64, an unsigned word),
//   whose high product with a weight is the reference's (s << 6) * w >> 16.
//   U and V, each term below 2^12 and the offset below 2^13, are then
//   formed, shifted and packed in words as the luma is.
// A tail shorter than a step goes through a zero-padded copy.
#pragma once

#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_blocks.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_bgr_to_420_walk.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

inline int16_t weight_at(const uint8_t* block, size_t offset)
{
    int16_t w;
    std::memcpy(&w, block + offset, sizeof w);
    return w;
}

// Bytes: 4 (BGRX, the fourth byte never read) or 3 (BGR). Interleaved: NV12
// (U and V interleaved in plane 1) rather than I420.
template <size_t Bytes, bool Interleaved>
struct bgr_to_420_avx2 {
    static_assert(Bytes == 4 || Bytes == 3);
    static constexpr size_t kStep = 32; // pixels of one row per step

    // Where the 4 vectors of one row's step come from. BGRX: 8 pixels each,
    // lane l of vector j holding pixels 8j + 4l + k. BGR: each lane loaded
    // on its own, lane l of vector j holding pixels 16l + 4j + k, so every
    // result comes out in pixel order; the last vector's lanes start 4
    // bytes early (pixel 4j at byte 4 of the lane), so no lane reads past
    // the step's 96 bytes.
    static constexpr size_t lane_start(size_t j) { return j == 3 ? 32 : 12 * j; }
    static constexpr size_t lane_skip(size_t j) { return Bytes == 3 && j == 3 ? 4 : 0; }

    static __m256i load(const uint8_t* s, size_t j)
    {
        if constexpr (Bytes == 4)
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * j));
        else
            return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s + 48 + lane_start(j)),
                                       reinterpret_cast<const __m128i*>(s + lane_start(j)));
    }

    // Vector j's shuffle: component c (B, G, R) of the lane's pixel k to
    // byte k of dword c; the fourth dword cleared.
    static __m256i split_shuffle(size_t j)
    {
        alignas(32) uint8_t m[32];
        for (size_t lane = 0; lane < 2; ++lane)
            for (size_t c = 0; c < 4; ++c)
                for (size_t k = 0; k < 4; ++k)
                    m[16 * lane + 4 * c + k] = c == 3 ? 0x80 : static_cast<uint8_t>(lane_skip(j) + Bytes * k + c);
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
    }

    __m256i shuffle, lastShuffle; // vectors 0-2, vector 3 (the same for BGRX)
    __m256i bY, gY, rY, lumaOffset;
    __m256i bU, gU, rU, bV, gV, chromaOffset; // r_for_v is b_for_u
    __m256i sixtyFour, dwordOrder;

    // block: an AVX2-laid coefficient block; its rows' first words.
    explicit bgr_to_420_avx2(const uint8_t* block)
    {
        const auto& o = qv_bgr_to_yuv_block::kAvx2;
        const auto word = [block](size_t offset) { return _mm256_set1_epi16(weight_at(block, offset)); };
        shuffle = split_shuffle(0);
        lastShuffle = split_shuffle(3);
        bY = word(o.b_for_y);
        gY = word(o.g_for_y);
        rY = word(o.r_for_y);
        lumaOffset = word(o.luma);
        bU = word(o.b_for_u);
        gU = word(o.g_for_u);
        rU = word(o.r_for_u);
        bV = word(o.b_for_v);
        gV = word(o.g_for_v);
        chromaOffset = word(o.chroma);
        sixtyFour = _mm256_set1_epi8(64);
        // BGRX: dword 2d + l of a row's result is dword 4l + d of what the
        // lanes give.
        dwordOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    }

    // One row's step as one byte vector per component: dword d of lane l
    // holds the 4 pixels of lane l of vector d.
    struct components {
        __m256i b, g, r;
    };
    [[gnu::always_inline]] components split(const uint8_t* s) const
    {
        // Written out: a loop over an array of vectors keeps them in memory.
        const __m256i x0 = _mm256_shuffle_epi8(load(s, 0), shuffle);
        const __m256i x1 = _mm256_shuffle_epi8(load(s, 1), shuffle);
        const __m256i x2 = _mm256_shuffle_epi8(load(s, 2), shuffle);
        const __m256i x3 = _mm256_shuffle_epi8(load(s, 3), Bytes == 4 ? shuffle : lastShuffle);
        // A 4 x 4 transpose of each lane's dwords, the cleared row left out.
        const __m256i bg01 = _mm256_unpacklo_epi32(x0, x1), r01 = _mm256_unpackhi_epi32(x0, x1);
        const __m256i bg23 = _mm256_unpacklo_epi32(x2, x3), r23 = _mm256_unpackhi_epi32(x2, x3);
        return {_mm256_unpacklo_epi64(bg01, bg23), _mm256_unpackhi_epi64(bg01, bg23), _mm256_unpacklo_epi64(r01, r23)};
    }

    // The Y bytes of one row's step, in order.
    [[gnu::always_inline]] __m256i luma(const components& p) const
    {
        const __m256i zero = _mm256_setzero_si256();
        const auto eval = [&](__m256i b, __m256i g, __m256i r) {
            const __m256i s = _mm256_add_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(b, bY), _mm256_mulhi_epu16(g, gY)),
                                               _mm256_add_epi16(_mm256_mulhi_epu16(r, rY), lumaOffset));
            return _mm256_srai_epi16(s, 5);
        };
        const __m256i low = eval(_mm256_unpacklo_epi8(zero, p.b), _mm256_unpacklo_epi8(zero, p.g),
                                 _mm256_unpacklo_epi8(zero, p.r));
        const __m256i high = eval(_mm256_unpackhi_epi8(zero, p.b), _mm256_unpackhi_epi8(zero, p.g),
                                  _mm256_unpackhi_epi8(zero, p.r));
        const __m256i y = _mm256_packus_epi16(low, high);
        if constexpr (Bytes == 4)
            return _mm256_permutevar8x32_epi32(y, dwordOrder);
        else
            return y;
    }

    // The 2 x 2 blocks' sums * 64 of one component: word m of lane l is
    // the block of pixels 2m and 2m + 1 of that lane's bytes.
    [[gnu::always_inline]] __m256i block_sums(__m256i top, __m256i bottom) const
    {
        return _mm256_add_epi16(_mm256_maddubs_epi16(top, sixtyFour), _mm256_maddubs_epi16(bottom, sixtyFour));
    }

    // kStep pixels of the rows top and bottom into their luma rows and
    // kStep / 2 samples of U and of V: into u and w (I420), or interleaved
    // into u (NV12; w unused).
    [[gnu::always_inline]] void step(const uint8_t* top, const uint8_t* bottom, uint8_t* yTop, uint8_t* yBottom, uint8_t* u,
              uint8_t* w) const
    {
        // Both rows read before any store, which could alias the source as
        // far as the compiler knows.
        const components t = split(top), d = split(bottom);
        const __m256i b = block_sums(t.b, d.b), g = block_sums(t.g, d.g), r = block_sums(t.r, d.r);
        const __m256i uq = _mm256_sub_epi16(_mm256_mulhi_epu16(b, bU),
                                            _mm256_add_epi16(_mm256_mulhi_epu16(g, gU), _mm256_mulhi_epu16(r, rU)));
        const __m256i vq = _mm256_sub_epi16(_mm256_mulhi_epu16(r, bU),
                                            _mm256_add_epi16(_mm256_mulhi_epu16(g, gV), _mm256_mulhi_epu16(b, bV)));
        const __m256i uw = _mm256_packus_epi16(_mm256_srai_epi16(_mm256_add_epi16(uq, chromaOffset), 5),
                                               _mm256_srai_epi16(_mm256_add_epi16(vq, chromaOffset), 5));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(yTop), luma(t));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(yBottom), luma(d));
        if constexpr (Interleaved) {
            // Each lane's U bytes, then its V bytes: paired.
            __m256i pairs = _mm256_unpacklo_epi8(uw, _mm256_bsrli_epi128(uw, 8));
            if constexpr (Bytes == 4)
                pairs = _mm256_permutevar8x32_epi32(pairs, dwordOrder);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(u), pairs);
        } else {
            // Lane l holds 8 U bytes, then 8 V bytes: blocks 8l + m (BGR),
            // or, as byte pairs, blocks 4d + 2l + h at bytes 2d + h (BGRX).
            // Interleaving the two lanes' halves in 128-bit registers puts
            // each plane's 16 in order: a 256-bit lane-crossing permute
            // would cost the step more than the extract does.
            const __m128i low = _mm256_castsi256_si128(uw), high = _mm256_extracti128_si256(uw, 1);
            if constexpr (Bytes == 4) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(u), _mm_unpacklo_epi16(low, high));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_unpackhi_epi16(low, high));
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(u), _mm_unpacklo_epi64(low, high));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_unpackhi_epi64(low, high));
            }
        }
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource, const uint8_t* block)
    {
        walk_bgr_to_420<bgr_to_420_avx2, Bytes, Interleaved>(bgr_to_420_avx2(block), pDestination, pSource);
    }
};

} // namespace
