// QV10 to BGR: 10-bit samples shifted to 16-bit scale, the
// odd pixel's chroma the exact mean of two groups.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/c/qv_deep_to_bgr_reference_forms.h"

void qv_convert_qv10_to_bgr_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    QuovantSoftware::color_conversion::deep_walk::paired::qv10_image<3>(pDestination, pSource);
}
