// The averaging and weighting rows over an instruction set (qv_h264_inter_ops.h). Every row
// takes its height from the record, so the families that also serve a taller block (16x8 for
// 16x16, 8x8 for 8x16) need nothing more. Each group is loaded from every block before it is
// stored, so pDst may be pFrw.
//
// Two-list weighting sums f w0 + b w1 in 32 bits, which holds every weight pair, so an 8-bit
// pair whose sum leaves -128..128 gives the reference's samples too. One-list weighting of
// bytes stays in 16 bits: x w + round fits for weights -128..128.
#pragma once

#include "qv_h264_functions/asm/qv_h264_inter_ops.h"
#include "qv_h264_functions/qv_h264_inter_prediction_rows.h"

namespace {
namespace qv_h264_inter_weight {

using namespace qv_h264_inter_ops;

template <class I, int W, class data_t>
void average(const QV_WEIGHT_BIDIR_PREDICTION_H264<data_t>* p)
{
    constexpr int kRowBytes = W * int(sizeof(data_t));
    constexpr int P = kRowBytes < I::kBytes ? kRowBytes : I::kBytes, R = I::kBytes / P, C = kRowBytes / P;
    const uint8_t* f = reinterpret_cast<const uint8_t*>(p->pFrw);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(p->pBck);
    uint8_t* d = reinterpret_cast<uint8_t*>(p->pDst);
    const ptrdiff_t fs = ptrdiff_t(p->frwStride) * ptrdiff_t(sizeof(data_t));
    const ptrdiff_t bs = ptrdiff_t(p->bckStride) * ptrdiff_t(sizeof(data_t));
    const ptrdiff_t dstS = ptrdiff_t(p->dstStride) * ptrdiff_t(sizeof(data_t));
    const int h = 1 << p->log2BlockSize.height;
    // A block of two or four narrow rows on its own path: the loop's set-up for a group of
    // eight rows cost a 2x2 block more than the reference's whole work.
    const auto one_group = [&](auto rows) {
        constexpr int kRows = decltype(rows)::value;
        const auto u = I::template gather<P>(f, fs, kRows);
        const auto v = I::template gather<P>(b, bs, kRows);
        I::template scatter<P>(d, dstS, sizeof(data_t) == 1 ? I::avg8(u, v) : I::avg16(u, v), kRows);
    };
    if constexpr (R > 2 && C == 1) {
        if (h == 2)
            return one_group(std::integral_constant<int, 2>{});
        if (R > 4 && h == 4)
            return one_group(std::integral_constant<int, 4>{});
    }
    for (int y = 0; y < h; y += R, f += R * fs, b += R * bs, d += R * dstS) {
        const int valid = h - y < R ? h - y : R;
        for (int c = 0; c < C; ++c) {
            const auto u = I::template gather<P>(f + c * P, fs, valid);
            const auto v = I::template gather<P>(b + c * P, bs, valid);
            I::template scatter<P>(d + c * P, dstS, sizeof(data_t) == 1 ? I::avg8(u, v) : I::avg16(u, v), valid);
        }
    }
}

// Walks a block in groups of eight samples (8 bytes of 8-bit samples, 16 of 16-bit ones).
// Always inlined: as a call, the body's constants went through memory, which cost a 2x2
// block more than the reference's whole work.
template <int W, class data_t, class F>
[[gnu::always_inline]] inline void walk8(int h, F&& f)
{
    constexpr int kRowBytes = W * int(sizeof(data_t));
    constexpr int G = 8 * int(sizeof(data_t));
    constexpr int P = kRowBytes < G ? kRowBytes : G, R = G / P, C = kRowBytes / P;
    for (int y = 0; y < h; y += R) {
        const int valid = h - y < R ? h - y : R;
        for (int c = 0; c < C; ++c)
            f(y, c * P, valid, std::integral_constant<int, P>{}, std::integral_constant<int, G>{});
    }
}

// One-list weighting, 16-bit lanes for bytes; with ByteMadd (SSSE3) the pair (x, 1 << d) times
// (w, o) and the rounded high multiply by 1 << (15 - d), where the weight fits a signed byte and
// d >= 1, else the 16-bit form.
template <int W, bool ByteMadd>
void unidir8(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* p)
{
    uint8_t* base = p->pData;
    const ptrdiff_t s = ptrdiff_t(p->dataStride);
    const int d = int(p->weightDenom);
    const __m128i z = _mm_setzero_si128();
    const __m128i shift = _mm_cvtsi32_si128(d);
    const __m128i w = _mm_set1_epi16(short(p->weight));
    const __m128i round = _mm_set1_epi16(short(d >= 1 ? 1 << (d - 1) : 0));
    const __m128i o = _mm_set1_epi16(short(p->offset));
    bool bytes = false;
    __m128i wo = z, m = z;
#if defined(__SSSE3__)
    if constexpr (ByteMadd) {
        bytes = d >= 1 && p->weight <= 127;
        wo = _mm_set1_epi16(short(uint16_t(uint8_t(p->weight)) | uint16_t(uint8_t(p->offset)) << 8));
        m = _mm_set1_epi16(short(1 << (15 - (d >= 1 ? d : 1))));
    }
#endif
    const __m128i unit = _mm_set1_epi8(char(d >= 1 && d <= 7 ? 1 << d : 0));
    walk8<W, uint8_t>(1 << p->log2BlockSize.height, [&](int y, int x, int valid, auto P, auto G) {
        uint8_t* q = base + ptrdiff_t(y) * s + x;
        const __m128i v = gather<decltype(P)::value, decltype(G)::value>(q, s, valid);
        __m128i t;
        if (bytes) {
#if defined(__SSSE3__)
            t = _mm_mulhrs_epi16(_mm_maddubs_epi16(_mm_unpacklo_epi8(v, unit), wo), m);
#endif
        } else {
            t = _mm_adds_epi16(_mm_sra_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, z), w), round), shift), o);
        }
        scatter<decltype(P)::value, decltype(G)::value>(q, s, _mm_packus_epi16(t, t), valid);
    });
    (void)wo;
    (void)m;
    (void)unit;
}

template <int W>
void unidir16(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* p)
{
    uint8_t* base = reinterpret_cast<uint8_t*>(p->pData);
    const ptrdiff_t s = ptrdiff_t(p->dataStride) * 2;
    const int d = int(p->weightDenom);
    const __m128i shift = _mm_cvtsi32_si128(d);
    const __m128i round = _mm_set1_epi16(short(d >= 1 ? 1 << (d - 1) : 0));
    const __m128i w1 = _mm_set1_epi32(int32_t(uint32_t(uint16_t(p->weight)) | 1u << 16));
    const __m128i o = _mm_set1_epi16(short(p->offset));
    const __m128i maxValue = _mm_set1_epi16(short((1 << p->bitDepth) - 1));
    walk8<W, uint16_t>(1 << p->log2BlockSize.height, [&](int y, int x, int valid, auto P, auto G) {
        uint8_t* q = base + ptrdiff_t(y) * s + x;
        const __m128i v = gather<decltype(P)::value, decltype(G)::value>(q, s, valid);
        const __m128i lo = _mm_sra_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v, round), w1), shift);
        const __m128i hi = _mm_sra_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(v, round), w1), shift);
        // Saturation to 16 bits only touches values the clip takes to the bounds anyway.
        const __m128i t = _mm_adds_epi16(_mm_packs_epi32(lo, hi), o);
        scatter<decltype(P)::value, decltype(G)::value>(
            q, s, _mm_min_epi16(_mm_max_epi16(t, _mm_setzero_si128()), maxValue), valid);
    });
}

// Two-list weighting in 32 bits; with ByteMadd (SSSE3) the byte pairs (f, b) times (w0, w1) and
// the rounded high multiply by 1 << (14 - d), where both weights fit a signed byte and their sum
// keeps the 16-bit sums inside their range.
template <int W, class data_t, bool ByteMadd>
void bidir(const QV_WEIGHT_BIDIR_PREDICTION_H264<data_t>* p)
{
    constexpr int kSample = int(sizeof(data_t));
    const uint8_t* f = reinterpret_cast<const uint8_t*>(p->pFrw);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(p->pBck);
    uint8_t* dst = reinterpret_cast<uint8_t*>(p->pDst);
    const ptrdiff_t fs = ptrdiff_t(p->frwStride) * kSample, bs = ptrdiff_t(p->bckStride) * kSample,
                    dstS = ptrdiff_t(p->dstStride) * kSample;
    const int d = int(p->weightDenom);
    const int32_t offset = (p->frwOffset + p->bckOffset + 1) >> 1;
    const __m128i z = _mm_setzero_si128();
    const __m128i w01 = _mm_set1_epi32(int32_t(uint32_t(uint16_t(p->frwWeight)) | uint32_t(uint16_t(p->bckWeight)) << 16));
    const __m128i round = _mm_set1_epi32(1 << d);
    const __m128i shift = _mm_cvtsi32_si128(d + 1);
    const __m128i o32 = _mm_set1_epi32(offset);
    const __m128i maxValue = _mm_set1_epi16(short(kSample == 1 ? 255 : (1 << p->bitDepth) - 1));
    bool bytes = false;
    __m128i wb = z, m = z, o16 = z;
#if defined(__SSSE3__)
    if constexpr (ByteMadd && kSample == 1) {
        const int32_t w0 = p->frwWeight, w1 = p->bckWeight;
        bytes = w0 <= 127 && w1 <= 127 && w0 >= -128 && w1 >= -128 && w0 + w1 >= -128 && w0 + w1 <= 128;
        wb = _mm_set1_epi16(short(uint16_t(uint8_t(w0)) | uint16_t(uint8_t(w1)) << 8));
        m = _mm_set1_epi16(short(1 << (14 - d)));
        o16 = _mm_set1_epi16(short(offset));
    }
#endif
    walk8<W, data_t>(1 << p->log2BlockSize.height, [&](int y, int x, int valid, auto P, auto G) {
        constexpr int kP = decltype(P)::value, kG = decltype(G)::value;
        __m128i u = gather<kP, kG>(f + ptrdiff_t(y) * fs + x, fs, valid);
        __m128i v = gather<kP, kG>(b + ptrdiff_t(y) * bs + x, bs, valid);
        __m128i t;
        if (bytes) {
#if defined(__SSSE3__)
            t = _mm_adds_epi16(_mm_mulhrs_epi16(_mm_maddubs_epi16(_mm_unpacklo_epi8(u, v), wb), m), o16);
#endif
        } else {
            if constexpr (kSample == 1) {
                u = _mm_unpacklo_epi8(u, z);
                v = _mm_unpacklo_epi8(v, z);
            }
            auto sum = [&](__m128i pairs) {
                return _mm_add_epi32(_mm_sra_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, w01), round), shift), o32);
            };
            t = _mm_packs_epi32(sum(_mm_unpacklo_epi16(u, v)), sum(_mm_unpackhi_epi16(u, v)));
        }
        __m128i out;
        if constexpr (kSample == 1)
            out = _mm_packus_epi16(t, t);
        else
            out = _mm_min_epi16(_mm_max_epi16(t, z), maxValue);
        scatter<kP, kG>(dst + ptrdiff_t(y) * dstS + x, dstS, out, valid);
    });
    (void)wb;
    (void)m;
    (void)o16;
}

} // namespace qv_h264_inter_weight
} // namespace

#define QV_AVERAGE_ASM(w, h, isa, Isa)                                                                                 \
    void qv_average_prediction_##w##x##h##_h264_8u_##isa##_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* p)           \
    {                                                                                                                  \
        qv_h264_inter_weight::average<qv_h264_inter_ops::Isa, w>(p);                                                   \
    }
#define QV_AVERAGE16_ASM(w, h, isa, Isa)                                                                               \
    void qv_average_prediction_##w##x##h##_h264_16u_##isa##_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* p)         \
    {                                                                                                                  \
        qv_h264_inter_weight::average<qv_h264_inter_ops::Isa, w>(p);                                                   \
    }
#define QV_UNIDIR_ASM(w, h, isa, bytes)                                                                                \
    void qv_weight_unidir_prediction_##w##x##h##_h264_8u_##isa##_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* p)    \
    {                                                                                                                  \
        qv_h264_inter_weight::unidir8<w, bytes>(p);                                                                    \
    }
#define QV_UNIDIR16_ASM(w, h, isa)                                                                                     \
    void qv_weight_unidir_prediction_##w##x##h##_h264_16u_##isa##_asm(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* p)  \
    {                                                                                                                  \
        qv_h264_inter_weight::unidir16<w>(p);                                                                          \
    }
#define QV_BIDIR_ASM(w, h, isa, bytes)                                                                                 \
    void qv_weight_bidir_prediction_##w##x##h##_h264_8u_##isa##_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* p)      \
    {                                                                                                                  \
        qv_h264_inter_weight::bidir<w, uint8_t, bytes>(p);                                                             \
    }
#define QV_BIDIR16_ASM(w, h, isa)                                                                                      \
    void qv_weight_bidir_prediction_##w##x##h##_h264_16u_##isa##_asm(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* p)    \
    {                                                                                                                  \
        qv_h264_inter_weight::bidir<w, uint16_t, false>(p);                                                            \
    }
