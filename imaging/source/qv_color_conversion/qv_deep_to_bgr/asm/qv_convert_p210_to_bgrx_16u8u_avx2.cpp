// P210 to BGRX, AVX2 row.
// It keeps a unit of its own: beside the other AVX2 rows GCC inlines the
// shared walk otherwise than here, and the row's code would change.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"

#include "qv_color_conversion/qv_deep_to_bgr/asm/qv_deep_to_bgr_ops.h"

void qv_convert_p210_to_bgrx_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert<p210_source, 4, method::avx2>(pDestination, pSource);
}
