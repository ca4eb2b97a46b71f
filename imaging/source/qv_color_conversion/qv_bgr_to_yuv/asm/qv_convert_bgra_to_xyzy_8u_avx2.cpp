// BGRA to the mixing buffer (packed 4:2:2 in the destination's order, alpha
// in plane 3), AVX2 row.
#include "qv_bgr_to_packed_ops.h"

void qv_convert_bgra_to_xyzy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::avx2, 4, Order::table>::convert(pDestination, pSource);
}
