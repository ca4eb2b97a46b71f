// Packed 4:2:2 to QV10, SSSE3 row: 16 pixels a step as two 8-pixel loads,
// then single pairs.
#include "qv_color_conversion/qv_to_10bit/asm/qv_xyzy_to_qv10_body.h"

void qv_convert_xyzy_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_xyzy_to_qv10::convert<qv_xyzy_to_qv10::V128>(pDestination, pSource);
}
