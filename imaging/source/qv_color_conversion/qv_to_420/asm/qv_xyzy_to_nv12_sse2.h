// The packed 4:2:2 to NV12 SSE2 kernel, written once: luma and chroma split
// into words, packed, and the chroma of the two rows averaged. Each order's
// unit gives its own split (word shifts and masks for its byte order); the
// template sits in an unnamed namespace, so every unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_to_420/asm/qv_to_420_ops.h"

#include <immintrin.h>

namespace {
namespace qv_to_420_rows {

// Split: static void split(__m128i x, __m128i& luma, __m128i& chroma), luma
// and U V in the low byte of each word, U first.
template <class Split>
struct nv12_sse2 {
    static constexpr bool kInterleaved = true;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uintptr_t kVectorBytes = 16;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using Cursor = pair_cursor<true>;

    static bool streams(const Cursor& c) { return on<16>(c.u); }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        __m128i la0, ca0, la1, ca1, lb0, cb0, lb1, cb1;
        Split::split(load128<AlignedLoads>(c.s0), la0, ca0);
        Split::split(load128<AlignedLoads>(c.s0 + 16), la1, ca1);
        Split::split(load128<AlignedLoads>(c.s1), lb0, cb0);
        Split::split(load128<AlignedLoads>(c.s1 + 16), lb1, cb1);
        store128<Stream>(c.y0, _mm_packus_epi16(la0, la1));
        store128<Stream>(c.y1, _mm_packus_epi16(lb0, lb1));
        store128<Stream>(c.u, _mm_avg_epu8(_mm_packus_epi16(ca0, ca1), _mm_packus_epi16(cb0, cb1)));
    }

    static void step8(Cursor& c)
    {
        __m128i la, ca, lb, cb;
        Split::split(load128<false>(c.s0), la, ca);
        Split::split(load128<false>(c.s1), lb, cb);
        store64(c.y0, _mm_packus_epi16(la, la));
        store64(c.y1, _mm_packus_epi16(lb, lb));
        store64(c.u, _mm_avg_epu8(_mm_packus_epi16(ca, ca), _mm_packus_epi16(cb, cb)));
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

} // namespace qv_to_420_rows
} // namespace
