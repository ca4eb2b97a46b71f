// Reference of the 8-bit cross-fade of a packed image into an 8-bit buffer.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_reference_walk.h"

using namespace qv_mixing_reference;
using QuovantSoftware::title_processing::Blend;
using QuovantSoftware::title_processing::CrossFade;

namespace qv_add_xyzy_to_xyzy_buffer_8u_namespace {
// Fades in place: an output byte comes from the buffer's present byte and the source byte, so a
// second call on the same buffer mixes the source in again.
void qv_add_xyzy_to_xyzy_buffer_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    const qv_packed_422::order from = qv_packed_422::order_of(pSource->format.colorFormat);
    // The buffer's order is chosen apart from the source's, so a UYVY source written to a YUY2
    // buffer is reordered in the same step.
    const qv_packed_422::order to =
        pDestination->format.colorFormat == QV_FORMAT_UYVY ? qv_packed_422::kUYVY : qv_packed_422::kYUY2;
    walk_pairs(pDestination, pSource, 4, false, [&](uint8_t* d, const uint8_t* s, const uint8_t*) {
        d[to.y0] = CrossFade(d[to.y0], s[from.y0], regionAlpha);
        d[to.u] = CrossFade(d[to.u], s[from.u], regionAlpha);
        d[to.y1] = CrossFade(d[to.y1], s[from.y1], regionAlpha);
        d[to.v] = CrossFade(d[to.v], s[from.v], regionAlpha);
    });
}
}
