// QV10 TO UYVY/YUY2/YVYU, SSSE3 row: one shuffle and one set of multipliers
// per order put the bytes straight into the destination order.
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_8bit/asm/qv_qv10_to_8bit_ops.h"

void qv_convert_qv10_to_xyzy_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_qv10_to_8bit_rows;
    switch (pDestination->format.colorFormat) {
    case QV_FORMAT_UYVY: return rows_of<packed_ops<kPackedUYVY, uyvy_order>>(pDestination, pSource);
    case QV_FORMAT_YVYU: return rows_of<packed_ops<kPackedYVYU, yvyu_order>>(pDestination, pSource);
    default: return rows_of<packed_ops<kPackedYUY2, yuy2_order>>(pDestination, pSource);
    }
}
