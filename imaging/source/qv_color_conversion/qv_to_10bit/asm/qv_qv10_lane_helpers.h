// Lane helpers both QV10 body headers use: a byte pattern as a 16-byte
// register and the low four bytes of one stored unaligned. In an unnamed
// namespace, as the bodies: each instruction-set unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_to_10bit/asm/qv_to_10bit_ops.h"

#include <immintrin.h>

namespace {
namespace qv_qv10_lanes {

inline __m128i pattern_bytes(const qv_to_10bit::pattern& p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.bytes));
}

inline void store4(unsigned char* d, __m128i v)
{
    const int x = _mm_cvtsi128_si32(v);
    __builtin_memcpy(d, &x, 4);
}

} // namespace qv_qv10_lanes
} // namespace
