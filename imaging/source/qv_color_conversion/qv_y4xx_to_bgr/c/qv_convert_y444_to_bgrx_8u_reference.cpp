// Y444 to BGRX, fourth byte 255.
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_rows.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_walk.h"

// Forwards to the shared 4:4:4 walk with four-byte pixels; an empty image returns with nothing
// written.
void qv_convert_y444_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    QuovantSoftware::color_conversion::y4xx_walk::y444<4>(pDestination, pSource);
}
