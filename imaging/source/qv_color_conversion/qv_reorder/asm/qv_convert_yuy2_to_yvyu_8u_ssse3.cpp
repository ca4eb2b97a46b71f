// YUY2 TO YVYU, SSSE3 row: one byte shuffle per 16 bytes.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shuffle_reorder_ssse3.h"

void qv_convert_yuy2_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_ssse3<qv_conversion_xyzy_to_yxyz_shuffle_pattern[1]>(pDestination, pSource);
}
