// The packed 4:2:2 to NV12 AVX2 kernel, written once: the SSSE3 shuffle in
// both lanes, then the 64-bit quarters and lanes put back in pixel order.
// Each order's unit instantiates it with its own shuffle; the template sits
// in an unnamed namespace, so every unit compiles its own copy.
#pragma once

#include "qv_color_conversion/qv_to_420/asm/qv_to_420_ops.h"

#include <immintrin.h>

namespace {
namespace qv_to_420_rows {

template <const qv_packed_422::pattern& Shuffle>
struct nv12_avx2 {
    static constexpr bool kInterleaved = true;
    static constexpr bool kLumaFirst = true;
    static constexpr uint32_t kMainPixels = 32;
    static constexpr uintptr_t kVectorBytes = 32;
    using prologue = stages<stage<2, 8>, stage<8, 64>>;
    using Cursor = pair_cursor<true>;

    static bool streams(const Cursor& c) { return on<32>(c.u); }
    static __m128i table() { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Shuffle.bytes)); }

    template <bool Aligned>
    static __m256i load(const unsigned char* p)
    {
        return Aligned ? _mm256_load_si256(reinterpret_cast<const __m256i*>(p))
                       : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    template <bool Stream>
    static void store(unsigned char* p, __m256i v)
    {
        if constexpr (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    // 32 pixels of one row: luma in order, and U V pairs in order.
    template <bool Aligned>
    static void row(const unsigned char* s, __m256i& luma, __m256i& chroma)
    {
        const __m256i t = _mm256_broadcastsi128_si256(table());
        const __m256i x0 = _mm256_shuffle_epi8(load<Aligned>(s), t);
        const __m256i x1 = _mm256_shuffle_epi8(load<Aligned>(s + 32), t);
        luma = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(x0, x1), _MM_SHUFFLE(3, 1, 2, 0));
        chroma = _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(x0, x1), _MM_SHUFFLE(3, 1, 2, 0));
    }

    // The first row's luma, ahead of the main steps.
    template <bool AlignedLoads, bool Stream>
    static void luma(const unsigned char* s, unsigned char* y)
    {
        __m256i l, c;
        row<AlignedLoads>(s, l, c);
        store<Stream>(y, l);
    }

    // The second row's luma and the pair's chroma; the first row is read
    // again for its chroma.
    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        __m256i la, ca, lb, cb;
        row<AlignedLoads>(c.s0, la, ca);
        row<AlignedLoads>(c.s1, lb, cb);
        store<Stream>(c.y1, lb);
        store<Stream>(c.u, _mm256_avg_epu8(ca, cb));
    }

    static void step8(Cursor& c)
    {
        const __m128i r = _mm_shuffle_epi8(load128<false>(c.s0), table());
        const __m128i q = _mm_shuffle_epi8(load128<false>(c.s1), table());
        store64(c.y0, r);
        store64(c.y1, q);
        store64(c.u, _mm_srli_si128(_mm_avg_epu8(r, q), 8));
    }

    static void finish()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};

} // namespace qv_to_420_rows
} // namespace
