// The packed 4:2:2 to NV12 SSSE3 kernel, written once: one shuffle per 16
// source bytes into luma and U V pairs. Each order's unit instantiates it
// with its own shuffle; the template sits in an unnamed namespace, so every
// unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_to_420/asm/qv_to_420_ops.h"

#include <immintrin.h>

namespace {
namespace qv_to_420_rows {

template <const qv_packed_422::pattern& Shuffle>
struct nv12_ssse3 {
    static constexpr bool kInterleaved = true;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uintptr_t kVectorBytes = 16;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using Cursor = pair_cursor<true>;

    static bool streams(const Cursor& c) { return on<16>(c.u); }
    static __m128i sort(__m128i x)
    {
        return _mm_shuffle_epi8(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(Shuffle.bytes)));
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        const __m128i r0 = sort(load128<AlignedLoads>(c.s0)), r1 = sort(load128<AlignedLoads>(c.s0 + 16));
        const __m128i q0 = sort(load128<AlignedLoads>(c.s1)), q1 = sort(load128<AlignedLoads>(c.s1 + 16));
        store128<Stream>(c.y0, _mm_unpacklo_epi64(r0, r1));
        store128<Stream>(c.y1, _mm_unpacklo_epi64(q0, q1));
        store128<Stream>(c.u, _mm_avg_epu8(_mm_unpackhi_epi64(r0, r1), _mm_unpackhi_epi64(q0, q1)));
    }

    static void step8(Cursor& c)
    {
        const __m128i r = sort(load128<false>(c.s0)), q = sort(load128<false>(c.s1));
        store64(c.y0, r);
        store64(c.y1, q);
        store64(c.u, _mm_srli_si128(_mm_avg_epu8(r, q), 8));
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace qv_to_420_rows
} // namespace
