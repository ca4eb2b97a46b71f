// Reference of the BGR add behind a title: the image counts as opaque.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_color_conversion/qv_title_compositing/qv_title_reference_walk.h"

namespace qv_add_bgr_to_title_8u_namespace {
void qv_add_bgr_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<3>(pDestination, pSource, [regionAlpha](uint8_t* d, const uint8_t* s) {
        const uint32_t alpha = (255u - d[3]) * (regionAlpha + 1);
        for (int k = 0; k < 3; ++k)
            d[k] = to_byte(d[k] + ((s[k] * alpha) >> 16));
        d[3] = to_byte(d[3] + (alpha >> 8));
    });
}
}
