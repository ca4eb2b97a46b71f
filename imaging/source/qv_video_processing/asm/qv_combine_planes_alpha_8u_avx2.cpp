// Alpha combining, AVX2 row: 32-byte blocks widened to 16-bit lanes.
// The head up to the destination's 32-byte boundary and the tail after the
// last whole block take the reference's arithmetic, so no byte is written
// twice and a call in place (destination = a source) stays correct.
#include "qv_video_processing/qv_combine_planes_alpha_rows.h"

#include <immintrin.h>

namespace {

constexpr size_t kBlock = 32;

// The reference's arithmetic, for the bytes outside whole aligned blocks.
void scalar_bytes(uint8_t* d, const uint8_t* f, const uint8_t* b, size_t n, uint32_t alphaFwd)
{
    for (size_t x = 0; x < n; ++x)
        d[x] = static_cast<uint8_t>((f[x] * alphaFwd + b[x] * (256u - alphaFwd) + 128u) >> 8);
}

// For weights up to 256 the 16-bit sums never saturate, so the lanes equal
// the reference's 32-bit arithmetic. Widening and narrowing both stay inside
// each 128-bit half, so the bytes leave in the order they came.
inline __m256i mix(__m256i f, __m256i b, __m256i wf, __m256i wb, __m256i round)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_adds_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(f, zero), wf),
                                                           _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wb)),
                                         round);
    const __m256i hi = _mm256_adds_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(f, zero), wf),
                                                           _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wb)),
                                         round);
    return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
}

} // namespace

QV_COMBINE_ROW(qv_combine_planes_alpha_8u_avx2_asm)
{
    if (width < kBlock) {
        qv_combine_planes_alpha_8u_reference(pDst, dstStride, pSrcFwd, fwdStride, pSrcBck, bckStride, width, height,
                                             alphaFwd);
        return;
    }
    const __m256i wf = _mm256_set1_epi16(static_cast<short>(alphaFwd & 0xFFFF));
    const __m256i wb = _mm256_set1_epi16(static_cast<short>((256u - alphaFwd) & 0xFFFF));
    const __m256i round = _mm256_set1_epi16(128);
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
            const __m256i vf = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f + x));
            const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
            _mm256_stream_si256(reinterpret_cast<__m256i*>(d + x), mix(vf, vb, wf, wb, round));
        }
        scalar_bytes(d + x, f + x, b + x, width - x, alphaFwd);
    }
    // Streaming stores are weakly ordered: another thread reads these rows next.
    _mm_sfence();
    _mm256_zeroupper();
}
