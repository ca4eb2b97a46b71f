// YVYU to NV12, SSSE3 row.
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include "qv_color_conversion/qv_to_420/asm/qv_xyzy_to_nv12_ssse3.h"

void qv_convert_yvyu_to_nv12_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_to_420_rows;
    // kYVYU picks the bytes in the 2-pixel steps, where chroma is the two rows' mean rounded up:
    // 10 and 13 give 12.
    convert<nv12_ssse3<qv_conversion_yvyu_to_nv12_shuffle_pattern>>(pDestination, pSource, qv_packed_422::kYVYU);
}
