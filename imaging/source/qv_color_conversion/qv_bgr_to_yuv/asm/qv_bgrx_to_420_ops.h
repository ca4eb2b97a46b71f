// The BGRX to 4:2:0 (I420, NV12) AVX-512 rows, written once over the vector
// traits: a row's unit instantiates to_420_kernel with its traits
// (AVX-512BW, or AVX-512 VBMI with its permuted luma and chroma) and its
// chroma layout. The AVX2 rows are qv_bgr_to_420_avx2_ops.h. Everything sits
// in an unnamed namespace, so each unit compiles its own copy for its own
// instruction set.
//
// The arithmetic is the reference's term by term. A pixel is a 32-bit lane
// of 16-bit words, (B, R) or (G, 0); a sample c enters as c * 256 (a 2 x 2
// sum as sum * 64), and each term is the high half of the unsigned product
// with its weight, which is the reference's truncated (c << 8) * w >> 16.
// The three terms of one output meet in a 32-bit lane (multiply-add of the
// (B, R) words by (1, 1) or (1, -1)), the shift by 5 is arithmetic, and the
// signed then unsigned saturating packs are the reference's clamp to a
// byte.
//
// One step converts 4 vectors of pixels of two source rows: their two luma
// rows and one row of chroma. The packs leave, in each 128-bit lane, one
// dword of four consecutive outputs from each of the 4 vectors; one dword
// permute puts them in order. A tail shorter than a step goes through a
// zero-padded copy.
#pragma once

#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_blocks.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_bgr_to_420_walk.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

#if defined(__AVX512BW__)
struct avx512_vectors {
    using v = __m512i;
    using half = __m256i;
    static constexpr size_t kPixels = 16;
    static v load(const uint8_t* p) { return _mm512_loadu_si512(p); }
    static void store(uint8_t* p, v x) { _mm512_storeu_si512(p, x); }
    static void store_half(uint8_t* p, half x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }
    static v set32(int32_t x) { return _mm512_set1_epi32(x); }
    static v and_(v a, v b) { return _mm512_and_si512(a, b); }
    static v add16(v a, v b) { return _mm512_add_epi16(a, b); }
    static v add32(v a, v b) { return _mm512_add_epi32(a, b); }
    static v sub32(v a, v b) { return _mm512_sub_epi32(a, b); }
    static v mulhi(v a, v b) { return _mm512_mulhi_epu16(a, b); }
    static v madd(v a, v b) { return _mm512_madd_epi16(a, b); }
    template <int N>
    static v shl16(v a)
    {
        return _mm512_slli_epi16(a, N);
    }
    template <int N>
    static v shr32(v a)
    {
        return _mm512_srli_epi32(a, N);
    }
    template <int N>
    static v sar32(v a)
    {
        return _mm512_srai_epi32(a, N);
    }
    static v shr64_32(v a) { return _mm512_srli_epi64(a, 32); }
    static v packs32(v a, v b) { return _mm512_packs_epi32(a, b); }
    static v packus16(v a, v b) { return _mm512_packus_epi16(a, b); }
    static v evens(v a, v b)
    {
        const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        return _mm512_permutex2var_epi32(a, even, b);
    }
    // Dword g of the result is dword 4 * (g % 4) + g / 4 of x.
    static v order(v x)
    {
        return _mm512_permutexvar_epi32(_mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15), x);
    }
    static half low(v x) { return _mm512_castsi512_si256(x); }
    static half high(v x) { return _mm512_extracti64x4_epi64(x, 1); }
    static v interleave(half u, half w)
    {
        return _mm512_or_si512(_mm512_cvtepu8_epi16(u), _mm512_slli_epi16(_mm512_cvtepu8_epi16(w), 8));
    }
};
#endif

#if defined(__AVX512VBMI__)
// AVX-512 VBMI: the luma rows through byte permutes that lay each component
// of 32 pixels out as c * 256 words, so one product per component covers 32
// pixels and the three terms meet in 16-bit lanes (their sum with the luma
// offset stays far inside them: at most 32 * 255 and the offset). The
// chroma likewise: each block's B, G, R sums as words (pair sums by a byte
// multiply-add, the two rows added), moved by word permutes into one
// vector per component of 32 blocks; U and V then also stay within 16-bit
// lanes (each term under its weight, the weights a few thousand).
struct avx512vbmi_vectors : avx512_vectors {
    static constexpr bool kPermutedLuma = true;
};
#endif

inline uint16_t block_word(const uint8_t* block, size_t offset)
{
    uint16_t w;
    std::memcpy(&w, block + offset, sizeof w);
    return w;
}

inline int32_t word_pair(uint16_t low, uint16_t high)
{
    return static_cast<int32_t>(uint32_t{low} | uint32_t{high} << 16);
}

template <class T, bool Interleaved>
struct to_420_kernel {
    using v = typename T::v;
    static constexpr size_t Bytes = 4;
    static constexpr size_t kStep = 4 * T::kPixels; // pixels of one row per step
    static constexpr size_t kVectorBytes = Bytes * T::kPixels; // source bytes of one vector of pixels

    // One vector of pixels as BGRX lanes.
    static v pixels(const uint8_t* p) { return T::load(p); }

    v byRy, gy, luma, buRu, bvRv, gu, gv, chroma;
    v lowBytes, lowByte, plusPlus, plusMinus, minusPlus;

    static constexpr bool kPermutedLuma = requires { T::kPermutedLuma; };
    // The permuted luma's word weights and offset, and the permutes that
    // put component c of pixel i of 32 in the high byte of word i.
    v bWeight{}, gWeight{}, rWeight{}, lumaWord{}, bOf{}, gOf{}, rOf{};
    // The permuted chroma's weights, offset, byte regrouping and word
    // permutes (B and G, then R of 16 blocks from two vectors of 8).
    v buWord{}, guWord{}, ruWord{}, bvWord{}, gvWord{}, rvWord{}, chromaWord{}, regroup{}, ones{}, bgOf{}, rOf16{};

    template <unsigned First>
    static v block_word_index()
    {
        alignas(64) uint16_t w[sizeof(v) / 2] = {};
        for (size_t i = 0; i < sizeof(v) / 2; ++i) {
            const size_t block = i % 16;
            w[i] = static_cast<uint16_t>((block < 8 ? 4 * block : 32 + 4 * (block - 8)) + First + (i < 16 ? 0 : 1));
        }
        return T::load(reinterpret_cast<const uint8_t*>(w));
    }

    template <unsigned Component>
    static v component_index()
    {
        alignas(64) uint8_t b[sizeof(v)] = {};
        for (size_t i = 0; i < sizeof(v) / 2; ++i)
            b[2 * i + 1] = static_cast<uint8_t>(4 * i + Component);
        return T::load(b);
    }

    // block: an AVX2-laid coefficient block; its rows' first words.
    explicit to_420_kernel(const uint8_t* block)
    {
        const auto& o = qv_bgr_to_yuv_block::kAvx2;
        byRy = T::set32(word_pair(block_word(block, o.b_for_y), block_word(block, o.r_for_y)));
        gy = T::set32(block_word(block, o.g_for_y));
        luma = T::set32(block_word(block, o.luma));
        // The blocks keep b_for_u and r_for_v in one row.
        buRu = T::set32(word_pair(block_word(block, o.b_for_u), block_word(block, o.r_for_u)));
        bvRv = T::set32(word_pair(block_word(block, o.b_for_v), block_word(block, o.b_for_u)));
        gu = T::set32(block_word(block, o.g_for_u));
        gv = T::set32(block_word(block, o.g_for_v));
        chroma = T::set32(block_word(block, o.chroma));
        lowBytes = T::set32(0x00FF00FF);
        lowByte = T::set32(0x000000FF);
        plusPlus = T::set32(0x00010001);
        plusMinus = T::set32(static_cast<int32_t>(0xFFFF0001u));
        minusPlus = T::set32(0x0001FFFF);
        if constexpr (kPermutedLuma) {
            const auto words = [](uint16_t w) { return T::set32(word_pair(w, w)); };
            bWeight = words(block_word(block, o.b_for_y));
            gWeight = words(block_word(block, o.g_for_y));
            rWeight = words(block_word(block, o.r_for_y));
            lumaWord = words(block_word(block, o.luma));
            bOf = component_index<0>();
            gOf = component_index<1>();
            rOf = component_index<2>();
            buWord = words(block_word(block, o.b_for_u));
            guWord = words(block_word(block, o.g_for_u));
            ruWord = words(block_word(block, o.r_for_u));
            bvWord = words(block_word(block, o.b_for_v));
            gvWord = words(block_word(block, o.g_for_v));
            rvWord = words(block_word(block, o.b_for_u)); // the blocks keep r_for_v as b_for_u
            chromaWord = words(block_word(block, o.chroma));
#if defined(__AVX512VBMI__)
            regroup = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
            ones = _mm512_set1_epi8(1);
#endif
            bgOf = block_word_index<0>();
            rOf16 = block_word_index<2>();
        }
    }

    // The (G, 0) words of each pixel.
    v greens(v p) const { return T::and_(T::template shr32<8>(p), lowByte); }

    // Y bytes of 4 vectors of pixels, in order.
    v luma_row(const uint8_t* s) const
    {
#if defined(__AVX512VBMI__)
        if constexpr (kPermutedLuma) {
            constexpr __mmask64 kHighBytes = 0xAAAAAAAAAAAAAAAAull;
            __m512i y[2];
            for (size_t h = 0; h < 2; ++h) {
                const __m512i a = T::load(s + 128 * h), b = T::load(s + 128 * h + 64);
                const __m512i bt = _mm512_mulhi_epu16(_mm512_maskz_permutex2var_epi8(kHighBytes, a, bOf, b), bWeight);
                const __m512i gt = _mm512_mulhi_epu16(_mm512_maskz_permutex2var_epi8(kHighBytes, a, gOf, b), gWeight);
                const __m512i rt = _mm512_mulhi_epu16(_mm512_maskz_permutex2var_epi8(kHighBytes, a, rOf, b), rWeight);
                y[h] = _mm512_srai_epi16(_mm512_add_epi16(_mm512_add_epi16(bt, gt), _mm512_add_epi16(rt, lumaWord)), 5);
            }
            // Lane j holds pixels 8j.. of the first half, then 32 + 8j..
            return _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), _mm512_packus_epi16(y[0], y[1]));
        }
#endif
        return luma_of(load_step(s));
    }

    // The 4 vectors of pixels of one step of one row, as BGRX lanes: read
    // once for both the luma and the chroma.
    struct step_pixels {
        v p[4];
    };
    static step_pixels load_step(const uint8_t* s)
    {
        step_pixels out;
        for (size_t i = 0; i < 4; ++i)
            out.p[i] = pixels(s + kVectorBytes * i);
        return out;
    }

    v luma_of(const step_pixels& px) const
    {
        v q[4];
        for (size_t i = 0; i < 4; ++i) {
            const v p = px.p[i];
            const v br = T::mulhi(T::template shl16<8>(p), byRy);
            const v g = T::mulhi(T::template shl16<8>(greens(p)), gy);
            q[i] = T::template sar32<5>(T::add32(T::madd(T::add16(br, g), plusPlus), luma));
        }
        return T::order(T::packus16(T::packs32(q[0], q[1]), T::packs32(q[2], q[3])));
    }

    // (B, R) and (G, 0) sums of each 2 x 2 block of one vector of pixels of
    // two rows, in the even lanes.
    void block_sums(v top, v bottom, v& br, v& g) const
    {
        br = T::add16(T::and_(top, lowBytes), T::and_(bottom, lowBytes));
        g = T::add16(greens(top), greens(bottom));
        br = T::add16(br, T::shr64_32(br));
        g = T::add16(g, T::shr64_32(g));
    }

    // U and V, shifted, of the blocks of vectors first and first + 1, in
    // order.
    void chroma_q(const step_pixels& top, const step_pixels& bottom, size_t first, v& u, v& w) const
    {
        v br0, g0, br1, g1;
        block_sums(top.p[first], bottom.p[first], br0, g0);
        block_sums(top.p[first + 1], bottom.p[first + 1], br1, g1);
        const v br = T::template shl16<6>(T::evens(br0, br1));
        const v g = T::template shl16<6>(T::evens(g0, g1));
        u = T::sub32(T::madd(T::mulhi(br, buRu), plusMinus), T::mulhi(g, gu));
        w = T::sub32(T::madd(T::mulhi(br, bvRv), minusPlus), T::mulhi(g, gv));
        u = T::template sar32<5>(T::add32(u, chroma));
        w = T::template sar32<5>(T::add32(w, chroma));
    }

#if defined(__AVX512VBMI__)
    // U (low half) and V (high half) bytes of the 32 blocks of 64 pixels
    // of the rows top and bottom, in order.
    __m512i permuted_chroma(const uint8_t* top, const uint8_t* bottom) const
    {
        __m512i sums[4];
        for (size_t i = 0; i < 4; ++i) {
            const auto pairs = [&](const uint8_t* p) {
                return _mm512_maddubs_epi16(_mm512_shuffle_epi8(T::load(p + 64 * i), regroup), ones);
            };
            sums[i] = _mm512_add_epi16(pairs(top), pairs(bottom));
        }
        // B | G and R of blocks 0-15 and 16-31, then one component a vector.
        const __m512i bg0 = _mm512_permutex2var_epi16(sums[0], bgOf, sums[1]);
        const __m512i bg1 = _mm512_permutex2var_epi16(sums[2], bgOf, sums[3]);
        const __m512i r0 = _mm512_permutex2var_epi16(sums[0], rOf16, sums[1]);
        const __m512i r1 = _mm512_permutex2var_epi16(sums[2], rOf16, sums[3]);
        const __m512i b = _mm512_slli_epi16(_mm512_shuffle_i64x2(bg0, bg1, _MM_SHUFFLE(1, 0, 1, 0)), 6);
        const __m512i g = _mm512_slli_epi16(_mm512_shuffle_i64x2(bg0, bg1, _MM_SHUFFLE(3, 2, 3, 2)), 6);
        const __m512i r = _mm512_slli_epi16(_mm512_shuffle_i64x2(r0, r1, _MM_SHUFFLE(1, 0, 1, 0)), 6);
        const __m512i u = _mm512_srai_epi16(
            _mm512_add_epi16(_mm512_sub_epi16(_mm512_mulhi_epu16(b, buWord),
                                              _mm512_add_epi16(_mm512_mulhi_epu16(g, guWord), _mm512_mulhi_epu16(r, ruWord))),
                             chromaWord),
            5);
        const __m512i w = _mm512_srai_epi16(
            _mm512_add_epi16(_mm512_sub_epi16(_mm512_mulhi_epu16(r, rvWord),
                                              _mm512_add_epi16(_mm512_mulhi_epu16(g, gvWord), _mm512_mulhi_epu16(b, bvWord))),
                             chromaWord),
            5);
        return _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), _mm512_packus_epi16(u, w));
    }
#endif

    // kStep pixels of the rows top and bottom into their luma rows and
    // kStep / 2 samples of U and of V: into u and w (I420), or interleaved
    // into u (NV12; w unused).
    void step(const uint8_t* top, const uint8_t* bottom, uint8_t* yTop, uint8_t* yBottom, uint8_t* u,
              uint8_t* w) const
    {
        v uw;
#if defined(__AVX512VBMI__)
        if constexpr (kPermutedLuma) {
            T::store(yTop, luma_row(top));
            T::store(yBottom, luma_row(bottom));
            uw = permuted_chroma(top, bottom);
        } else
#endif
        {
            T::store(yTop, luma_row(top));
            T::store(yBottom, luma_row(bottom));
            v u0, w0, u1, w1;
            chroma_q(load_step(top), load_step(bottom), 0, u0, w0);
            chroma_q(load_step(top), load_step(bottom), 2, u1, w1);
            uw = T::order(T::packus16(T::packs32(u0, u1), T::packs32(w0, w1)));
        }
        if constexpr (Interleaved) {
            T::store(u, T::interleave(T::low(uw), T::high(uw)));
        } else {
            T::store_half(u, T::low(uw));
            T::store_half(w, T::high(uw));
        }
    }

    static void convert(const IMAGE* pDestination, const IMAGE* pSource, const uint8_t* block)
    {
        walk_bgr_to_420<to_420_kernel, Bytes, Interleaved>(to_420_kernel(block), pDestination, pSource);
    }
};

} // namespace
