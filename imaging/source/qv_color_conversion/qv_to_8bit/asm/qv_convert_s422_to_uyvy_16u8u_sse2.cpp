// S422 to UYVY, SSE2 row.
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_rows.h"

#include "qv_color_conversion/qv_to_8bit/asm/qv_s422_to_packed_sse2.h"

// Runs the shared row loop with chroma in the even bytes and luma in the odd.
void qv_convert_s422_to_uyvy_16u8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_to_8bit_rows::convert_s422_sse2<true>(pDestination, pSource);
}
