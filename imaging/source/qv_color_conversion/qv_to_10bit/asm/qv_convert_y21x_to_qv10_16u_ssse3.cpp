// Y210/Y216 to QV10, SSSE3 row: 16 pixels a step (64 bytes in, 40 out),
// every lane shifted down to its top ten bits, then single pairs.
#include "qv_color_conversion/qv_to_10bit/asm/qv_y21x_to_qv10_body.h"

void qv_convert_y21x_to_qv10_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_y21x_to_qv10::convert<qv_y21x_to_qv10::V128>(pDestination, pSource);
}
