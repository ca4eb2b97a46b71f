// YVYU to title, temporal build, SSE2 row.
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_rows.h"

#include "qv_color_conversion/qv_packed_422_title/asm/qv_packed_422_title_ops.h"

namespace qv_convert_yvyu_to_title_temporal_8u_namespace {
// Hands both images and regionAlpha on unchanged; byte order and instruction set are template
// arguments fixed here, so this function never tests the source's format.
void qv_convert_yvyu_to_title_temporal_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::yvyu, false, method::sse2>::convert(pDestination, pSource, regionAlpha);
}
}
