// The Y41P to 4:2:2 rows, written once: two groups (16 pixels) per main
// step while more than 16 pixels of the row remain, so that the first
// chroma of the group after the step is always inside the row; then one
// group with its successor's chroma and the last group, which repeats its
// own second sample. Sources are read in 8- and 4-byte pieces (no
// alignment needed); a destination row on 16 bytes gets streaming stores.
// The templates sit in an unnamed namespace: every unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_board_block_layout.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_y41p_rows {

constexpr size_t kGroupBytes = 12;

inline __m128i load32(const uint8_t* p)
{
    int32_t v;
    __builtin_memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline __m128i load64(const uint8_t* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
template <bool Stream>
void store(uint8_t* p, __m128i v)
{
    if constexpr (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The eight luma bytes of a group in the low half.
inline __m128i group_luma(__m128i first8, __m128i last4)
{
    return _mm_unpacklo_epi32(_mm_packus_epi16(_mm_srli_epi16(first8, 8), _mm_setzero_si128()), last4);
}

// The right neighbours of own's chroma words: own moved down by shiftBytes,
// the next samples a and b put into word lanes Lane0 and Lane1.
template <int Lane0, int Lane1>
__m128i shift_in(__m128i own, int shiftBytes, int a, int b)
{
    __m128i s = own;
    if (shiftBytes == 2)
        s = _mm_srli_si128(own, 2);
    else if (shiftBytes == 4)
        s = _mm_srli_si128(own, 4);
    return _mm_insert_epi16(_mm_insert_epi16(s, a, Lane0), b, Lane1);
}

// One group into four pairs (16 bytes) in the given order; next is the
// group after it in the row, or null for the row's last group.
template <qv_packed_422::order O>
__m128i packed_group(const uint8_t* s, const uint8_t* next)
{
    const __m128i x = load64(s);
    const __m128i luma = group_luma(x, load32(s + 8));
    const __m128i own = _mm_and_si128(x, _mm_set1_epi16(0x00FF)); // U0 V0 U4 V4
    const int nu = next ? next[0] : s[4], nv = next ? next[2] : s[6];
    const __m128i mean = _mm_avg_epu16(own, shift_in<2, 3>(own, 4, nu, nv));
    __m128i chroma = _mm_packus_epi16(_mm_unpacklo_epi32(own, mean), _mm_setzero_si128()); // U V of pairs 0-3
    if constexpr (O.u > O.v) // YVYU: V before U in each pair's chroma bytes
        chroma = _mm_or_si128(_mm_slli_epi16(chroma, 8), _mm_srli_epi16(chroma, 8));
    return O.y0 == 0 ? _mm_unpacklo_epi8(luma, chroma) : _mm_unpacklo_epi8(chroma, luma);
}

template <qv_packed_422::order O, bool Stream>
void packed_row(uint8_t* d, const uint8_t* s, uint32_t n)
{
    for (; n > 16; n -= 16, s += 2 * kGroupBytes, d += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
        store<Stream>(d, packed_group<O>(s, s + kGroupBytes));
        store<Stream>(d + 16, packed_group<O>(s + kGroupBytes, s + 2 * kGroupBytes));
    }
    if (n == 16) {
        store<Stream>(d, packed_group<O>(s, s + kGroupBytes));
        s += kGroupBytes;
        d += 16;
        n -= 8;
    }
    if (n == 8)
        store<Stream>(d, packed_group<O>(s, nullptr));
}

template <class Row>
void rows(const IMAGE* pDestination, const IMAGE* pSource, Row row)
{
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto* d = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    for (uint32_t r = 0; r < height; ++r) {
        row(d, s, width, (reinterpret_cast<uintptr_t>(d) & 15) == 0);
        s += pSource->planeStride[0];
        d += pDestination->planeStride[0];
    }
    _mm_sfence();
    _mm_empty();
}

template <qv_packed_422::order O>
void to_packed(const IMAGE* pDestination, const IMAGE* pSource)
{
    rows(pDestination, pSource, [](uint8_t* d, const uint8_t* s, uint32_t n, bool aligned) {
        if (aligned)
            packed_row<O, true>(d, s, n);
        else
            packed_row<O, false>(d, s, n);
    });
}

// Y16: a block of two groups; next is the block after it, or null.
inline void y16_block_sse2(uint8_t* d, const uint8_t* s, const uint8_t* next, bool stream)
{
    const uint8_t* t = s + kGroupBytes;
    const __m128i a = load64(s), b = load64(t);
    const __m128i luma = _mm_unpacklo_epi64(group_luma(a, load32(s + 8)), group_luma(b, load32(t + 8)));
    const __m128i mask = _mm_set1_epi16(0x00FF);
    // C0 C4 D0 D4 of U, then of V, as words.
    const __m128i ga = _mm_shufflelo_epi16(_mm_and_si128(a, mask), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i gb = _mm_shufflelo_epi16(_mm_and_si128(b, mask), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i own = _mm_unpacklo_epi32(ga, gb);
    const int nu = next ? next[0] : t[4], nv = next ? next[2] : t[6];
    const __m128i mean = _mm_avg_epu16(own, shift_in<3, 7>(own, 2, nu, nv));
    const __m128i chroma = _mm_packus_epi16(_mm_unpacklo_epi16(own, mean), _mm_unpackhi_epi16(own, mean));
    static_assert(qv_board_block::kY16.luma == 0 && qv_board_block::kY16.u == 16 && qv_board_block::kY16.v == 24);
    if (stream) {
        store<true>(d, luma);
        store<true>(d + 16, chroma);
    } else {
        store<false>(d, luma);
        store<false>(d + 16, chroma);
    }
}

template <class Block>
void to_y16(const IMAGE* pDestination, const IMAGE* pSource, Block block)
{
    rows(pDestination, pSource, [&](uint8_t* d, const uint8_t* s, uint32_t n, bool aligned) {
        for (; n > 16; n -= 16, s += 2 * kGroupBytes, d += qv_board_block::kY16.bytes) {
            _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_NTA);
            block(d, s, s + 2 * kGroupBytes, aligned);
        }
        if (n == 16)
            block(d, s, nullptr, aligned);
    });
}

} // namespace qv_y41p_rows
} // namespace
