// BGR to Y16X board blocks, SSSE3 row.
#include "qv_bgr_to_block_ops.h"

void qv_convert_bgr_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::ssse3, 3, Field::opaque>::convert(pDestination, pSource);
}
