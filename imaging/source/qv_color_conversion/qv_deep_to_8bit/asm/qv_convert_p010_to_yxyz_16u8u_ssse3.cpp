// P010 TO UYVY/YUY2, SSSE3 row: 4:2:0 chroma brought to every row, luma and
// chroma high bytes woven into pairs.
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_rows.h"

#include "qv_color_conversion/qv_deep_to_8bit/asm/qv_deep_to_8bit_ops.h"

void qv_convert_p010_to_yxyz_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_8bit_rows;
    if (pDestination->format.colorFormat == QV_FORMAT_UYVY)
        p010_to_packed<qv_vectors::v128, weave::uyvy, sse_finish>(pDestination, pSource);
    else
        p010_to_packed<qv_vectors::v128, weave::yuy2, sse_finish>(pDestination, pSource);
}
