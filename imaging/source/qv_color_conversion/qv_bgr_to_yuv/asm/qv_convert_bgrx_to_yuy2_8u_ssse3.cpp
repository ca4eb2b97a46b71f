// BGRX to YUY2, SSSE3 row.
#include "qv_bgr_to_packed_ops.h"

void qv_convert_bgrx_to_yuy2_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 4, Order::yuy2>::convert(pDestination, pSource);
}
