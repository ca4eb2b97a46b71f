// P210 TO UYVY/YUY2/YVYU, SSSE3 row: luma and chroma high bytes woven into
// pairs, 16 bytes at a time.
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_rows.h"

#include "qv_color_conversion/qv_deep_to_8bit/asm/qv_deep_to_8bit_ops.h"

void qv_convert_p210_to_xyzy_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_deep_to_8bit_rows::p210_to_xyzy<qv_vectors::v128, qv_deep_to_8bit_rows::sse_finish>(pDestination, pSource);
}
