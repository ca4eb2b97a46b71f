// Reference rows of the widening families.
#include "qv_color_conversion/qv_expand/qv_expand_rows.h"

// Widens bytes to little-endian words one sample at a time, with no alignment demand. The first
// function shifts each sample by the destination's depth above 8, the second puts it in the high
// byte. Both step rows by byte pitches, and a zero width or height writes nothing.
void qv_convert_y400_to_s400_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The destination alone sets the size, so the source plane must hold at least as many samples.
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const unsigned shift = pDestination->format.bitDepthMinus8;
    auto* d = static_cast<unsigned char*>(pDestination->pvPlane[0]);
    const auto* s = static_cast<const unsigned char*>(pSource->pvPlane[0]);
    for (uint32_t y = 0; y < height; ++y) {
        // Byte by byte: nothing promises the rows 2-byte alignment.
        for (uint32_t x = 0; x < width; ++x) {
            // At 10 bits the shift is 2: 255 becomes 1020, stored as FC 03.
            const unsigned v = unsigned{s[x]} << shift;
            d[2 * x] = static_cast<unsigned char>(v);
            d[2 * x + 1] = static_cast<unsigned char>(v >> 8);
        }
        d += pDestination->planeStride[0];
        s += pSource->planeStride[0];
    }
}

void qv_copy_plane_expand_8u16u_reference(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                                          ptrdiff_t sourcePitch, uint32_t width, uint32_t height)
{
    auto* d = static_cast<unsigned char*>(pDestination);
    const auto* s = static_cast<const unsigned char*>(pSource);
    for (uint32_t y = 0; y < height; ++y) {
        // Byte by byte: the destination may be odd.
        for (uint32_t x = 0; x < width; ++x) {
            d[2 * x] = 0;
            d[2 * x + 1] = s[x];
        }
        d += destinationPitch;
        s += sourcePitch;
    }
}
