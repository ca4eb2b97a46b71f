// The 8-bit height reducer, sse41 row.
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_in_8u_body.h"

QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_sse41_asm)
{
    qv_height_in_sse::height_in(pDestination, pSource, imageWidth, planeIndex);
}
