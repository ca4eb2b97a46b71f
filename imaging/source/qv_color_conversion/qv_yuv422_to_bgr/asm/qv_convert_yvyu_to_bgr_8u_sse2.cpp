// YVYU to BGR, SSE2 row.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_packed_to_bgr_ops.h"

void qv_convert_yvyu_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 3, method::sse2, true>::convert(pDestination, pSource, 0);
}
