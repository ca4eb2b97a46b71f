// Row qv_add_xyzy_to_xyzy_buffer_8u_avx2_asm: 32-byte registers in the main steps.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_mixing_buffer_kernels.h"

namespace qv_add_xyzy_to_xyzy_buffer_8u_namespace {
void qv_add_xyzy_to_xyzy_buffer_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using V = __m256i;
    const auto kernel = qv_mixing::xyzy_to_xyzy<V, false>(pDestination, pSource, regionAlpha);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
}
}
