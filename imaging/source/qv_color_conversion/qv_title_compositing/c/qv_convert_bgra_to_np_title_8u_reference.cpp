// Reference of the NP-title conversion and the two rows that call it.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_color_conversion/qv_title_compositing/qv_title_reference_walk.h"

// Folds the region alpha into the pixel's alpha and leaves colour unscaled, unlike the plain title
// conversion, which multiplies colour too. The temporal and non-temporal entries both forward here
// and give identical bytes.
void qv_convert_bgra_to_np_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<4>(pDestination, pSource, [regionAlpha](uint8_t* d, const uint8_t* s) {
        // A regionAlpha of 255 keeps the source alpha, since 256 * s[3] >> 8 is s[3]. With 127 and
        // a source alpha of 200 the product is 25600, stored as 100.
        const uint32_t currentAlpha = (regionAlpha + 1) * s[3];
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = static_cast<uint8_t>(currentAlpha >> 8);
    });
}

namespace qv_convert_bgra_to_np_title_temporal_8u_namespace {
void qv_convert_bgra_to_np_title_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                       uint32_t regionAlpha)
{
    qv_convert_bgra_to_np_title_8u_reference(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_bgra_to_np_title_non_temporal_8u_namespace {
void qv_convert_bgra_to_np_title_non_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                           uint32_t regionAlpha)
{
    qv_convert_bgra_to_np_title_8u_reference(pDestination, pSource, regionAlpha);
}
}
