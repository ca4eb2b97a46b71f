// P010 to BGRX, fourth byte 255: whole 16-bit words, one interleaved chroma row
// for two luma rows, blended vertically on the second.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_walk.h"

namespace {

using namespace QuovantSoftware::color_conversion;
using namespace QuovantSoftware::color_conversion::deep_walk;

const uint8_t* bytes(const uint16_t* p)
{
    return reinterpret_cast<const uint8_t*>(p);
}

RuleARow<WholeWords> chroma_row(const uint16_t* pY, const uint16_t* pC)
{
    return {bytes(pY), bytes(pC), bytes(pC) + 2, 2, {}, {}};
}

// One luma row with chroma row k.
void qv_convert_p010_to_bgrx_even_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pC, qvSize size,
                                                const yuv_to_bgr::Converter& c)
{
    rule_a<4>(pDst, chroma_row(pY, pC), size.width / 2, c);
}

// One luma row between chroma row k and the row one stride below.
void qv_convert_p010_to_bgrx_odd_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pC,
                                               ptrdiff_t srcStrideC, qvSize size, const yuv_to_bgr::Converter& c)
{
    rule_b<4>(pDst, chroma_row(pY, pC), chroma_row(pY, Advance(pC, srcStrideC)), size.width / 2, c);
}

} // namespace

void qv_convert_p010_to_bgrx_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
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
        qv_convert_p010_to_bgrx_even_16u8u_reference(dst.row(), pY, pC, size, c);
        dst.next();
        qv_convert_p010_to_bgrx_odd_16u8u_reference(dst.row(), Advance(pY, strideY), pC, strideC, size, c);
        dst.next();
        pY = Advance(pY, 2 * strideY);
        pC = Advance(pC, strideC);
    }
    // The last two rows of an even height, the last of an odd one: below
    // them is no chroma row to blend with.
    for (; row < size.height; ++row) {
        qv_convert_p010_to_bgrx_even_16u8u_reference(dst.row(), pY, pC, size, c);
        dst.next();
        pY = Advance(pY, strideY);
    }
}
