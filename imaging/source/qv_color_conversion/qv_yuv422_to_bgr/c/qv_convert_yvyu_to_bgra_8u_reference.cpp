// YVYU (Y, V, Y, U) to BGRA, alpha's low byte in every pixel.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_walk.h"

void qv_convert_yvyu_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace QuovantSoftware::color_conversion::yuv422_walk;
    convert<YVYUSource, 4>(pDestination, pSource, static_cast<uint8_t>(alpha & 0xFF));
}
