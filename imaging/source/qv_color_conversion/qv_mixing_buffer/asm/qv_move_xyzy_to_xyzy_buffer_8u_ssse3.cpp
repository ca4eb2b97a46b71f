// Row qv_move_xyzy_to_xyzy_buffer_8u_sse3s_asm: 16-byte registers in the main steps.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_mixing_buffer_kernels.h"

namespace qv_move_xyzy_to_xyzy_buffer_8u_namespace {
void qv_move_xyzy_to_xyzy_buffer_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    qv_mixing::move_rows<__m128i>(pDestination, pSource, regionAlpha);
    // Streaming stores, where the buffer took them, are visible on return.
    _mm_sfence();
}
}
