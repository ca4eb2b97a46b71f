// Packed 4:2:2 to QV10, AVX2 row: the SSSE3 step on the two 16-byte lanes
// of one 32-byte load side by side, then single pairs.
#include "qv_color_conversion/qv_to_10bit/asm/qv_xyzy_to_qv10_body.h"

void qv_convert_xyzy_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_xyzy_to_qv10::convert<qv_xyzy_to_qv10::V256>(pDestination, pSource);
}
