// QV10 to BGRX, SSSE3 row.
// It keeps a unit of its own: beside the P210 to BGRX row GCC inlines the
// shared walk otherwise than here, and the row's code would change.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"

#include "qv_color_conversion/qv_deep_to_bgr/asm/qv_deep_to_bgr_ops.h"

void qv_convert_qv10_to_bgrx_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert<qv10_source, 4, method::ssse3>(pDestination, pSource);
}
