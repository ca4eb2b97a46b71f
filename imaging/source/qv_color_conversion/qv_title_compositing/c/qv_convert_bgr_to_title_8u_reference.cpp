// Reference of the BGR-to-title conversion and the two rows that call it.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_color_conversion/qv_title_compositing/qv_title_reference_walk.h"

// Scales each colour by the region alpha and writes that alpha into the pixel, as BGR carries none
// of its own. Both store variants below forward here, because they differ in how bytes reach
// memory and not in their values.
void qv_convert_bgr_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // The added one makes 255 an exact copy, as k is then 256. With regionAlpha 127, k is 128 and
    // a colour of 200 becomes 100.
    const uint32_t k = regionAlpha + 1;
    walk_title_rows<3>(pDestination, pSource, [regionAlpha, k](uint8_t* d, const uint8_t* s) {
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>((s[c] * k) >> 8);
        d[3] = static_cast<uint8_t>(regionAlpha);
    });
}

namespace qv_convert_bgr_to_title_temporal_8u_namespace {
void qv_convert_bgr_to_title_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                   uint32_t regionAlpha)
{
    qv_convert_bgr_to_title_8u_reference(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_bgr_to_title_non_temporal_8u_namespace {
void qv_convert_bgr_to_title_non_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                       uint32_t regionAlpha)
{
    qv_convert_bgr_to_title_8u_reference(pDestination, pSource, regionAlpha);
}
}
