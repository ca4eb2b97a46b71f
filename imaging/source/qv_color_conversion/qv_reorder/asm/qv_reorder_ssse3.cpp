// The SSSE3 rows of the packed 4:2:2 byte-order conversions (UYVY, YUY2, YVYU). The reorders take
// one byte shuffle per 16 bytes. One unit holds an instruction set's rows: its name gives them
// their compiler options.

#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shuffle_reorder_ssse3.h"

void qv_convert_uyvy_to_yuy2_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_ssse3<qv_uyvy_to_yuy2_shuffle_pattern>(pDestination, pSource);
}

void qv_convert_uyvy_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_ssse3<qv_conversion_xyzy_to_yxyz_shuffle_pattern[0]>(pDestination, pSource);
}

void qv_convert_yuy2_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_ssse3<qv_conversion_xyzy_to_yxyz_shuffle_pattern[1]>(pDestination, pSource);
}

void qv_convert_yvyu_to_uyvy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_ssse3<qv_yvyu_to_uyvy_shuffle_pattern>(pDestination, pSource);
}
