// UYVY (U, Y, V, Y) to BGR.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_walk.h"

void qv_convert_uyvy_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::yuv422_walk;
    convert<UYVYSource, 3>(pDestination, pSource, 0);
}
