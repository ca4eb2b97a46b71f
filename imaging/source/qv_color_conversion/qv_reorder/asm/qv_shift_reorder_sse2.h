// The SSE2 reordering row, written once around the unit's own permutation
// from shifts and masks (Shift::apply on 16 bytes); Pattern serves the
// single pairs. The templates sit in an unnamed namespace, so every unit
// compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_reorder/asm/qv_reorder_ops.h"

#include <immintrin.h>

namespace {
namespace qv_reorder_rows {

template <class Shift, qv_packed_422::pattern Pattern>
struct shift_sse2 {
    using vector = qv_vectors::v128;
    static constexpr qv_packed_422::pattern kPattern = Pattern;
    static __m128i apply(__m128i v) { return Shift::apply(v); }
    static __m128i apply128(__m128i v) { return Shift::apply(v); }
};

template <class Shift, qv_packed_422::pattern Pattern>
void reorder_sse2(const IMAGE* pDestination, const IMAGE* pSource)
{
    reorder<reorder_ops<shift_sse2<Shift, Pattern>, sse_finish>>(pDestination, pSource);
}

} // namespace qv_reorder_rows
} // namespace
