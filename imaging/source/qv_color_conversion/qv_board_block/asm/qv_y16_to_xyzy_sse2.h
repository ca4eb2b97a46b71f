// The Y16 and Y16X to packed 4:2:2 SSE2 block, written once: U and V
// interleaved into pairs, then with the luma. Y16X sources skip the 0xFF
// block between luma and chroma. Each unit instantiates it with its
// destination order; the templates sit in an unnamed namespace, so every
// unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

#include <immintrin.h>

namespace {
namespace qv_board_block_rows {

// Which of a pair's bytes come first in a destination order.
struct to_uyvy {
    static constexpr bool kLumaFirst = false, kVFirst = false;
};
struct to_yuy2 {
    static constexpr bool kLumaFirst = true, kVFirst = false;
};
struct to_yvyu {
    static constexpr bool kLumaFirst = true, kVFirst = true;
};

template <class Order, bool Extended>
struct from_y16_sse2 {
    static constexpr size_t kSourceBlockBytes = Extended ? 48 : 32, kDestinationBlockBytes = 32;

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i luma = load<AlignedLoads>(s), c = load<AlignedLoads>(s + kSourceBlockBytes - 16);
        const __m128i pairs = Order::kVFirst ? _mm_unpacklo_epi8(_mm_srli_si128(c, 8), c)
                                             : _mm_unpacklo_epi8(c, _mm_srli_si128(c, 8));
        if constexpr (Order::kLumaFirst) {
            store<Stream>(d, _mm_unpacklo_epi8(luma, pairs));
            store<Stream>(d + 16, _mm_unpackhi_epi8(luma, pairs));
        } else {
            store<Stream>(d, _mm_unpacklo_epi8(pairs, luma));
            store<Stream>(d + 16, _mm_unpackhi_epi8(pairs, luma));
        }
    }
};

} // namespace qv_board_block_rows
} // namespace
