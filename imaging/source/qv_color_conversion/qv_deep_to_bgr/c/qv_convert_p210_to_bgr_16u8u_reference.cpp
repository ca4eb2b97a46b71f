// P210 to BGR: whole 16-bit words, one chroma row a luma row.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_walk.h"

// Hands each luma row with its chroma row to rule_a, which gives a pair's first pixel that pair's
// chroma and its second the rounded mean with the next pair's; the last pair has no neighbour and
// reuses its own.
void qv_convert_p210_to_bgr_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion;
    using namespace QuovantSoftware::color_conversion::deep_walk;
    // Width 7 gives 3 pairs, so an odd last column is not written.
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    const uint32_t height = pDestination->format.dimension.height;
    if (pairs == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 8, 8);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* luma = plane(pSource, 0);
    const uint8_t* chroma = plane(pSource, 1);
    for (uint32_t r = 0; r < height; ++r) {
        // The offset 2 is in bytes, the step 2 in words: pair 3 reads U at byte 12 and V at byte
        // 14.
        rule_a<3>(dst.row(), RuleARow<WholeWords>{luma, chroma, chroma + 2, 2, {}, {}}, pairs, c);
        luma = Advance(luma, pSource->planeStride[0]);
        chroma = Advance(chroma, pSource->planeStride[1]);
        dst.next();
    }
}
