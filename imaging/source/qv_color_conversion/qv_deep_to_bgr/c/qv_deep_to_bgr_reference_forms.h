// The reference forms of the 10-bit and 16-bit sources, each written once
// for BGR (3 bytes a pixel) and BGRX (4, fourth byte 255). The two-row
// formats, P010 and S420: each format's even row takes chroma row k as it
// is, its odd row the mean of rows k and k + 1. The one-row formats, P210
// and QV10: every row with its own chroma.
#pragma once

#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_walk.h"

namespace QuovantSoftware::color_conversion::deep_walk::paired {

inline const uint8_t* bytes(const uint16_t* p)
{
    return reinterpret_cast<const uint8_t*>(p);
}

// P010: whole 16-bit words, U and V interleaved in plane 1.
inline RuleARow<WholeWords> p010_chroma_row(const uint16_t* pY, const uint16_t* pC)
{
    return {bytes(pY), bytes(pC), bytes(pC) + 2, 2, {}, {}};
}

template <size_t Bytes>
void p010_even(uint8_t* pDst, const uint16_t* pY, const uint16_t* pC, qvSize size, const yuv_to_bgr::Converter& c)
{
    rule_a<Bytes>(pDst, p010_chroma_row(pY, pC), size.width / 2, c);
}

template <size_t Bytes>
void p010_odd(uint8_t* pDst, const uint16_t* pY, const uint16_t* pC, ptrdiff_t srcStrideC, qvSize size,
              const yuv_to_bgr::Converter& c)
{
    rule_b<Bytes>(pDst, p010_chroma_row(pY, pC), p010_chroma_row(pY, Advance(pC, srcStrideC)), size.width / 2, c);
}

using p010_even_t = void (*)(uint8_t*, const uint16_t*, const uint16_t*, qvSize, const yuv_to_bgr::Converter&);
using p010_odd_t = void (*)(uint8_t*, const uint16_t*, const uint16_t*, ptrdiff_t, qvSize,
                            const yuv_to_bgr::Converter&);

inline void p010_walk(const IMAGE* pDestination, const IMAGE* pSource, p010_even_t even, p010_odd_t odd)
{
    const qvSize size = pDestination->format.dimension;
    if (size.width / 2 == 0 || size.height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 8, 8);
    pair_walk::BottomUp dst(pDestination, size.height);
    const ptrdiff_t strideY = pSource->planeStride[0], strideC = pSource->planeStride[1];
    auto pY = static_cast<const uint16_t*>(pSource->pvPlane[0]);
    auto pC = static_cast<const uint16_t*>(pSource->pvPlane[1]);
    uint32_t row = 0;
    for (; row + 2 < size.height; row += 2) {
        even(dst.row(), pY, pC, size, c);
        dst.next();
        odd(dst.row(), Advance(pY, strideY), pC, strideC, size, c);
        dst.next();
        pY = Advance(pY, 2 * strideY);
        pC = Advance(pC, strideC);
    }
    // The last two rows of an even height, the last of an odd one: below
    // them is no chroma row to blend with.
    for (; row < size.height; ++row) {
        even(dst.row(), pY, pC, size, c);
        dst.next();
        pY = Advance(pY, strideY);
    }
}

// S420: samples low in 16-bit words at the source's declared depths, U and
// V in planes of their own. The rows scale each sample and mean to 16 bits
// themselves (saturated), so they convert through the same coefficients at
// scale 0.
inline RuleARow<ToSixteenBits> s420_chroma_row(const uint16_t* pY, const uint16_t* pU, const uint16_t* pV,
                                               const yuv_to_bgr::Converter& c)
{
    return {bytes(pY), bytes(pU), bytes(pV), 1, {c.lumaScale}, {c.chromaScale}};
}

template <size_t Bytes>
void s420_even(uint8_t* pDst, const uint16_t* pY, const uint16_t* pU, const uint16_t* pV, qvSize size,
               const yuv_to_bgr::Converter& c)
{
    const yuv_to_bgr::Converter words(c.consts, 8, 8);
    rule_a<Bytes>(pDst, s420_chroma_row(pY, pU, pV, c), size.width / 2, words);
}

template <size_t Bytes>
void s420_odd(uint8_t* pDst, const uint16_t* pY, const uint16_t* pU, ptrdiff_t srcStrideU, const uint16_t* pV,
              ptrdiff_t srcStrideV, qvSize size, const yuv_to_bgr::Converter& c)
{
    const yuv_to_bgr::Converter words(c.consts, 8, 8);
    rule_b<Bytes>(pDst, s420_chroma_row(pY, pU, pV, c),
                  s420_chroma_row(pY, Advance(pU, srcStrideU), Advance(pV, srcStrideV), c), size.width / 2, words);
}

using s420_even_t = void (*)(uint8_t*, const uint16_t*, const uint16_t*, const uint16_t*, qvSize,
                             const yuv_to_bgr::Converter&);
using s420_odd_t = void (*)(uint8_t*, const uint16_t*, const uint16_t*, ptrdiff_t, const uint16_t*, ptrdiff_t, qvSize,
                            const yuv_to_bgr::Converter&);

// Depths past 16 bits are refused before any kernel runs; read as 16 here
// so that no shift turns negative.
inline uint32_t s420_depth(uint8_t minus8)
{
    return minus8 > 8 ? 8u : minus8;
}

inline void s420_walk(const IMAGE* pDestination, const IMAGE* pSource, s420_even_t even, s420_odd_t odd)
{
    const qvSize size = pDestination->format.dimension;
    if (size.width / 2 == 0 || size.height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format),
                                  s420_depth(pSource->format.bitDepthMinus8),
                                  s420_depth(pSource->format.bitDepthChromaMinus8));
    pair_walk::BottomUp dst(pDestination, size.height);
    const ptrdiff_t strideY = pSource->planeStride[0], strideU = pSource->planeStride[1],
                    strideV = pSource->planeStride[2];
    auto pY = static_cast<const uint16_t*>(pSource->pvPlane[0]);
    auto pU = static_cast<const uint16_t*>(pSource->pvPlane[1]);
    auto pV = static_cast<const uint16_t*>(pSource->pvPlane[2]);
    uint32_t row = 0;
    for (; row + 2 < size.height; row += 2) {
        even(dst.row(), pY, pU, pV, size, c);
        dst.next();
        odd(dst.row(), Advance(pY, strideY), pU, strideU, pV, strideV, size, c);
        dst.next();
        pY = Advance(pY, 2 * strideY);
        pU = Advance(pU, strideU);
        pV = Advance(pV, strideV);
    }
    for (; row < size.height; ++row) {
        even(dst.row(), pY, pU, pV, size, c);
        dst.next();
        pY = Advance(pY, strideY);
    }
}

template <size_t Bytes>
void p010_image(const IMAGE* pDestination, const IMAGE* pSource)
{
    p010_walk(pDestination, pSource, &p010_even<Bytes>, &p010_odd<Bytes>);
}

template <size_t Bytes>
void s420_image(const IMAGE* pDestination, const IMAGE* pSource)
{
    s420_walk(pDestination, pSource, &s420_even<Bytes>, &s420_odd<Bytes>);
}

// P210: whole 16-bit words, one chroma row a luma row.
template <size_t Bytes>
void p210_image(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    const uint32_t height = pDestination->format.dimension.height;
    if (pairs == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 8, 8);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* luma = plane(pSource, 0);
    const uint8_t* chroma = plane(pSource, 1);
    for (uint32_t r = 0; r < height; ++r) {
        rule_a<Bytes>(dst.row(), RuleARow<WholeWords>{luma, chroma, chroma + 2, 2, {}, {}}, pairs, c);
        luma = Advance(luma, pSource->planeStride[0]);
        chroma = Advance(chroma, pSource->planeStride[1]);
        dst.next();
    }
}

// QV10: 10-bit samples shifted to 16-bit scale, the odd pixel's chroma the
// exact mean of two groups.
template <size_t Bytes>
void qv10_image(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    const uint32_t height = pDestination->format.dimension.height;
    if (pairs == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 2, 2);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* src = plane(pSource, 0);
    for (uint32_t r = 0; r < height; ++r) {
        pair_walk::pair_row<Bytes, pair_walk::ExactMean>(dst.row(), QV10Row{src}, pairs, c);
        src = Advance(src, pSource->planeStride[0]);
        dst.next();
    }
}

} // namespace QuovantSoftware::color_conversion::deep_walk::paired
