// BGRX to BGR, the fourth byte never read; row y to row y.
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

#include "qv_color_conversion/qv_color_converters.h"

// Copies the first three bytes of each four-byte pixel in order, with the size taken from the
// destination's format alone. The loop steps both row pointers by their own strides, so padded
// rows work.
void qv_convert_bgrx_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using QuovantSoftware::color_conversion::Advance;
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    if (width == 0 || height == 0)
        return;
    const uint8_t* src = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    uint8_t* dst = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Pixel x = 2 moves bytes 8 to 10 to bytes 6 to 8, skipping byte 11.
            dst[3 * size_t{x}] = src[4 * size_t{x}];
            dst[3 * size_t{x} + 1] = src[4 * size_t{x} + 1];
            dst[3 * size_t{x} + 2] = src[4 * size_t{x} + 2];
        }
        src = Advance(src, pSource->planeStride[0]);
        dst = Advance(dst, pDestination->planeStride[0]);
    }
}
