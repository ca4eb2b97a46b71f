// The chroma rows over an instruction set (qv_h264_inter_ops.h): copy, and the bilinear
// eighth-sample filter with the weights (8 - xf)(8 - yf), xf(8 - yf), (8 - xf)yf and xf yf of
// A, B, C and D. horz reads only A and B, vert only A and C, each row of the block and, for
// vert and frac, one row more. 8-bit samples sum in 16-bit lanes (at most 64 x 255 + 32);
// 16-bit samples multiply and add pairs into 32 bits.
#pragma once

#include "qv_h264_functions/asm/qv_h264_inter_ops.h"
#include "qv_h264_functions/qv_h264_inter_prediction_rows.h"

namespace {
namespace qv_h264_inter_chroma {

using namespace qv_h264_inter_ops;

enum Kind { kCopy = 0, kHorz = 1, kVert = 2, kFrac = 3 };

// The four weights of a record, as the kind reads them.
template <int K>
void weights(const qvMotionVector& mv, int& wa, int& wb, int& wc, int& wd)
{
    const int xf = (K & kHorz) ? (mv.vector.x & 7) : 0;
    const int yf = (K & kVert) ? (mv.vector.y & 7) : 0;
    wa = (8 - xf) * (8 - yf);
    wb = xf * (8 - yf);
    wc = (8 - xf) * yf;
    wd = xf * yf;
}

// 8-bit samples, groups of 8 (G = 8 bytes) in 16-bit lanes; Ssse3 multiplies byte pairs.
template <int W, int K, bool ByteMadd>
void chroma8(const QV_PREDICT_INTER_8U* p)
{
    constexpr int P = W, R = 8 / W;
    const uint8_t* src = p->pSource;
    const ptrdiff_t ss = ptrdiff_t(p->srcStride);
    uint8_t* dst = p->pDestination;
    const ptrdiff_t ds = ptrdiff_t(p->dstStride);
    const int h = 1 << p->log2BlockSize.height;
    int wa, wb, wc, wd;
    weights<K>(p->mv, wa, wb, wc, wd);
    const __m128i z = _mm_setzero_si128();
    for (int y = 0; y < h; y += R, src += R * ss, dst += R * ds) {
        const int valid = h - y < R ? h - y : R;
        auto load = [&](const uint8_t* q) { return gather<P, 8>(q, ss, valid); };
        __m128i out;
        if constexpr (K == kCopy)
            out = load(src);
        else {
            const __m128i a = load(src);
            const __m128i b = (K & kHorz) ? load(src + 1) : z;
            const __m128i c = (K & kVert) ? load(src + ss) : z;
            const __m128i d = (K == kFrac) ? load(src + ss + 1) : z;
            __m128i v;
            if constexpr (ByteMadd) {
#if defined(__SSSE3__)
                v = _mm_maddubs_epi16(_mm_unpacklo_epi8(a, b), _mm_set1_epi16(short(wa | wb << 8)));
                if constexpr ((K & kVert) != 0)
                    v = _mm_add_epi16(v, _mm_maddubs_epi16(_mm_unpacklo_epi8(c, d), _mm_set1_epi16(short(wc | wd << 8))));
                v = _mm_mulhrs_epi16(v, _mm_set1_epi16(512));
#endif
            } else {
                v = _mm_mullo_epi16(_mm_unpacklo_epi8(a, z), _mm_set1_epi16(short(wa)));
                if constexpr ((K & kHorz) != 0)
                    v = _mm_add_epi16(v, _mm_mullo_epi16(_mm_unpacklo_epi8(b, z), _mm_set1_epi16(short(wb))));
                if constexpr ((K & kVert) != 0)
                    v = _mm_add_epi16(v, _mm_mullo_epi16(_mm_unpacklo_epi8(c, z), _mm_set1_epi16(short(wc))));
                if constexpr (K == kFrac)
                    v = _mm_add_epi16(v, _mm_mullo_epi16(_mm_unpacklo_epi8(d, z), _mm_set1_epi16(short(wd))));
                v = _mm_srli_epi16(_mm_add_epi16(v, _mm_set1_epi16(32)), 6);
            }
            out = _mm_packus_epi16(v, v);
        }
        scatter<P, 8>(dst, ds, out, valid);
    }
}

// 16-bit samples: (A, B) and (C, D) pairs times their weights into 32 bits.
inline __m128i filter16_128(__m128i a, __m128i b, __m128i c, __m128i d, int K, int wa, int wb, int wc, int wd)
{
    const __m128i wab = _mm_set1_epi32(int32_t(uint32_t(uint16_t(wa)) | uint32_t(wb) << 16));
    const __m128i wcd = _mm_set1_epi32(int32_t(uint32_t(uint16_t(wc)) | uint32_t(wd) << 16));
    const __m128i r = _mm_set1_epi32(32);
    __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(a, b), wab);
    __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(a, b), wab);
    if (K & kVert) {
        lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(c, d), wcd));
        hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(c, d), wcd));
    }
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(lo, r), 6), _mm_srai_epi32(_mm_add_epi32(hi, r), 6));
}

#if defined(__AVX2__)
inline __m256i filter16_256(__m256i a, __m256i b, __m256i c, __m256i d, int K, int wa, int wb, int wc, int wd)
{
    const __m256i wab = _mm256_set1_epi32(int32_t(uint32_t(uint16_t(wa)) | uint32_t(wb) << 16));
    const __m256i wcd = _mm256_set1_epi32(int32_t(uint32_t(uint16_t(wc)) | uint32_t(wd) << 16));
    const __m256i r = _mm256_set1_epi32(32);
    __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), wab);
    __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), wab);
    if (K & kVert) {
        lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(c, d), wcd));
        hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(c, d), wcd));
    }
    return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(lo, r), 6), _mm256_srai_epi32(_mm256_add_epi32(hi, r), 6));
}
#endif

template <class I, int W, int K>
void chroma16(const QV_PREDICT_INTER_16U* p)
{
    constexpr int P = 2 * W < I::kBytes ? 2 * W : I::kBytes, R = I::kBytes / P;
    const uint8_t* src = reinterpret_cast<const uint8_t*>(p->pSource);
    const ptrdiff_t ss = ptrdiff_t(p->srcStride) * 2;
    uint8_t* dst = reinterpret_cast<uint8_t*>(p->pDestination);
    const ptrdiff_t ds = ptrdiff_t(p->dstStride) * 2;
    const int h = 1 << p->log2BlockSize.height;
    int wa, wb, wc, wd;
    weights<K>(p->mv, wa, wb, wc, wd);
    using V = typename I::V;
    for (int y = 0; y < h; y += R, src += R * ss, dst += R * ds) {
        const int valid = h - y < R ? h - y : R;
        auto load = [&](const uint8_t* q) { return I::template gather<P>(q, ss, valid); };
        V out;
        if constexpr (K == kCopy)
            out = load(src);
        else {
            const V z = I::zero();
            const V a = load(src);
            const V b = (K & kHorz) ? load(src + 2) : z;
            const V c = (K & kVert) ? load(src + ss) : z;
            const V d = (K == kFrac) ? load(src + ss + 2) : z;
            // vert reads C into the second place of the first pair.
            if constexpr (I::kBytes == 16) {
                if constexpr (K == kVert)
                    out = filter16_128(a, c, z, z, kHorz, wa, wc, 0, 0);
                else
                    out = filter16_128(a, b, c, d, K, wa, wb, wc, wd);
            } else {
#if defined(__AVX2__)
                out = filter16_256(a, b, c, d, K, wa, wb, wc, wd);
#endif
            }
        }
        I::template scatter<P>(dst, ds, out, valid);
    }
}

} // namespace qv_h264_inter_chroma
} // namespace
