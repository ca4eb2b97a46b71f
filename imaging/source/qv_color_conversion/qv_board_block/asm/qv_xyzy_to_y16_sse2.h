// The packed 4:2:2 to Y16 and Y16X SSE2 block, written once: luma and
// chroma split by word shifts and masks, the chroma words gathered U first,
// then V. Y16X puts a block of 0xFF between luma and chroma. Each unit
// instantiates it with its source order; the templates sit in an unnamed
// namespace, so every unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

#include <immintrin.h>

namespace {
namespace qv_board_block_rows {

// Where luma and chroma sit in each word of a source order, and the word
// shuffle that puts each pair's chroma U first.
struct sse2_uyvy {
    static __m128i luma(__m128i x) { return _mm_srli_epi16(x, 8); }
    static __m128i chroma(__m128i x) { return _mm_and_si128(x, _mm_set1_epi16(0x00FF)); }
    static constexpr int kPairs = _MM_SHUFFLE(3, 1, 2, 0);
};
struct sse2_yuy2 {
    static __m128i luma(__m128i x) { return _mm_and_si128(x, _mm_set1_epi16(0x00FF)); }
    static __m128i chroma(__m128i x) { return _mm_srli_epi16(x, 8); }
    static constexpr int kPairs = _MM_SHUFFLE(3, 1, 2, 0);
};
struct sse2_yvyu {
    static __m128i luma(__m128i x) { return _mm_and_si128(x, _mm_set1_epi16(0x00FF)); }
    static __m128i chroma(__m128i x) { return _mm_srli_epi16(x, 8); }
    static constexpr int kPairs = _MM_SHUFFLE(2, 0, 3, 1);
};

template <class Order, bool Extended>
struct to_y16_sse2 {
    static constexpr size_t kSourceBlockBytes = 32, kDestinationBlockBytes = Extended ? 48 : 32;

    // The chroma words of 8 pixels as U0-U3 then V0-V3.
    static __m128i chroma(__m128i x)
    {
        const __m128i c = Order::chroma(x);
        const __m128i pairs = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, Order::kPairs), Order::kPairs);
        return _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));
    }

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i x0 = load<AlignedLoads>(s), x1 = load<AlignedLoads>(s + 16);
        store<Stream>(d, _mm_packus_epi16(Order::luma(x0), Order::luma(x1)));
        if constexpr (Extended)
            store<Stream>(d + 16, _mm_set1_epi8(-1));
        const __m128i c0 = chroma(x0), c1 = chroma(x1);
        store<Stream>(d + kDestinationBlockBytes - 16,
                      _mm_packus_epi16(_mm_unpacklo_epi64(c0, c1), _mm_unpackhi_epi64(c0, c1)));
    }
};

} // namespace qv_board_block_rows
} // namespace
