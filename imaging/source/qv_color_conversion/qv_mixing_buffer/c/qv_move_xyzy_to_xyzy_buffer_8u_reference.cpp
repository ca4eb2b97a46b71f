// Reference of an 8-bit packed image moved over black 16/128 into an 8-bit buffer.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_reference_walk.h"

using namespace qv_mixing_reference;
using QuovantSoftware::title_processing::Blend;
using QuovantSoftware::title_processing::CrossFade;

namespace qv_move_xyzy_to_xyzy_buffer_8u_namespace {
// Fades the source against constant black instead of the buffer's bytes, so the buffer need not be
// initialised and repeated calls give the same result.
void qv_move_xyzy_to_xyzy_buffer_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    const qv_packed_422::order from = qv_packed_422::order_of(pSource->format.colorFormat);
    const qv_packed_422::order to =
        pDestination->format.colorFormat == QV_FORMAT_UYVY ? qv_packed_422::kUYVY : qv_packed_422::kYUY2;
    using QuovantSoftware::title_processing::kBlackChroma;
    using QuovantSoftware::title_processing::kBlackLuma;
    // Without an alpha plane the op's third pointer is null, hence unnamed. An odd last column
    // would be left unwritten, as walk_pairs takes whole pairs only.
    walk_pairs(pDestination, pSource, 4, false, [&](uint8_t* d, const uint8_t* s, const uint8_t*) {
        d[to.y0] = CrossFade(kBlackLuma, s[from.y0], regionAlpha);
        // Chroma fades towards its own black level, not luma's; swapping the two would tint the
        // picture.
        d[to.u] = CrossFade(kBlackChroma, s[from.u], regionAlpha);
        d[to.y1] = CrossFade(kBlackLuma, s[from.y1], regionAlpha);
        d[to.v] = CrossFade(kBlackChroma, s[from.v], regionAlpha);
    });
}
}
