// P010 to BGR, AVX2 row: the 16-pixel steps of the shared walk with their
// SSSE3 byte placement, built for the AVX2 level it is registered at.
// It keeps a unit of its own: beside the other AVX2 rows GCC inlines the
// shared walk otherwise than here, and the row's code would change.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"

#include "qv_color_conversion/qv_deep_to_bgr/asm/qv_deep_to_bgr_ops.h"

void qv_convert_p010_to_bgr_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert_p010<3, method::ssse3>(pDestination, pSource);
}
