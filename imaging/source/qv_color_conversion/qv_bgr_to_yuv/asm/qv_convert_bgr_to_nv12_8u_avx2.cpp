// BGR to NV12, AVX2 row: the BGRX row's arithmetic on pixels widened as
// they are loaded.
#include "qv_bgrx_to_420_ops.h"

void qv_convert_bgr_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    to_420_kernel<avx2_vectors, true, 3>::convert(pDestination, pSource, block);
}
