// The row walk of the I420 to P01X chroma rows, in pairs (4 output bytes
// each): an unaligned path for a destination off 4 bytes, else single pairs
// to 16 bytes and 4-pair steps to 64, 16-pair steps with streaming stores,
// then 4-pair steps and single pairs. A unit gives its steps (Ops) and
// includes this in its own unnamed namespace.
#pragma once

#include "qv_color_conversion/qv_from_420/asm/qv_row_pairs.h"

#include <emmintrin.h>

namespace {
namespace qv_from_420_rows {

struct chroma_cursor {
    uint8_t* d;
    const uint8_t* u;
    const uint8_t* v;
};

inline void p01x_pair(chroma_cursor& c)
{
    c.d[0] = 0;
    c.d[1] = *c.u++;
    c.d[2] = 0;
    c.d[3] = *c.v++;
    c.d += 4;
}

// Four pairs: U V bytes interleaved, Widen putting each into the high byte
// of its word, 16 bytes stored.
template <bool Aligned, class Widen>
void p01x_step4(chroma_cursor& c, Widen widen)
{
    const __m128i u = _mm_cvtsi32_si128(static_cast<int>(load32(c.u)));
    const __m128i v = _mm_cvtsi32_si128(static_cast<int>(load32(c.v)));
    const __m128i out = widen(_mm_unpacklo_epi8(u, v));
    if (Aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(c.d), out);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c.d), out);
    c.d += 16;
    c.u += 4;
    c.v += 4;
}

// Ops: step16<bool Stream> and step4<bool Aligned>, each writing and
// advancing the cursor.
template <class Ops>
void walk_p01x_row(chroma_cursor c, uint32_t m)
{
    if (!on<4>(c.d)) {
        for (; m >= 16; m -= 16)
            Ops::template step16<false>(c);
        for (; m >= 4; m -= 4)
            Ops::template step4<false>(c);
        for (; m >= 1; --m)
            p01x_pair(c);
        return;
    }
    if (!on<64>(c.d) && m >= 3) {
        for (; !on<16>(c.d) && m >= 1; --m)
            p01x_pair(c);
        for (; m >= 4 && !on<64>(c.d); m -= 4)
            Ops::template step4<true>(c);
    }
    for (; m >= 16; m -= 16)
        Ops::template step16<true>(c);
    for (; m >= 4; m -= 4)
        Ops::template step4<true>(c);
    for (; m >= 1; --m)
        p01x_pair(c);
}

template <class Ops>
void convert_p01x(const IMAGE* d, const IMAGE* s)
{
    const uint32_t pairs = d->format.dimension.width / 2;
    uint32_t k = 0;
    for (uint32_t n = d->format.dimension.height; n >= 2; n -= 2, ++k)
        walk_p01x_row<Ops>({plane_row(d, 1, k), plane_row(s, 1, k), plane_row(s, 2, k)}, pairs);
}

} // namespace qv_from_420_rows
} // namespace
