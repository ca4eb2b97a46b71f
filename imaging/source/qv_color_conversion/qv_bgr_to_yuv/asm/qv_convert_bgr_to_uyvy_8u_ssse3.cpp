// BGR to UYVY, SSSE3 row.
#include "qv_bgr_to_packed_ops.h"

void qv_convert_bgr_to_uyvy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 3, Order::uyvy>::convert(pDestination, pSource);
}
