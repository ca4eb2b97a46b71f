// Reference of the 8-bit blend by alpha plane into an 8-bit buffer: alpha 0 keeps the
// buffer's byte, otherwise the cross-fade with weight alpha + 1.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_reference_walk.h"

using namespace qv_mixing_reference;
using QuovantSoftware::title_processing::Blend;
using QuovantSoftware::title_processing::CrossFade;

namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace {
void qv_blend_xyzy_to_xyzy_by_plane_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    const qv_packed_422::order from = qv_packed_422::order_of(pSource->format.colorFormat);
    const qv_packed_422::order to =
        pDestination->format.colorFormat == QV_FORMAT_UYVY ? qv_packed_422::kUYVY : qv_packed_422::kYUY2;
    walk_pairs(pDestination, pSource, 4, true, [&](uint8_t* d, const uint8_t* s, const uint8_t* a) {
        if (a[0] != 0) {
            d[to.y0] = CrossFade(d[to.y0], s[from.y0], a[0]);
            d[to.u] = CrossFade(d[to.u], s[from.u], a[0]);
        }
        if (a[1] != 0) {
            d[to.y1] = CrossFade(d[to.y1], s[from.y1], a[1]);
            d[to.v] = CrossFade(d[to.v], s[from.v], a[1]);
        }
    });
}
}
