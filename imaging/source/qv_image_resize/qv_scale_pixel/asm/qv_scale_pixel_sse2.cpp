// The SSE2 rows of the interleaved-pixel scalers: the BGRA and BGR linear
// enlargers. One unit holds an instruction set's rows: its name gives them
// their compiler options.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_out_body.h"

// BGRA end-aligned linear enlargement, SSE2 row: one destination pixel
// a step, each weight computed once for two rows.
QV_SCALE_PIXEL_ROW(qv_resize_bgra_image_width_out_8u_sse2_asm)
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

// BGR end-aligned linear enlargement, SSE2 row: one destination pixel
// a step, each weight computed once for two rows.
QV_SCALE_PIXEL_ROW(qv_resize_bgr_image_width_out_8u_sse2_asm)
{
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    // A one-pixel row has nothing to interpolate (the reference copies);
    // past 65536 the Q15 weight would reach 32768.
    if (s.width < 2 || d.width <= s.width || d.width > 65536) {
        qv_resize_bgr_image_width_out_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_out::width_out<3>(pDestination, pSource, 0, d.width, s.width, d.height);
}
