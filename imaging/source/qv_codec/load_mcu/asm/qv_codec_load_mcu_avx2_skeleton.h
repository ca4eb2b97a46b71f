// The packed 4:2:2 MCU loads on 256-bit vectors: one image row of 16 pixels
// a vector, luma of pixels 0..7 and 8..15 in its two lanes, the pair chroma
// gathered into one lane each. Loads aligned only when the image pointer and
// step are multiples of 32, stores aligned. Internal linkage throughout.
#pragma once

#include "qv_codec/load_mcu/qv_codec_load_mcu_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

enum class Packed { uyvy, yuy2, yvyu };

template <bool Aligned>
__m256i load256(const uint8_t* p)
{
    if constexpr (Aligned)
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
    else
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline void store128(int16_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
inline void store256(int16_t* p, __m256i v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }

// One row: luma words (lanes: pixels 0..7 | 8..15) and chroma words
// (lanes: Cb of pairs 0..7 | Cr of pairs 0..7), both still the bytes.
template <Packed P>
void packed_row(__m256i v, __m256i& luma, __m256i& chroma)
{
    const __m256i lowByte = _mm256_set1_epi16(0xFF), lowWord = _mm256_set1_epi32(0xFFFF);
    __m256i c;
    if constexpr (P == Packed::uyvy) {
        luma = _mm256_srli_epi16(v, 8);
        c = _mm256_and_si256(v, lowByte);
    } else {
        luma = _mm256_and_si256(v, lowByte);
        c = _mm256_srli_epi16(v, 8);
    }
    // Lanes [first 0..3, second 0..3 | first 4..7, second 4..7].
    __m256i fs = _mm256_packs_epi32(_mm256_and_si256(c, lowWord), _mm256_srli_epi32(c, 16));
    if constexpr (P == Packed::yvyu)
        fs = _mm256_shuffle_epi32(fs, _MM_SHUFFLE(1, 0, 3, 2)); // V first: swap the halves of each lane
    chroma = _mm256_permute4x64_epi64(fs, _MM_SHUFFLE(3, 1, 2, 0));
}

// Motion JPEG: one row a step, centred, blocks Y0 Y1 Cb Cr.
template <Packed P, bool Aligned>
void mjpg_rows(const QV_LOAD_MCU* p)
{
    int16_t* mcu = p->psMCU[0];
    const __m256i level = _mm256_set1_epi16(128);
    for (uint32_t r = 0; r < p->height; ++r) {
        const uint8_t* row = p->pbImage[0] + static_cast<ptrdiff_t>(r) * p->imageStep;
        if (r + 1 < p->height)
            _mm_prefetch(reinterpret_cast<const char*>(row + p->imageStep), _MM_HINT_NTA);
        __m256i luma, chroma;
        packed_row<P>(load256<Aligned>(row), luma, chroma);
        luma = _mm256_sub_epi16(luma, level);
        chroma = _mm256_sub_epi16(chroma, level);
        store128(mcu + 8 * r, _mm256_castsi256_si128(luma));
        store128(mcu + 64 + 8 * r, _mm256_extracti128_si256(luma, 1));
        store128(mcu + 128 + 8 * r, _mm256_castsi256_si128(chroma));
        store128(mcu + 192 + 8 * r, _mm256_extracti128_si256(chroma, 1));
    }
}

inline bool aligned32(const QV_LOAD_MCU* p)
{
    return ((reinterpret_cast<uintptr_t>(p->pbImage[0]) | static_cast<uintptr_t>(p->imageStep)) & 31) == 0;
}

template <Packed P>
void load_mjpg(const QV_LOAD_MCU* p)
{
    if (aligned32(p))
        mjpg_rows<P, true>(p);
    else
        mjpg_rows<P, false>(p);
}

// MPEG-2 UYVY from row `first` on, two rows a step: each 32-byte store
// holds two block rows; a last single row goes out in 16-byte stores.
template <bool Aligned>
void mpeg2_uyvy_pairs(const QV_LOAD_MCU* p, uint32_t first)
{
    int16_t* mcu = p->psMCU[0];
    const uint32_t height = p->height;
    uint32_t r = first;
    for (; r + 2 <= height; r += 2) {
        const uint8_t* row = p->pbImage[0] + static_cast<ptrdiff_t>(r) * p->imageStep;
        if (r + 2 < height)
            _mm_prefetch(reinterpret_cast<const char*>(row + 2 * p->imageStep), _MM_HINT_NTA);
        __m256i l0, c0, l1, c1;
        packed_row<Packed::uyvy>(load256<Aligned>(row), l0, c0);
        packed_row<Packed::uyvy>(load256<Aligned>(row + p->imageStep), l1, c1);
        store256(mcu + 8 * r, _mm256_permute2x128_si256(l0, l1, 0x20));
        store256(mcu + 64 + 8 * r, _mm256_permute2x128_si256(l0, l1, 0x31));
        store256(mcu + 256 + 8 * r, _mm256_permute2x128_si256(c0, c1, 0x20));
        store256(mcu + 320 + 8 * r, _mm256_permute2x128_si256(c0, c1, 0x31));
    }
    if (r < height) {
        __m256i l, c;
        packed_row<Packed::uyvy>(load256<Aligned>(p->pbImage[0] + static_cast<ptrdiff_t>(r) * p->imageStep), l, c);
        store128(mcu + 8 * r, _mm256_castsi256_si128(l));
        store128(mcu + 64 + 8 * r, _mm256_extracti128_si256(l, 1));
        store128(mcu + 256 + 8 * r, _mm256_castsi256_si128(c));
        store128(mcu + 320 + 8 * r, _mm256_extracti128_si256(c, 1));
    }
}

// MPEG-2 4:2:0 from packed 4:2:2, a pair of rows a step: the byte order
// from a three-row table of shuffle masks (luma bytes, U, V of each lane),
// rows UYVY, YUY2, YVYU; any other colorFormat takes the YUY2 row as the
// reference reads it. An odd height pairs the last row with itself.
struct XyzyOrders256 {
    alignas(32) int8_t m[3][32];
};
constexpr XyzyOrders256 kXyzyOrders256 = {{
    {1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14},
    {0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15, 0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15},
    {0, 2, 4, 6, 8, 10, 12, 14, 3, 7, 11, 15, 1, 5, 9, 13, 0, 2, 4, 6, 8, 10, 12, 14, 3, 7, 11, 15, 1, 5, 9, 13},
}};

// Luma words of pixels 0..15 and chroma words (U of pairs 0..7 | V).
template <bool Aligned>
void xyzy_row256(const uint8_t* row, __m256i order, __m256i& luma, __m256i& chroma)
{
    // Lanes [luma 0..7, U 0..3, V 0..3 | luma 8..15, U 4..7, V 4..7].
    const __m256i s = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(load256<Aligned>(row), order),
                                               _MM_SHUFFLE(3, 1, 2, 0));
    luma = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(s));
    chroma = _mm256_cvtepu8_epi16(_mm_shuffle_epi32(_mm256_extracti128_si256(s, 1), _MM_SHUFFLE(3, 1, 2, 0)));
}

template <bool Aligned>
void xyzy_rows256(const QV_LOAD_MCU* p)
{
    const uint32_t row = static_cast<uint32_t>(p->colorFormat) - QV_FORMAT_UYVY;
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kXyzyOrders256.m[row < 3 ? row : 1]));
    int16_t* luma = p->psMCU[0];
    int16_t* cb = p->psMCU[1];
    int16_t* cr = p->psMCU[1] + 64;
    const uint32_t height = p->height;
    for (uint32_t y = 0; y < height; y += 2) {
        const uint8_t* upper = p->pbImage[0] + static_cast<ptrdiff_t>(y) * p->imageStep;
        const bool two = y + 1 < height;
        const uint8_t* lower = two ? upper + p->imageStep : upper;
        if (y + 2 < height)
            _mm_prefetch(reinterpret_cast<const char*>(lower + p->imageStep), _MM_HINT_NTA);
        __m256i la, ca, lb, cb2;
        xyzy_row256<Aligned>(upper, order, la, ca);
        xyzy_row256<Aligned>(lower, order, lb, cb2);
        store128(luma + 8 * y, _mm256_castsi256_si128(la));
        store128(luma + 64 + 8 * y, _mm256_extracti128_si256(la, 1));
        if (two) {
            store128(luma + 8 * y + 8, _mm256_castsi256_si128(lb));
            store128(luma + 64 + 8 * y + 8, _mm256_extracti128_si256(lb, 1));
        }
        const __m256i mean = _mm256_avg_epu16(ca, cb2);
        store128(cb + 4 * y, _mm256_castsi256_si128(mean));
        store128(cr + 4 * y, _mm256_extracti128_si256(mean, 1));
    }
}

inline void load_xyzy256(const QV_LOAD_MCU* p)
{
    if (aligned32(p))
        xyzy_rows256<true>(p);
    else
        xyzy_rows256<false>(p);
}

} // namespace
