// Packed 4:2:2 to Y400, SSSE3 row: two shuffles gather the luma of 32
// source bytes into the low and the high half of one vector.
#include "qv_color_conversion/qv_luma/asm/qv_y400_body.h"

void qv_convert_xyzy_to_y400_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_y400::to_y400<qv_y400::V128>(pDestination, pSource);
}
