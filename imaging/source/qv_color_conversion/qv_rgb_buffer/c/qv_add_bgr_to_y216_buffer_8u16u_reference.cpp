// Reference of BGR laid over a Y216 buffer: the region alpha alone weighs.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_forms.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_reference_walk.h"

namespace qv_add_bgr_to_y216_buffer_8u16u_namespace {
// Walks the image in pixel pairs and fades each 16-bit buffer word towards an 8-bit converted
// value, with the region alpha as the only weight.
void qv_add_bgr_to_y216_buffer_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                               uint32_t regionAlpha)
{
    using QuovantSoftware::title_processing::CrossFadeWord;
    // The old word is read in full, so CrossFadeWord has to bring the 8-bit value to word scale
    // itself.
    walk_rgb_buffer<3, uint16_t>(pDestination, pSource, [regionAlpha](uint16_t* s[4], const ConvertedPair& v) {
        *s[0] = CrossFadeWord(*s[0], v.y0, regionAlpha);
        *s[1] = CrossFadeWord(*s[1], v.cb, regionAlpha);
        *s[2] = CrossFadeWord(*s[2], v.y1, regionAlpha);
        *s[3] = CrossFadeWord(*s[3], v.cr, regionAlpha);
    });
}
}
