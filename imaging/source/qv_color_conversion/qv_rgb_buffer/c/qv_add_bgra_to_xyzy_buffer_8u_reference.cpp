// Reference of BGRA laid over an 8-bit buffer, and the a255 row that calls it.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_forms.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_reference_walk.h"

namespace qv_add_bgra_to_xyzy_buffer_8u_namespace {
void qv_add_bgra_to_xyzy_buffer_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using QuovantSoftware::title_processing::Mix;
    const uint32_t r = regionAlpha + 1;
    walk_rgb_buffer<4, uint8_t>(pDestination, pSource, [r](uint8_t* s[4], const ConvertedPair& v) {
        // A = 0 still weighs r + 1: the 8-bit add has no skip.
        const uint32_t alpha0 = r * (v.a0 + 1u), alpha1 = r * (v.a1 + 1u);
        *s[0] = Mix(*s[0], v.y0, alpha0);
        *s[1] = Mix(*s[1], v.cb, alpha0);
        *s[2] = Mix(*s[2], v.y1, alpha1);
        *s[3] = Mix(*s[3], v.cr, alpha1);
    });
}
}

namespace qv_add_bgra_to_xyzy_buffer_a255_8u_namespace {
void qv_add_bgra_to_xyzy_buffer_a255_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                  uint32_t regionAlpha)
{
    qv_add_bgra_to_xyzy_buffer_8u_namespace::qv_add_bgra_to_xyzy_buffer_8u_reference(pDestination, pSource,
                                                                                     regionAlpha);
}
}
