// Reference of the BGRA-to-title conversion and the two rows that call it.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_color_conversion/qv_title_compositing/qv_title_reference_walk.h"

// Multiplies colour by pixel alpha and region alpha together, then stores the combined alpha. Both
// entries below share it, as the store policy does not alter the result.
void qv_convert_bgra_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_title_rows<4>(pDestination, pSource, [regionAlpha](uint8_t* d, const uint8_t* s) {
        // Alpha is read first, so that the conversion also works in place.
        const uint32_t alpha = (regionAlpha + 1) * s[3];
        // Products peak at 255 * 65280, well inside 32 bits. With regionAlpha 127, source alpha
        // 200 and colour 100, alpha is 25600 and the colour becomes 39. Rounding is downward, so
        // colour 255 at full alpha gives 254.
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>((s[k] * alpha) >> 16);
        d[3] = static_cast<uint8_t>(alpha >> 8);
    });
}

namespace qv_convert_bgra_to_title_temporal_8u_namespace {
void qv_convert_bgra_to_title_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                    uint32_t regionAlpha)
{
    qv_convert_bgra_to_title_8u_reference(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_bgra_to_title_non_temporal_8u_namespace {
void qv_convert_bgra_to_title_non_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                        uint32_t regionAlpha)
{
    qv_convert_bgra_to_title_8u_reference(pDestination, pSource, regionAlpha);
}
}
