// Y41P to BGR: chroma in quarter steps between its sites.
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_rows.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_walk.h"

void qv_convert_y41p_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    QuovantSoftware::color_conversion::y4xx_walk::y41p<3>(pDestination, pSource);
}
