// BGR to YUY2 (Y, U, Y, V); chroma of each pair's mean.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_walk.h"

void qv_convert_bgr_to_yuy2_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk;
    to_packed<3, 0, 1, 2, 3>(pDestination, pSource);
}
