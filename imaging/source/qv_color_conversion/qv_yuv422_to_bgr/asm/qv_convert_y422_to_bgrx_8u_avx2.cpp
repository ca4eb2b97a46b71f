// Y422 to BGRX, AVX2 row.
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_y422_to_bgr_ops.h"

void qv_convert_y422_to_bgrx_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_y422_to_bgr_rows;
    convert<y422_source<method::avx2>, 4, method::avx2>(pDestination, pSource);
}
