// BGRX to QV10, AVX2 row.
#include "qv_bgr_to_qv10_ops.h"

void qv_convert_bgrx_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv10_kernel<Isa::avx2, false>::convert(pDestination, pSource);
}
