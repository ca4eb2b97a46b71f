// NV12 to YUY2, SSE2 row-pair driver.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_from_420_packed_sse2.h"

// Runs the shared SSE2 packed 4:2:2 code; the flags choose YUY2 order and an interleaved UV plane.
void qv_convert_nv12_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_sse2<false, true>(pDestination, pSource);
}
