// The SSSE3 reordering row, written once: one byte shuffle of its pattern
// per 16 bytes. Each unit instantiates it with its own pattern; the
// templates sit in an unnamed namespace, so every unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_reorder/asm/qv_reorder_ops.h"

#include <immintrin.h>

namespace {
namespace qv_reorder_rows {

template <qv_packed_422::pattern Pattern>
struct shuffle_ssse3 {
    using vector = qv_vectors::v128;
    static constexpr qv_packed_422::pattern kPattern = Pattern;
    static __m128i apply(__m128i v)
    {
        return _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPattern.bytes)));
    }
    static __m128i apply128(__m128i v) { return apply(v); }
};

template <qv_packed_422::pattern Pattern>
void reorder_ssse3(const IMAGE* pDestination, const IMAGE* pSource)
{
    reorder<reorder_ops<shuffle_ssse3<Pattern>, sse_finish>>(pDestination, pSource);
}

} // namespace qv_reorder_rows
} // namespace
