// S420 to BGRX, fourth byte 255: samples low in 16-bit words at the source's
// declared depths, U and V in planes of their own, one chroma row for two
// luma rows, blended vertically on the second.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_walk.h"

namespace {

using namespace QuovantSoftware::color_conversion;
using namespace QuovantSoftware::color_conversion::deep_walk;

const uint8_t* bytes(const uint16_t* p)
{
    return reinterpret_cast<const uint8_t*>(p);
}

// The rows scale each sample and mean to 16 bits themselves (saturated), so
// they convert through the same coefficients at scale 0.
RuleARow<ToSixteenBits> chroma_row(const uint16_t* pY, const uint16_t* pU, const uint16_t* pV,
                                   const yuv_to_bgr::Converter& c)
{
    return {bytes(pY), bytes(pU), bytes(pV), 1, {c.lumaScale}, {c.chromaScale}};
}

// One luma row with chroma row k.
void qv_convert_s420_to_bgrx_even_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pU,
                                                const uint16_t* pV, qvSize size, const yuv_to_bgr::Converter& c)
{
    const yuv_to_bgr::Converter words(c.consts, 8, 8);
    rule_a<4>(pDst, chroma_row(pY, pU, pV, c), size.width / 2, words);
}

// One luma row between chroma row k and the rows one stride below.
void qv_convert_s420_to_bgrx_odd_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pU,
                                               ptrdiff_t srcStrideU, const uint16_t* pV, ptrdiff_t srcStrideV,
                                               qvSize size, const yuv_to_bgr::Converter& c)
{
    const yuv_to_bgr::Converter words(c.consts, 8, 8);
    rule_b<4>(pDst, chroma_row(pY, pU, pV, c),
                chroma_row(pY, Advance(pU, srcStrideU), Advance(pV, srcStrideV), c), size.width / 2, words);
}

// Depths past 16 bits are refused before any kernel runs; read as 16 here
// so that no shift turns negative.
uint32_t depth(uint8_t minus8)
{
    return minus8 > 8 ? 8u : minus8;
}

} // namespace

void qv_convert_s420_to_bgrx_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const qvSize size = pDestination->format.dimension;
    if (size.width / 2 == 0 || size.height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), depth(pSource->format.bitDepthMinus8),
                                  depth(pSource->format.bitDepthChromaMinus8));
    pair_walk::BottomUp dst(pDestination, size.height);
    const ptrdiff_t strideY = pSource->planeStride[0], strideU = pSource->planeStride[1],
                    strideV = pSource->planeStride[2];
    auto pY = static_cast<const uint16_t*>(pSource->pvPlane[0]);
    auto pU = static_cast<const uint16_t*>(pSource->pvPlane[1]);
    auto pV = static_cast<const uint16_t*>(pSource->pvPlane[2]);
    uint32_t row = 0;
    for (; row + 2 < size.height; row += 2) {
        qv_convert_s420_to_bgrx_even_16u8u_reference(dst.row(), pY, pU, pV, size, c);
        dst.next();
        qv_convert_s420_to_bgrx_odd_16u8u_reference(dst.row(), Advance(pY, strideY), pU, strideU, pV, strideV, size, c);
        dst.next();
        pY = Advance(pY, 2 * strideY);
        pU = Advance(pU, strideU);
        pV = Advance(pV, strideV);
    }
    // The last two rows of an even height, the last of an odd one: below
    // them is no chroma row to blend with.
    for (; row < size.height; ++row) {
        qv_convert_s420_to_bgrx_even_16u8u_reference(dst.row(), pY, pU, pV, size, c);
        dst.next();
        pY = Advance(pY, strideY);
    }
}
