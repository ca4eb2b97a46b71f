// BGRA moved into an 8-bit buffer: SSSE3 row, 128-bit registers.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_rgb_buffer_ops.h"

namespace qv_move_bgra_to_xyzy_buffer_8u_namespace {
void qv_move_bgra_to_xyzy_buffer_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_rgb_buffer_rows;
    rgb_buffer_kernel<Isa::ssse3, Op::move, Depth::bytes, false>::run(pDestination, pSource, regionAlpha);
}
}
