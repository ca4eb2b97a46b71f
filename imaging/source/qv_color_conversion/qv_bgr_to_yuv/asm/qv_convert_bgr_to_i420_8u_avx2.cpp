// BGR to I420, AVX2 row: the BGRX row's arithmetic, each lane of pixels
// loaded on its own so that every result comes out in pixel order.
#include "qv_bgr_to_420_avx2_ops.h"

void qv_convert_bgr_to_i420_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    bgr_to_420_avx2<3, false>::convert(pDestination, pSource, block);
}
