// DV12 (V on even luma rows, U on odd ones) to BGRX, fourth byte 255.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_walk.h"

void qv_convert_dv12_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::yuv420_walk;
    convert<4>(pDestination, pSource, true, Siting::alternate);
}
