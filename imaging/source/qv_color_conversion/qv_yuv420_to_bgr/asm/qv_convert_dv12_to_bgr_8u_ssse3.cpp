// DV12 to BGR, SSSE3 row.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv420_to_bgr/asm/qv_dv12_to_bgr_ops.h"

// Instantiates the shared DV12 row template for 3-byte pixels, bringing in the next chroma pair
// with one byte-align instruction.
void qv_convert_dv12_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_dv12_to_bgr_rows;
    dv12_row<3, method::ssse3>::convert(pDestination, pSource);
}
