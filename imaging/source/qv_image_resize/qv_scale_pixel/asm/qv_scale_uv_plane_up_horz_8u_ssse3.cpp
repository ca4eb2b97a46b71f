// NV12 chroma end-aligned linear enlargement, SSSE3 row: one destination pixel
// a step, each weight computed once for two rows.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_out_body.h"

QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_up_horz_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(1);
    const qvSize s = pSource->format.Dimension(1);
    // A one-pixel row has nothing to interpolate (the reference copies);
    // past 65536 the Q15 weight would reach 32768.
    if (s.width < 2 || d.width <= s.width || d.width > 65536) {
        qv_scale_uv_plane_up_horz_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_out::width_out<2>(pDestination, pSource, 1, d.width, s.width, d.height);
}
