// S420 to BGR: samples low in 16-bit words at the source's
// declared depths, U and V in planes of their own, one chroma row for two
// luma rows, blended vertically on the second.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/c/qv_deep_to_bgr_reference_forms.h"

void qv_convert_s420_to_bgr_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    QuovantSoftware::color_conversion::deep_walk::paired::s420_image<3>(pDestination, pSource);
}
