// The AVX2 reordering row, written once: the byte shuffle of its pattern in
// both 16-byte lanes. Each unit instantiates it with its own pattern; the
// templates sit in an unnamed namespace, so every unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_reorder/asm/qv_reorder_ops.h"

#include <immintrin.h>

namespace {
namespace qv_reorder_rows {

template <qv_packed_422::pattern Pattern>
struct shuffle_avx2 {
    using vector = qv_vectors::v256;
    static constexpr qv_packed_422::pattern kPattern = Pattern;
    static __m256i apply(__m256i v)
    {
        return _mm256_shuffle_epi8(v, _mm256_broadcastsi128_si256(
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.bytes))));
    }
    static __m128i apply128(__m128i v)
    {
        return _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.bytes)));
    }
};

struct avx2_finish {
    static void run()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};

template <qv_packed_422::pattern Pattern>
void reorder_avx2(const IMAGE* pDestination, const IMAGE* pSource)
{
    reorder<reorder_ops<shuffle_avx2<Pattern>, avx2_finish>>(pDestination, pSource);
}

} // namespace qv_reorder_rows
} // namespace
