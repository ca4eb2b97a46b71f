// The horizontal step of the whole-factor down-conversion: one packed source
// row shrunk by f and added into a buffer row of 16-bit sums {Y(2q), U,
// Y(2q + 1), V} per destination pair. One reference serves every factor.
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <cstdint>

// Sums groups of neighbouring samples of one packed row and adds them to a row of 16-bit totals,
// leaving the division to a later step. Repeated calls with the same descriptors gather several
// source rows, provided the buffer starts at zero and the caller sets the destination pointer back
// for each row to be added to the same totals. A total holds at most 257 samples of 255 before it
// wraps. The three entries below forward here unchanged, so the factor always comes from scaling.
void qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_reference(IMAGE* pDestination, IMAGE* pSource,
                                                                    uint32_t scaling)
{
    const eColorFormat f = pSource->format.colorFormat;
    const uint32_t lIdx = f == QV_FORMAT_UYVY ? 1 : 0;
    const uint32_t uIdx = f == QV_FORMAT_UYVY ? 0 : f == QV_FORMAT_YVYU ? 3 : 1;
    const uint32_t vIdx = f == QV_FORMAT_UYVY ? 2 : f == QV_FORMAT_YVYU ? 1 : 3;
    const uint32_t dstW = pDestination->format.Dimension(0).width;
    uint16_t* out = static_cast<uint16_t*>(pDestination->pvPlane[0]);
    const uint8_t* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const uint32_t fct = scaling;
    for (uint32_t q = 0; q < dstW / 2; ++q) {
        // A destination pair covers 2 * fct source pixels, or 4 * fct bytes. With fct 3, pair 1
        // starts at byte 12; y0 takes pixels 0 to 2 from there, y1 pixels 3 to 5, and U and V one
        // sample from each of the three pairs.
        const uint8_t* pairs = in + 4 * fct * q;
        uint16_t y0 = 0, u = 0, y1 = 0, v = 0;
        for (uint32_t i = 0; i < fct; ++i) {
            y0 = static_cast<uint16_t>(y0 + pairs[2 * i + lIdx]);
            y1 = static_cast<uint16_t>(y1 + pairs[2 * (fct + i) + lIdx]);
            u = static_cast<uint16_t>(u + pairs[4 * i + uIdx]);
            v = static_cast<uint16_t>(v + pairs[4 * i + vIdx]);
        }
        out[4 * q] = static_cast<uint16_t>(out[4 * q] + y0);
        out[4 * q + 1] = static_cast<uint16_t>(out[4 * q + 1] + u);
        out[4 * q + 2] = static_cast<uint16_t>(out[4 * q + 2] + y1);
        out[4 * q + 3] = static_cast<uint16_t>(out[4 * q + 3] + v);
    }
    // Strides count bytes, so both pointers are moved as byte pointers, even the one to the 16-bit
    // buffer.
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}

void qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_reference(IMAGE* pDestination, IMAGE* pSource,
                                                                         uint32_t scaling)
{
    qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_reference(pDestination, pSource, scaling);
}

void qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_reference(IMAGE* pDestination, IMAGE* pSource,
                                                                            uint32_t scaling)
{
    qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_reference(pDestination, pSource, scaling);
}

void qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_reference(IMAGE* pDestination, IMAGE* pSource,
                                                                              uint32_t scaling)
{
    qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_reference(pDestination, pSource, scaling);
}
