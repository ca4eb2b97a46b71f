// Row qv_blend_xyzy_to_xyzy_by_plane_8u_sse3s_asm: 16-byte registers in the main steps.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_mixing_buffer_kernels.h"

namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace {
void qv_blend_xyzy_to_xyzy_by_plane_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using V = __m128i;
    const auto kernel = qv_mixing::xyzy_to_xyzy_by_plane<V>(pDestination, pSource);
    qv_mixing::walker<decltype(kernel)>::rows(kernel, pDestination, pSource, true);
}
}
