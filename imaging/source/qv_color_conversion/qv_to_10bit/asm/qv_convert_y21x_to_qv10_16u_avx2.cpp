// Y210/Y216 to QV10, AVX2 row: two 32-byte loads regrouped so that each
// lane holds eight consecutive pixels, the SSSE3 step in both lanes, then
// single pairs.
#include "qv_color_conversion/qv_to_10bit/asm/qv_y21x_to_qv10_body.h"

void qv_convert_y21x_to_qv10_16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_y21x_to_qv10::convert<qv_y21x_to_qv10::V256>(pDestination, pSource);
}
