// BGRX to Y16 board blocks, SSE2 row.
#include "qv_bgr_to_block_ops.h"

void qv_convert_bgrx_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::sse2, 4, Field::none>::convert(pDestination, pSource);
}
