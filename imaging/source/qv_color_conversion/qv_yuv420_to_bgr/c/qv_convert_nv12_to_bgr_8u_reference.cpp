// NV12 to BGR.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_walk.h"

// Writes three bytes a pixel from interleaved chroma, the top source row landing in the
// destination's last row.
void qv_convert_nv12_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::yuv420_walk;
    convert<3>(pDestination, pSource, true, Siting::cosited);
}
