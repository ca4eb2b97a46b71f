// Planar 4:2:2 to BGRX, fourth byte 255.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_walk.h"

void qv_convert_y422_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::yuv422_walk;
    convert<PlanarSource, 4>(pDestination, pSource, 255);
}
