// UYVY TO YUY2, SSSE3 row: one byte shuffle per 16 bytes.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shuffle_reorder_ssse3.h"

void qv_convert_uyvy_to_yuy2_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_ssse3<qv_uyvy_to_yuy2_shuffle_pattern>(pDestination, pSource);
}
