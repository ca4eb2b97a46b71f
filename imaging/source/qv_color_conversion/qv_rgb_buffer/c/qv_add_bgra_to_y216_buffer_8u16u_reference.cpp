// Reference of BGRA laid over a Y216 buffer, and the a255 row that calls it.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_forms.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_reference_walk.h"

namespace qv_add_bgra_to_y216_buffer_8u16u_namespace {
// Blends converted pixel pairs into the 16-bit words already in the buffer, weighing each pixel by
// its own alpha times the region alpha. The a255 row runs the same code, so both give equal
// results for equal arguments.
void qv_add_bgra_to_y216_buffer_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                uint32_t regionAlpha)
{
    using QuovantSoftware::title_processing::Blend;
    // With r in 1..256 the product r * (A + 1) peaks at 65536, one more than 16 bits hold, hence
    // uint32_t.
    const uint32_t r = regionAlpha + 1;
    // Cb goes by the first pixel's alpha and Cr by the second's, though both pixels share them.
    walk_rgb_buffer<4, uint16_t>(pDestination, pSource, [r](uint16_t* s[4], const ConvertedPair& v) {
        // Unlike the 8-bit add, a clear pixel leaves its words exactly.
        const uint32_t alpha0 = v.a0 == 0 ? 0 : r * (v.a0 + 1u), alpha1 = v.a1 == 0 ? 0 : r * (v.a1 + 1u);
        *s[0] = Blend<uint16_t, uint8_t, 8>(*s[0], v.y0, alpha0);
        *s[1] = Blend<uint16_t, uint8_t, 8>(*s[1], v.cb, alpha0);
        *s[2] = Blend<uint16_t, uint8_t, 8>(*s[2], v.y1, alpha1);
        *s[3] = Blend<uint16_t, uint8_t, 8>(*s[3], v.cr, alpha1);
    });
}
}

namespace qv_add_bgra_to_y216_buffer_a255_8u16u_namespace {
void qv_add_bgra_to_y216_buffer_a255_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                     uint32_t regionAlpha)
{
    qv_add_bgra_to_y216_buffer_8u16u_namespace::qv_add_bgra_to_y216_buffer_8u16u_reference(pDestination, pSource,
                                                                                           regionAlpha);
}
}
