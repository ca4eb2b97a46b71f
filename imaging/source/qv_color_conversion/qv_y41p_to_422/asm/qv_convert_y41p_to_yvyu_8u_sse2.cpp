// Y41P to YVYU, SSE2 row.
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_rows.h"

#include "qv_color_conversion/qv_y41p_to_422/asm/qv_y41p_ops.h"

// Runs the shared packed row with the YVYU order, which is fixed at compile time.
void qv_convert_y41p_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_y41p_rows::to_packed<qv_packed_422::kYVYU>(pDestination, pSource);
}
