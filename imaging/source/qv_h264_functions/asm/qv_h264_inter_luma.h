// The luma rows over an instruction set's vector (qv_h264_inter_ops.h), one template per
// sample type. Positions: xf and yf as in the slot, the quarter positions averaging their two
// clipped half or full samples. The six taps of a group are loaded as six shifted groups, so
// a horizontal row reads columns -2..w+2 of its rows and a vertical one rows -2..h+2 of its
// columns, nothing more.
//
// 8-bit centre samples (j, f, q): the unrounded horizontal sums of rows -2..h+2 go to a stack
// buffer of 16-bit words, row after row without gaps, so that the R rows of a group are one
// run of words at every row offset; the vertical pass reduces six of them in saturating
// 16-bit steps, ((((A - B) >> 2) - B + C) >> 2) + C, which equals j1 >> 4 unless a step
// saturates, and then the clipped result is the same.
//
// 16-bit half samples: (((((S1 - S2) >> 2) - S2 + S3) >> 2) + S3 + 1) >> 1 in 16-bit lanes up
// to depth 13; depth 14 overflows that, so it sums in 32 bits.
#pragma once

#include "qv_h264_functions/asm/qv_h264_inter_ops.h"
#include "qv_h264_functions/qv_h264_inter_prediction_rows.h"

namespace {
namespace qv_h264_inter_luma {

template <class I, int W, int sampleBytes>
struct Geometry {
    static constexpr int kRowBytes = W * sampleBytes;
    static constexpr int P = kRowBytes < I::kBytes ? kRowBytes : I::kBytes; // bytes of one row in a group
    static constexpr int R = I::kBytes / P;                                   // rows of a group
    static constexpr int C = kRowBytes / P;                                   // groups across a row
};

// The sample of a position that needs at most one six-tap direction, or a diagonal one, for
// the group at q: half_h and half_v give b and h of a group, avg the rounded average, and one
// sample is `sample` bytes, one row `ss` bytes on.
template <int XF, int YF, class Load, class HalfH, class HalfV, class Avg>
auto position_value(const uint8_t* q, ptrdiff_t ss, int sample, Load load, HalfH half_h, HalfV half_v, Avg avg)
{
    if constexpr (XF == 0 && YF == 0)
        return load(q);
    else if constexpr (YF == 0) {
        const auto b = half_h(q);
        if constexpr (XF == 1)
            return avg(b, load(q));
        else if constexpr (XF == 3)
            return avg(b, load(q + sample));
        else
            return b;
    } else if constexpr (XF == 0) {
        const auto v = half_v(q);
        if constexpr (YF == 1)
            return avg(v, load(q));
        else if constexpr (YF == 3)
            return avg(v, load(q + ss));
        else
            return v;
    } else {
        static_assert((XF & 1) && (YF & 1));
        // e, g, p, r: b of row y or y + 1 with h of column x or x + 1.
        return avg(half_h(q + (YF == 3 ? ss : 0)), half_v(q + (XF == 3 ? sample : 0)));
    }
}

template <class I, int W, int XF, int YF>
void luma8(const QV_PREDICT_INTER_8U* p)
{
    using G = Geometry<I, W, 1>;
    using V = typename I::V;
    constexpr int R = G::R;
    static_assert(G::C == 1);
    const uint8_t* const src = p->pSource;
    const ptrdiff_t ss = ptrdiff_t(p->srcStride);
    uint8_t* const dst = p->pDestination;
    const ptrdiff_t ds = ptrdiff_t(p->dstStride);
    const int h = 1 << p->log2BlockSize.height;

    auto load_rows = [&](const uint8_t* q, int valid) { return I::template gather<G::P>(q, ss, valid); };
    auto load = [&](const uint8_t* q) { return I::template gather<G::P>(q, ss, R); };
    // b of the group whose first row starts at q; h of the same.
    auto half_h = [&](const uint8_t* q) {
        return I::round5(I::taps(load(q - 2), load(q - 1), load(q), load(q + 1), load(q + 2), load(q + 3)));
    };
    auto half_v = [&](const uint8_t* q) {
        return I::round5(I::taps(load(q - 2 * ss), load(q - ss), load(q), load(q + ss), load(q + 2 * ss),
                                 load(q + 3 * ss)));
    };

    if constexpr (XF == 2 && YF >= 1) {
        // j, f (yf 1), q (yf 3): the horizontal sums of rows -2..h+2, then the vertical pass.
        alignas(32) int16_t t[(16 + 5 + R) * W];
        constexpr int kLanes = I::kBytes / 2;
        for (int r = 0; r < h + 5; r += R) {
            const uint8_t* q = src + ptrdiff_t(r - 2) * ss;
            const int valid = h + 5 - r < R ? h + 5 - r : R;
            const auto s = I::taps(load_rows(q - 2, valid), load_rows(q - 1, valid), load_rows(q, valid),
                                   load_rows(q + 1, valid), load_rows(q + 2, valid), load_rows(q + 3, valid));
            I::store_words(t + r * W, s.lo);
            I::store_words(t + r * W + kLanes, s.hi);
        }
        auto words = [&](int r) { return typename I::Pair{I::load_words(t + r * W), I::load_words(t + r * W + kLanes)}; };
        for (int y = 0; y < h; y += R) {
            const auto t0 = words(y), t1 = words(y + 1), t2 = words(y + 2), t3 = words(y + 3), t4 = words(y + 4),
                       t5 = words(y + 5);
            auto stage = [](V a0, V a1, V a2, V a3, V a4, V a5) {
                const V a = I::adds16(a0, a5), b = I::adds16(a1, a4), c = I::adds16(a2, a3);
                const V u = I::adds16(I::subs16(I::template sra16<2>(I::subs16(a, b)), b), c);
                return I::adds16(I::template sra16<2>(u), c);
            };
            V out = I::round6({stage(t0.lo, t1.lo, t2.lo, t3.lo, t4.lo, t5.lo), stage(t0.hi, t1.hi, t2.hi, t3.hi, t4.hi, t5.hi)});
            if constexpr (YF == 1)
                out = I::avg8(out, I::round5(t2));
            else if constexpr (YF == 3)
                out = I::avg8(out, I::round5(t3));
            I::template scatter<G::P>(dst + ptrdiff_t(y) * ds, ds, out, R);
        }
    } else {
        for (int y = 0; y < h; y += R) {
            const V out = position_value<XF, YF>(src + ptrdiff_t(y) * ss, ss, 1, load, half_h, half_v,
                                                 [](V a, V b) { return I::avg8(a, b); });
            I::template scatter<G::P>(dst + ptrdiff_t(y) * ds, ds, out, R);
        }
    }
}

// A 16-bit half sample from its six tap vectors, clipped to 0..maxValue.
template <class I, bool Wide>
typename I::V half16(typename I::V t0, typename I::V t1, typename I::V t2, typename I::V t3, typename I::V t4,
                     typename I::V t5, typename I::V maxValue)
{
    using V = typename I::V;
    V v;
    if constexpr (!Wide) {
        const V s1 = I::add16(t0, t5), s2 = I::add16(t1, t4), s3 = I::add16(t2, t3);
        const V u1 = I::template sra16<2>(I::sub16(s1, s2));
        const V u2 = I::add16(I::sub16(u1, s2), s3);
        const V u3 = I::add16(I::template sra16<2>(u2), s3);
        v = I::template sra16<1>(I::add16(u3, I::set16(1)));
    } else {
        auto sum = [](V a0, V a1, V a2, V a3, V a4, V a5) {
            const V s1 = I::add32(a0, a5), s2 = I::add32(a1, a4), s3 = I::add32(a2, a3);
            const V s = I::sub32(I::add32(s1, I::add32(I::template sll32<4>(s3), I::template sll32<2>(s3))),
                                 I::add32(I::template sll32<2>(s2), s2));
            return I::template sra32<5>(I::add32(s, I::set32(16)));
        };
        // Saturation to 16 bits only touches values the clip takes to the bounds anyway.
        v = I::packs32(sum(I::lo32(t0), I::lo32(t1), I::lo32(t2), I::lo32(t3), I::lo32(t4), I::lo32(t5)),
                       sum(I::hi32(t0), I::hi32(t1), I::hi32(t2), I::hi32(t3), I::hi32(t4), I::hi32(t5)));
    }
    return I::min16(I::max16(v, I::zero()), maxValue);
}

template <class I, int W, int XF, int YF, bool Wide>
void luma16_depth(const QV_PREDICT_INTER_16U* p)
{
    using G = Geometry<I, W, 2>;
    using V = typename I::V;
    constexpr int R = G::R;
    const uint8_t* const src = reinterpret_cast<const uint8_t*>(p->pSource);
    const ptrdiff_t ss = ptrdiff_t(p->srcStride) * 2;
    uint8_t* const dst = reinterpret_cast<uint8_t*>(p->pDestination);
    const ptrdiff_t ds = ptrdiff_t(p->dstStride) * 2;
    const int h = 1 << p->log2BlockSize.height;
    const V maxValue = I::set16((1 << p->bitDepth) - 1);

    auto load = [&](const uint8_t* q) { return I::template gather<G::P>(q, ss, R); };
    auto half_h = [&](const uint8_t* q) {
        return half16<I, Wide>(load(q - 4), load(q - 2), load(q), load(q + 2), load(q + 4), load(q + 6), maxValue);
    };
    auto half_v = [&](const uint8_t* q) {
        return half16<I, Wide>(load(q - 2 * ss), load(q - ss), load(q), load(q + ss), load(q + 2 * ss), load(q + 3 * ss),
                               maxValue);
    };
    for (int y = 0; y < h; y += R)
        for (int c = 0; c < G::C; ++c) {
            const V out = position_value<XF, YF>(src + ptrdiff_t(y) * ss + c * G::P, ss, 2, load, half_h, half_v,
                                                 [](V a, V b) { return I::avg16(a, b); });
            I::template scatter<G::P>(dst + ptrdiff_t(y) * ds + c * G::P, ds, out, R);
        }
}

template <class I, int W, int XF, int YF>
void luma16(const QV_PREDICT_INTER_16U* p)
{
    if constexpr (XF == 0 && YF == 0)
        luma16_depth<I, W, 0, 0, false>(p);
    else if (p->bitDepth < 14)
        luma16_depth<I, W, XF, YF, false>(p);
    else
        luma16_depth<I, W, XF, YF, true>(p);
}

} // namespace qv_h264_inter_luma
} // namespace

// Rows of one position: QV_LUMA_ASM_8U(b, 2, 0, 16, sse2, Sse2) defines
// qv_predict_inter_luma_type_b_w16_h264_8u_sse2_asm.
#define QV_LUMA_ASM_8U(letter, xf, yf, width, isa, Isa)                                                               \
    void qv_predict_inter_luma_type_##letter##_w##width##_h264_8u_##isa##_asm(const QV_PREDICT_INTER_8U* p)           \
    {                                                                                                                  \
        qv_h264_inter_luma::luma8<qv_h264_inter_ops::Isa, width, xf, yf>(p);                                           \
    }
#define QV_LUMA_ASM_16U(letter, xf, yf, width, isa, Isa)                                                              \
    void qv_predict_inter_luma_type_##letter##_w##width##_h264_16u_##isa##_asm(const QV_PREDICT_INTER_16U* p)         \
    {                                                                                                                  \
        qv_h264_inter_luma::luma16<qv_h264_inter_ops::Isa, width, xf, yf>(p);                                          \
    }
