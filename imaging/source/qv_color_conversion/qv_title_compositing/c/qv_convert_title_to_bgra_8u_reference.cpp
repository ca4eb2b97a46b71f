// Reference of the title-to-BGRA conversion (exact division) and the two
// rows that call it.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_color_conversion/qv_title_compositing/qv_title_reference_walk.h"

// Undoes the alpha multiplication by dividing each colour by the pixel's alpha, and carries alpha
// through. Both entries below forward here.
void qv_convert_title_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    walk_title_rows<4>(pDestination, pSource, [](uint8_t* d, const uint8_t* s) {
        // Alpha is held in a local, and each colour is read before its byte is written, so source
        // and destination may be the same image. Colour 64 at alpha 128 gives 64 * 255 / 128 =
        // 127.
        const uint32_t srcAlpha = s[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t c = s[k];
            // Colour without coverage shows as full colour.
            d[k] = srcAlpha != 0 ? to_byte(c * 255 / srcAlpha) : (c != 0 ? 255 : 0);
        }
        d[3] = static_cast<uint8_t>(srcAlpha);
    });
}

namespace qv_convert_title_to_bgra_temporal_8u_namespace {
void qv_convert_title_to_bgra_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_convert_title_to_bgra_8u_reference(pDestination, pSource);
}
}

namespace qv_convert_title_to_bgra_non_temporal_8u_namespace {
void qv_convert_title_to_bgra_non_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_convert_title_to_bgra_8u_reference(pDestination, pSource);
}
}
