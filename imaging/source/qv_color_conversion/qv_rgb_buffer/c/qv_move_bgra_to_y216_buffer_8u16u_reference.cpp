// References of BGRA and BGR moved into a Y216 buffer over black (luma 0
// for a full-range buffer, else 4096; chroma 32768), and the a255 row.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_forms.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_reference_walk.h"

namespace qv_move_bgra_to_y216_buffer_8u16u_namespace {
// No shortcut for A = 0: both terms truncate, so black drifts by one where
// the weight is not a multiple of 16 (luma) or 2 (chroma).
void qv_move_bgra_to_y216_buffer_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                 uint32_t regionAlpha)
{
    using QuovantSoftware::title_processing::Blend;
    const uint16_t luma = pDestination->format.isFullRange() ? 0 : 4096;
    const uint32_t r = regionAlpha + 1;
    walk_rgb_buffer<4, uint16_t>(pDestination, pSource, [r, luma](uint16_t* s[4], const ConvertedPair& v) {
        const uint32_t alpha0 = r * (v.a0 + 1u), alpha1 = r * (v.a1 + 1u);
        *s[0] = Blend<uint16_t, uint8_t, 8>(luma, v.y0, alpha0);
        *s[1] = Blend<uint16_t, uint8_t, 8>(32768, v.cb, alpha0);
        *s[2] = Blend<uint16_t, uint8_t, 8>(luma, v.y1, alpha1);
        *s[3] = Blend<uint16_t, uint8_t, 8>(32768, v.cr, alpha1);
    });
}
}

namespace qv_move_bgra_to_y216_buffer_a255_8u16u_namespace {
void qv_move_bgra_to_y216_buffer_a255_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                      uint32_t regionAlpha)
{
    qv_move_bgra_to_y216_buffer_8u16u_namespace::qv_move_bgra_to_y216_buffer_8u16u_reference(pDestination, pSource,
                                                                                             regionAlpha);
}
}

namespace qv_move_bgr_to_y216_buffer_8u16u_namespace {
// converted (r + 1) + black8 (255 - r): at most 65280 for r in 0..255.
void qv_move_bgr_to_y216_buffer_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                uint32_t regionAlpha)
{
    const uint32_t luma = pDestination->format.isFullRange() ? 0 : 16;
    const uint32_t w = regionAlpha + 1, k = 255u - regionAlpha;
    walk_rgb_buffer<3, uint16_t>(pDestination, pSource, [w, k, luma](uint16_t* s[4], const ConvertedPair& v) {
        *s[0] = static_cast<uint16_t>(v.y0 * w + luma * k);
        *s[1] = static_cast<uint16_t>(v.cb * w + 128u * k);
        *s[2] = static_cast<uint16_t>(v.y1 * w + luma * k);
        *s[3] = static_cast<uint16_t>(v.cr * w + 128u * k);
    });
}
}
