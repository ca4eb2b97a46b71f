// The packed 4:2:2 to Y16 and Y16X SSSE3 block, written once: one shuffle
// per 16 source bytes into 8 luma, 4 U and 4 V bytes. Y16X puts a block of
// 0xFF between luma and chroma. Each unit instantiates it with its own
// shuffle; the templates sit in an unnamed namespace, so every unit compiles
// its own copy.
#pragma once

#include "qv_color_conversion/qv_board_block/asm/qv_board_block_ops.h"

#include <immintrin.h>

namespace {
namespace qv_board_block_rows {

template <qv_packed_422::pattern Shuffle, bool Extended>
struct to_y16_ssse3 {
    static constexpr size_t kSourceBlockBytes = 32, kDestinationBlockBytes = Extended ? 48 : 32;
    static constexpr qv_packed_422::pattern kShuffle = Shuffle;

    static __m128i sort(__m128i x)
    {
        return _mm_shuffle_epi8(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffle.bytes)));
    }

    template <bool AlignedLoads, bool Stream>
    static void convert(unsigned char* d, const unsigned char* s)
    {
        const __m128i r0 = sort(load<AlignedLoads>(s)), r1 = sort(load<AlignedLoads>(s + 16));
        store<Stream>(d, _mm_unpacklo_epi64(r0, r1));
        if constexpr (Extended)
            store<Stream>(d + 16, _mm_set1_epi8(-1));
        store<Stream>(d + kDestinationBlockBytes - 16, _mm_unpackhi_epi32(r0, r1));
    }
};

} // namespace qv_board_block_rows
} // namespace
