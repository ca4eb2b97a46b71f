// QV10 TO Y400, SSSE3 row: the luma lanes of four groups at a time.
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_rows.h"

#include "qv_color_conversion/qv_qv10_to_8bit/asm/qv_qv10_to_8bit_ops.h"

void qv_convert_qv10_to_y400_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_qv10_to_8bit_rows;
    rows_of<luma_ops<luma_main16, sse_finish>>(pDestination, pSource);
}
