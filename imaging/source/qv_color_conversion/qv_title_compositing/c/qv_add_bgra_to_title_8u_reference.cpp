// Reference of the BGRA add behind a title.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_color_conversion/qv_title_compositing/qv_title_reference_walk.h"

namespace qv_add_bgra_to_title_8u_namespace {
void qv_add_bgra_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // Both operands of a pixel are read before it is written: the same
    // image may be both image and title.
    walk_title_rows<4>(pDestination, pSource, [regionAlpha](uint8_t* d, const uint8_t* s) {
        const uint32_t alpha = (255u - d[3]) * (regionAlpha + 1);
        const uint32_t srcAlpha = s[3];
        uint8_t out[4];
        for (int k = 0; k < 3; ++k)
            out[k] = to_byte(d[k] + ((((s[k] + 1u) * srcAlpha) * alpha) >> 24));
        out[3] = to_byte(d[3] + ((alpha * srcAlpha) >> 16));
        for (int k = 0; k < 4; ++k)
            d[k] = out[k];
    });
}
}
