// BGRA end-aligned linear enlargement, SSSE3 row: one destination pixel
// a step, each weight computed once for two rows.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_out_body.h"

QV_SCALE_PIXEL_ROW(qv_resize_bgra_image_width_out_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    // A one-pixel row has nothing to interpolate (the reference copies);
    // past 65536 the Q15 weight would reach 32768.
    if (s.width < 2 || d.width <= s.width || d.width > 65536) {
        qv_resize_bgra_image_width_out_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_out::width_out<4>(pDestination, pSource, 0, d.width, s.width, d.height);
}
