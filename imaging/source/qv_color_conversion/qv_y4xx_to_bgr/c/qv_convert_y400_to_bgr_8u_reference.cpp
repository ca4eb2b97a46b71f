// Y400 to BGR: neutral chroma through the source's matrix.
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_rows.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_walk.h"

void qv_convert_y400_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    QuovantSoftware::color_conversion::y4xx_walk::y400<3>(pDestination, pSource);
}
