// UYVY to Y422, AVX2 row.
#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_packed_to_planar_avx2.h"

void qv_convert_uyvy_to_y422_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_packed_to_planar_rows::packed_to_y422_avx2<qv_packed_422::kUYVY>(pDestination, pSource);
}
