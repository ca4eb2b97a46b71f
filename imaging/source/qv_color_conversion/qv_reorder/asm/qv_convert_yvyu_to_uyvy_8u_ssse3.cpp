// YVYU TO UYVY, SSSE3 row: one byte shuffle per 16 bytes.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shuffle_reorder_ssse3.h"

void qv_convert_yvyu_to_uyvy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_ssse3<qv_yvyu_to_uyvy_shuffle_pattern>(pDestination, pSource);
}
