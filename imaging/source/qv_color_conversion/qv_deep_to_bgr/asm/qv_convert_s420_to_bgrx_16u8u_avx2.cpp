// S420 to BGRX, AVX2 row.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"

#include "qv_color_conversion/qv_deep_to_bgr/asm/qv_deep_to_bgr_ops.h"

void qv_convert_s420_to_bgrx_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert_s420<4, method::avx2>(pDestination, pSource);
}
