// The middle of a row of the wide packed 4:2:2 1:1 to 3:1 reducer rows,
// written once over the lane operations of each vector width: the records
// re-laid so that one load serves pairs k, k + 4, ... of a block (8 pairs in
// 256 bits, 16 in 512), 4 x Pairs / 2 pixels a step. Each unit includes it
// under its own flags; everything sits in an unnamed namespace.
#pragma once

#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_body.h"

#include <immintrin.h>

#include <cstdint>

namespace {
namespace qv_till3_packed {

#ifdef __AVX2__
struct V256 {
    using I = __m256i;
    using F = __m256;
    static constexpr int kPairs = 8;
    static F set1(float v) { return _mm256_set1_ps(v); }
    static I window(const uint8_t* const* w, int k)
    {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k]))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 4])), 1);
    }
    static I load(const I* p) { return _mm256_load_si256(p); }
    static I madd_shuffled(I win, I order, I weights)
    {
        return _mm256_madd_epi16(_mm256_shuffle_epi8(win, order), weights);
    }
    static I scaled(I a, I c, F scale, F half)
    {
        return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(a, c)), scale), half));
    }
    static I bytes(const I* r)
    {
        return _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
    }
    // Pairs of blocks stream whole 64-byte lines; an odd last block does not.
    static bool streams_block(uint32_t b, uint32_t blocks) { return b + 1 < blocks || (b & 1) != 0; }
    static void stream(uint8_t* p, I v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v); }
    static void storeu(uint8_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
};
#endif

#ifdef __AVX512BW__
struct V512 {
    using I = __m512i;
    using F = __m512;
    static constexpr int kPairs = 16;
    static F set1(float v) { return _mm512_set1_ps(v); }
    static I window(const uint8_t* const* w, int k)
    {
        I win = _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k])));
        win = _mm512_inserti32x4(win, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 4])), 1);
        win = _mm512_inserti32x4(win, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 8])), 2);
        return _mm512_inserti32x4(win, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 12])), 3);
    }
    static I load(const I* p) { return _mm512_load_si512(p); }
    static I madd_shuffled(I win, I order, I weights)
    {
        return _mm512_madd_epi16(_mm512_shuffle_epi8(win, order), weights);
    }
    static I scaled(I a, I c, F scale, F half)
    {
        return _mm512_cvttps_epi32(_mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(a, c)), scale), half));
    }
    static I bytes(const I* r)
    {
        return _mm512_packus_epi16(_mm512_packs_epi32(r[0], r[1]), _mm512_packs_epi32(r[2], r[3]));
    }
    static bool streams_block(uint32_t, uint32_t) { return true; }
    static void stream(uint8_t* p, I v) { _mm512_stream_si512(reinterpret_cast<__m512i*>(p), v); }
    static void storeu(uint8_t* p, I v) { _mm512_storeu_si512(p, v); }
};
#endif

// count pixels at most from pair 0 of the table (pSrc the window of its
// first record); returns count rounded down to a whole block, the pixels
// written (streamed when the row is at a 64-byte boundary).
template <class V>
uint32_t reduce_blocks(uint16_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth, uint32_t count, const int8_t* pSrcInc,
                       const sse3s::const_t* pTable)
{
    constexpr uint32_t kPixels = 2 * V::kPairs;
    const typename V::F scale = V::set1(1.0f / static_cast<float>(srcWidth));
    const typename V::F half = V::set1(0.5f);
    uint8_t* out = reinterpret_cast<uint8_t*>(pDst);
    const uint32_t blocks = count / kPixels;
    const bool stream = (reinterpret_cast<uintptr_t>(out) & 63) == 0;
    const uint8_t* src = pSrc;
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint8_t* w[V::kPairs];
        for (int i = 0; i < V::kPairs; ++i) {
            w[i] = src;
            src += static_cast<uint8_t>(pSrcInc[V::kPairs * b + i]);
        }
        const auto* e = reinterpret_cast<const typename V::I*>(pTable + 4 * V::kPairs * b);
        typename V::I r[4];
        for (int k = 0; k < 4; ++k) {
            const typename V::I win = V::window(w, k);
            const typename V::I* ek = e + 4 * k;
            const typename V::I a = V::madd_shuffled(win, V::load(ek + 0), V::load(ek + 2));
            const typename V::I c = V::madd_shuffled(win, V::load(ek + 1), V::load(ek + 3));
            r[k] = V::scaled(a, c, scale, half);
        }
        const typename V::I bytes = V::bytes(r);
        if (stream && V::streams_block(b, blocks))
            V::stream(out + 2 * kPixels * b, bytes);
        else
            V::storeu(out + 2 * kPixels * b, bytes);
    }
    pSrc = src;
    return kPixels * blocks;
}

// The whole row: the reference where the tables cannot hold the width or
// were not had, else every output row through the wide middle.
template <uint32_t Pairs, auto Repack, class Kernel>
void reduce_image(const IMAGE* pDestination, const IMAGE* pSource, Kernel kernel)
{
    if (pDestination->format.dimension.width > kMaxTableWidth) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const PackedCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    RelaidTables<Pairs, Repack> tables;
    for (uint32_t y = 0; y < call.H; ++y)
        wide_row(call, tables, kernel, 2 * Pairs, dst_row(pDestination, y), src_row(pSource, y));
    _mm_sfence();
}

} // namespace qv_till3_packed
} // namespace
