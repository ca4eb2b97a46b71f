// BGRX to I420, AVX2 row.
#include "qv_bgr_to_420_avx2_ops.h"

// Fetches the coefficient block for the destination format, then converts four-byte pixels with
// it.
void qv_convert_bgrx_to_i420_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    bgr_to_420_avx2<4, false>::convert(pDestination, pSource, block);
}
