// The 8-bit width enlarger, sse3s row.
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_width_out_8u_body.h"

QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_sse3s_asm)
{
    qv_width_out_sse::width_out(pDestination, pSource, planeIndex);
}
