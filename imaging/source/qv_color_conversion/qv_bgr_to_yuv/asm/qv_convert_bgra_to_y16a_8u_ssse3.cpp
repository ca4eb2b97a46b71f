// BGRA to Y16A board blocks, SSSE3 row.
#include "qv_bgr_to_block_ops.h"

void qv_convert_bgra_to_y16a_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::ssse3, 4, Field::source>::convert(pDestination, pSource);
}
