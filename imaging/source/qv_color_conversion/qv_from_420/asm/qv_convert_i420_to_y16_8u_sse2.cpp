// I420 to Y16, SSE2 row-pair driver.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_i420_to_blocks_sse2.h"

void qv_convert_i420_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_blocks_sse2<false>(pDestination, pSource);
}
