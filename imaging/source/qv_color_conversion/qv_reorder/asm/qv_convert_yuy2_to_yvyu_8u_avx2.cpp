// YUY2 TO YVYU, AVX2 row: the byte shuffle in both 16-byte lanes.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shuffle_reorder_avx2.h"

void qv_convert_yuy2_to_yvyu_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_avx2<qv_conversion_xyzy_to_yxyz_shuffle_pattern[1]>(pDestination, pSource);
}
