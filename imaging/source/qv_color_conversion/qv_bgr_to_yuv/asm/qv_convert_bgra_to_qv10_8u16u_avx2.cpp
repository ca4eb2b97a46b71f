// BGRA to QV10, AVX2 row.
#include "qv_bgr_to_qv10_ops.h"

void qv_convert_bgra_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv10_kernel<Isa::avx2, true>::convert(pDestination, pSource);
}
