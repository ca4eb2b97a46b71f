// Reference of BGR laid over an 8-bit buffer: the region alpha alone weighs.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_forms.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_reference_walk.h"

namespace qv_add_bgr_to_xyzy_buffer_8u_namespace {
// Walks the image in pixel pairs and fades each buffer byte towards its converted value by the one
// region alpha, with no per-pixel weight.
void qv_add_bgr_to_xyzy_buffer_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using QuovantSoftware::title_processing::CrossFade;
    // s points at first luma, Cb, second luma and Cr, whatever their place in memory.
    walk_rgb_buffer<3, uint8_t>(pDestination, pSource, [regionAlpha](uint8_t* s[4], const ConvertedPair& v) {
        *s[0] = CrossFade(*s[0], v.y0, regionAlpha);
        *s[1] = CrossFade(*s[1], v.cb, regionAlpha);
        *s[2] = CrossFade(*s[2], v.y1, regionAlpha);
        *s[3] = CrossFade(*s[3], v.cr, regionAlpha);
    });
}
}
