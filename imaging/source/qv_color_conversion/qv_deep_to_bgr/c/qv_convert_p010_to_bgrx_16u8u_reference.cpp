// P010 to BGRX, fourth byte 255: whole 16-bit words, one interleaved chroma row
// for two luma rows, blended vertically on the second.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/c/qv_deep_to_bgr_reference_forms.h"

void qv_convert_p010_to_bgrx_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    QuovantSoftware::color_conversion::deep_walk::paired::p010_image<4>(pDestination, pSource);
}
