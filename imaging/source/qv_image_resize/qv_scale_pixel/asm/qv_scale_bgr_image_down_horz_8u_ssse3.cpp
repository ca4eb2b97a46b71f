// BGR area reduction at any ratio, SSSE3 row: two rows a pass share the
// walk over the source; two source pixels a multiply-add.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_down_body.h"

QV_SCALE_PIXEL_ROW(qv_scale_bgr_image_down_horz_8u_sse3s_asm)
{
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    // Weights are signed 16-bit lanes: past them the reference runs.
    if (d.width == 0 || d.width >= s.width || d.width > 32767) {
        qv_scale_bgr_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    qv_pixel_down::scale_down<3, 2>({pDestination, pSource, 0}, d.width, s.width, d.height);
}
