// Pair average: exactly half the width.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_walk.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

using qv_resize_plane_detail::plane_row;

// Halves each row by pairs, so output sample x depends on source samples 2x and 2x + 1 alone.
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_2to1_8u_reference)
{
    // Loops run on the destination's size alone: each source row must hold at least 2 × width
    // samples.
    const qvSize d = pDestination->format.Dimension(planeIndex);
    for (uint32_t row = 0; row < d.height; ++row) {
        uint8_t* out = plane_row<uint8_t>(pDestination, planeIndex, row);
        const uint8_t* in = plane_row<const uint8_t>(pSource, planeIndex, row);
        // The int sum cannot wrap (255, 255 gives 511 >> 1 = 255), and halves round up (1, 2 gives
        // 2).
        for (uint32_t x = 0; x < d.width; ++x)
            out[x] = static_cast<uint8_t>((in[2 * x] + in[2 * x + 1] + 1) >> 1);
    }
}
