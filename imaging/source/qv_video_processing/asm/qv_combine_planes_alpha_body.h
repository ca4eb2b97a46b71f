// The alpha combining rows' walk, written once over the lane operations of
// each vector width: whole blocks of the vector's size widened to 16-bit
// lanes and streamed out. The head up to the destination's block boundary
// and the tail after the last whole block take the reference's arithmetic,
// so no byte is written twice and a call in place (destination = a source)
// stays correct.
//
// Everything sits in an unnamed namespace: each instruction-set unit
// compiles its own copy. The 256-bit part exists only in units built for it.
#pragma once

#include "qv_video_processing/qv_combine_planes_alpha_rows.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_combine_alpha {

struct V128 {
    using T = __m128i;
    static constexpr size_t kBlock = 16;
    static T zero() { return _mm_setzero_si128(); }
    static T set16(uint32_t v) { return _mm_set1_epi16(static_cast<short>(v & 0xFFFF)); }
    static T lo8(T a, T b) { return _mm_unpacklo_epi8(a, b); }
    static T hi8(T a, T b) { return _mm_unpackhi_epi8(a, b); }
    static T mullo16(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T addus16(T a, T b) { return _mm_adds_epu16(a, b); }
    static T srl8(T a) { return _mm_srli_epi16(a, 8); }
    static T packus16(T a, T b) { return _mm_packus_epi16(a, b); }
    static T loadu(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void stream(uint8_t* p, T v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }
    static void leave() {}
};

#ifdef __AVX2__
// Widening and narrowing both stay inside each 128-bit half, so the bytes
// leave in the order they came.
struct V256 {
    using T = __m256i;
    static constexpr size_t kBlock = 32;
    static T zero() { return _mm256_setzero_si256(); }
    static T set16(uint32_t v) { return _mm256_set1_epi16(static_cast<short>(v & 0xFFFF)); }
    static T lo8(T a, T b) { return _mm256_unpacklo_epi8(a, b); }
    static T hi8(T a, T b) { return _mm256_unpackhi_epi8(a, b); }
    static T mullo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T addus16(T a, T b) { return _mm256_adds_epu16(a, b); }
    static T srl8(T a) { return _mm256_srli_epi16(a, 8); }
    static T packus16(T a, T b) { return _mm256_packus_epi16(a, b); }
    static T loadu(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void stream(uint8_t* p, T v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v); }
    static void leave() { _mm256_zeroupper(); }
};
#endif

// The reference's arithmetic, for the bytes outside whole aligned blocks.
inline void scalar_bytes(uint8_t* d, const uint8_t* f, const uint8_t* b, size_t n, uint32_t alphaFwd)
{
    for (size_t x = 0; x < n; ++x)
        d[x] = static_cast<uint8_t>((f[x] * alphaFwd + b[x] * (256u - alphaFwd) + 128u) >> 8);
}

// For weights up to 256 the 16-bit sums never saturate, so the lanes equal
// the reference's 32-bit arithmetic.
template <class V>
typename V::T mix(typename V::T f, typename V::T b, typename V::T wf, typename V::T wb, typename V::T round)
{
    const typename V::T zero = V::zero();
    const typename V::T lo =
        V::addus16(V::addus16(V::mullo16(V::lo8(f, zero), wf), V::mullo16(V::lo8(b, zero), wb)), round);
    const typename V::T hi =
        V::addus16(V::addus16(V::mullo16(V::hi8(f, zero), wf), V::mullo16(V::hi8(b, zero), wb)), round);
    return V::packus16(V::srl8(lo), V::srl8(hi));
}

template <class V>
void combine(uint8_t* pDst, ptrdiff_t dstStride, const uint8_t* pSrcFwd, ptrdiff_t fwdStride,
             const uint8_t* pSrcBck, ptrdiff_t bckStride, size_t width, uint32_t height, uint32_t alphaFwd)
{
    constexpr size_t kBlock = V::kBlock;
    if (width < kBlock) {
        qv_combine_planes_alpha_8u_reference(pDst, dstStride, pSrcFwd, fwdStride, pSrcBck, bckStride, width, height,
                                             alphaFwd);
        return;
    }
    const typename V::T wf = V::set16(alphaFwd);
    const typename V::T wb = V::set16(256u - alphaFwd);
    const typename V::T round = V::set16(128);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* d = pDst + static_cast<ptrdiff_t>(y) * dstStride;
        const uint8_t* f = pSrcFwd + static_cast<ptrdiff_t>(y) * fwdStride;
        const uint8_t* b = pSrcBck + static_cast<ptrdiff_t>(y) * bckStride;
        const size_t misalign = reinterpret_cast<uintptr_t>(d) & (kBlock - 1);
        size_t x = misalign == 0 ? 0 : kBlock - misalign;
        scalar_bytes(d, f, b, x, alphaFwd);
        for (; x + kBlock <= width; x += kBlock) {
            _mm_prefetch(reinterpret_cast<const char*>(f + fwdStride + x), _MM_HINT_NTA);
            _mm_prefetch(reinterpret_cast<const char*>(b + bckStride + x), _MM_HINT_NTA);
            V::stream(d + x, mix<V>(V::loadu(f + x), V::loadu(b + x), wf, wb, round));
        }
        scalar_bytes(d + x, f + x, b + x, width - x, alphaFwd);
    }
    // Streaming stores are weakly ordered: another thread reads these rows next.
    _mm_sfence();
    V::leave();
}

} // namespace qv_combine_alpha
} // namespace
