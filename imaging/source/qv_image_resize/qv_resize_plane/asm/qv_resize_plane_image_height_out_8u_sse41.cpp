// The 8-bit height enlarger, sse41 row.
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_out_8u_body.h"

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_sse41_asm)
{
    qv_height_out_sse::height_out(pDestination, pSource, imageWidth, planeIndex);
}
