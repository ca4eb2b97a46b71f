// Row qv_add_y21x_to_y216_buffer_16u_sse3s_asm: 16-byte registers in the main steps.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_mixing_buffer_kernels.h"

namespace qv_add_y21x_to_y216_buffer_16u_namespace {
void qv_add_y21x_to_y216_buffer_16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using V = __m128i;
    const auto kernel = qv_mixing::into_y216<V, false, true>(pSource, regionAlpha);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, false);
    // Streaming stores (and the Y216 rows' ordinary ones) are visible on return.
    _mm_sfence();
}
}
