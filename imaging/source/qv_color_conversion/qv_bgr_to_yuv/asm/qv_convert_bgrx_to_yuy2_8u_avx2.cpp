// BGRX to YUY2, AVX2 row.
#include "qv_bgr_to_packed_ops.h"

void qv_convert_bgrx_to_yuy2_8u_avx2_asm(const IMAGE *pDestination,
                                         const IMAGE *pSource) {
  packed_kernel<Isa::avx2, 4, Order::yuy2>::convert(pDestination, pSource);
}
