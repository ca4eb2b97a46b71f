// BGRA to the mixing buffer: packed 4:2:2 in the destination's order and
// the alpha plane.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_walk.h"

void qv_convert_bgra_to_xyzy_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk;
    to_xyzy(pDestination, pSource);
}
