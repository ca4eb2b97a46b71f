// The AVX-512 VBMI repacking rows' shared parts: byte-permute indices, the
// masks of a partial step and the store kind. Used only by units built for
// AVX-512 VBMI; everything sits in an unnamed namespace.
#pragma once

#include "qv_color_conversion/qv_bgr_repack/asm/qv_bgr_repack_walk.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

// A 64-byte permute index: out[j] = f(j), with bit 6 choosing the second
// source of a two-source permute.
template <class F>
__m512i index_of(F f)
{
    // A plain array: a library template used here would be instantiated
    // with this unit's instruction set and could be picked by the linker for
    // callers on any processor.
    alignas(64) uint8_t b[64] = {};
    for (size_t j = 0; j < 64; ++j)
        b[j] = f(j);
    return _mm512_load_si512(b);
}

// The low n bytes (n <= 64).
inline __mmask64 first_bytes(size_t n)
{
    return n >= 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
}

template <bool Stream>
void store64(uint8_t* d, __m512i v)
{
    if constexpr (Stream)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d), v);
    else
        _mm512_storeu_si512(d, v);
}

inline bool on64(const uint8_t* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 63) == 0;
}

} // namespace
