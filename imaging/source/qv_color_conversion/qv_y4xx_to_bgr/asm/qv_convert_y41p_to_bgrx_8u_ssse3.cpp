// Y41P to BGRX, SSSE3 row.
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_rows.h"

#include "qv_color_conversion/qv_y4xx_to_bgr/asm/qv_y41p_to_bgr_ops.h"

// Selects four-byte pixels and the SSSE3 branches of the shared row template at compile time.
void qv_convert_y41p_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_y41p_to_bgr_rows::y41p_row<4, true>::convert(pDestination, pSource);
}
