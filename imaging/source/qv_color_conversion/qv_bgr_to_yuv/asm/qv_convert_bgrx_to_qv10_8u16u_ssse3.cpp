// BGRX to QV10, SSSE3 row.
#include "qv_bgr_to_qv10_ops.h"

void qv_convert_bgrx_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv10_kernel<Isa::ssse3, false>::convert(pDestination, pSource);
}
