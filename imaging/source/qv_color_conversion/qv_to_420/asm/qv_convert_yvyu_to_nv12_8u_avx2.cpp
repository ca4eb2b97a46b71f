// YVYU to NV12, AVX2 row.
#include "qv_color_conversion/qv_to_420/qv_to_420_rows.h"

#include "qv_color_conversion/qv_to_420/asm/qv_xyzy_to_nv12_avx2.h"

void qv_convert_yvyu_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_to_420_rows;
    // The shuffle sorts the 32- and 8-pixel steps, kYVYU indexes the 2-pixel ones; both must
    // describe the same byte order.
    convert<nv12_avx2<qv_conversion_yvyu_to_nv12_shuffle_pattern>>(pDestination, pSource, qv_packed_422::kYVYU);
}
