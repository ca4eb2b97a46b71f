// References of BGRA and BGR moved into an 8-bit buffer over black (luma 0
// for a full-range buffer, else 16; chroma 128), and the a255 row.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_forms.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_reference_walk.h"

namespace qv_move_bgra_to_xyzy_buffer_8u_namespace {
// Converts pixel pairs and lays them over constant black, so the old buffer bytes never matter.
// The BGRA rows weigh by pixel and region alpha together, the BGR row by region alpha alone.
void qv_move_bgra_to_xyzy_buffer_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using QuovantSoftware::title_processing::Mix;
    // Only luma black depends on the range; chroma is neutral at 128 in both.
    const uint8_t luma = pDestination->format.isFullRange() ? 0 : 16;
    const uint32_t r = regionAlpha + 1;
    walk_rgb_buffer<4, uint8_t>(pDestination, pSource, [r, luma](uint8_t* s[4], const ConvertedPair& v) {
        // A clear pixel is not quite black: at r = 256 and A = 0 the weight is 256 of 65536, so
        // luma 235 over 16 adds 219 / 256, rounded to 1, and gives 17.
        const uint32_t alpha0 = r * (v.a0 + 1u), alpha1 = r * (v.a1 + 1u);
        *s[0] = Mix(luma, v.y0, alpha0);
        *s[1] = Mix(128, v.cb, alpha0);
        *s[2] = Mix(luma, v.y1, alpha1);
        *s[3] = Mix(128, v.cr, alpha1);
    });
}
}

namespace qv_move_bgra_to_xyzy_buffer_a255_8u_namespace {
void qv_move_bgra_to_xyzy_buffer_a255_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                   uint32_t regionAlpha)
{
    // Region alpha is passed on, not assumed to be 255.
    qv_move_bgra_to_xyzy_buffer_8u_namespace::qv_move_bgra_to_xyzy_buffer_8u_reference(pDestination, pSource,
                                                                                       regionAlpha);
}
}

namespace qv_move_bgr_to_xyzy_buffer_8u_namespace {
// Rounds half up, where the BGRA move rounds half away from zero.
void qv_move_bgr_to_xyzy_buffer_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using QuovantSoftware::title_processing::CrossFade;
    const uint8_t luma = pDestination->format.isFullRange() ? 0 : 16;
    // The rounding shows below black: a chroma result of 127.5 becomes 128 here but 127 in the
    // BGRA move.
    walk_rgb_buffer<3, uint8_t>(pDestination, pSource, [regionAlpha, luma](uint8_t* s[4], const ConvertedPair& v) {
        *s[0] = CrossFade(luma, v.y0, regionAlpha);
        *s[1] = CrossFade(128, v.cb, regionAlpha);
        *s[2] = CrossFade(luma, v.y1, regionAlpha);
        *s[3] = CrossFade(128, v.cr, regionAlpha);
    });
}
}
