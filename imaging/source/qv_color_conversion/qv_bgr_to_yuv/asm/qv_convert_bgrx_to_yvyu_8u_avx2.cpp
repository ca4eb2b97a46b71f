// BGRX to YVYU, AVX2 row.
#include "qv_bgr_to_packed_ops.h"

void qv_convert_bgrx_to_yvyu_8u_avx2_asm(const IMAGE *pDestination,
                                         const IMAGE *pSource) {
  packed_kernel<Isa::avx2, 4, Order::yvyu>::convert(pDestination, pSource);
}
