// BGRA to the mixing buffer (packed 4:2:2 in the destination's order, alpha
// in plane 3), SSSE3 row.
#include "qv_bgr_to_packed_ops.h"

void qv_convert_bgra_to_xyzy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 4, Order::table>::convert(pDestination, pSource);
}
