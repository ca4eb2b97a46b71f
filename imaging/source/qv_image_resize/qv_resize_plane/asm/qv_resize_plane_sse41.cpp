// The SSE4.1 rows of the plane resizers. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_in_8u_body.h"
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_out_8u_body.h"

// The 8-bit height reducer, sse41 row.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_sse41_asm)
{
    qv_height_in_sse::height_in(pDestination, pSource, imageWidth, planeIndex);
}

// The 8-bit height enlarger, sse41 row.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_sse41_asm)
{
    qv_height_out_sse::height_out(pDestination, pSource, imageWidth, planeIndex);
}
