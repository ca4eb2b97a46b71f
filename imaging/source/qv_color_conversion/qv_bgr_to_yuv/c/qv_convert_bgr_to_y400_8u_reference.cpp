// BGR to luma only, any width.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_walk.h"

// Hands both images to the shared walk's luma-only path, with 3 as the bytes per source pixel.
void qv_convert_bgr_to_y400_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk;
    to_y400<3>(pDestination, pSource);
}
