// Packed 4:2:2 to Y400, AVX2 row: the SSSE3 shuffles in both lanes, then
// the 64-bit quarters put back in pixel order; source loads unaligned.
#include "qv_color_conversion/qv_luma/asm/qv_y400_body.h"

void qv_convert_xyzy_to_y400_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_y400::to_y400<qv_y400::V256>(pDestination, pSource);
}
