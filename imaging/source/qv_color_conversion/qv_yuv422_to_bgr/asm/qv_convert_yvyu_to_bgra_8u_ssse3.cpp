// YVYU to BGRA, SSSE3 row.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_packed_to_bgr_ops.h"

void qv_convert_yvyu_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 4, method::ssse3, true>::convert(pDestination, pSource, alpha);
}
