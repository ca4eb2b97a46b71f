// QV10 to BGRX, fourth byte 255: 10-bit samples shifted to 16-bit scale, the
// odd pixel's chroma the exact mean of two groups.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_walk.h"

void qv_convert_qv10_to_bgrx_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion;
    using namespace QuovantSoftware::color_conversion::deep_walk;
    const uint32_t pairs = pDestination->format.dimension.width / 2;
    const uint32_t height = pDestination->format.dimension.height;
    if (pairs == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 2, 2);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* src = plane(pSource, 0);
    for (uint32_t r = 0; r < height; ++r) {
        pair_walk::pair_row<4, pair_walk::ExactMean>(dst.row(), QV10Row{src}, pairs, c);
        src = Advance(src, pSource->planeStride[0]);
        dst.next();
    }
}
