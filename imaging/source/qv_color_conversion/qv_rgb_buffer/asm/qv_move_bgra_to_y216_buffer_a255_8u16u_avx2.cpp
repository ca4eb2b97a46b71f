// BGRA moved into a Y216 buffer at region alpha 255: AVX2 row, 256-bit main steps.
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_rgb_buffer_ops.h"

namespace qv_move_bgra_to_y216_buffer_a255_8u16u_namespace {
void qv_move_bgra_to_y216_buffer_a255_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_rgb_buffer_rows;
    rgb_buffer_kernel<Isa::avx2, Op::move, Depth::words, true>::run(pDestination, pSource, regionAlpha);
}
}
