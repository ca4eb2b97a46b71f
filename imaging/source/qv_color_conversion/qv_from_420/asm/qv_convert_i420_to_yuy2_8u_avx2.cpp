// I420 to YUY2, AVX2 row-pair driver.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_from_420_packed_avx2.h"

// Runs the shared AVX2 packed 4:2:2 code; the flags choose YUY2 order and separate U and V planes.
void qv_convert_i420_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_from_420_rows::convert_packed_avx2<false, false>(pDestination, pSource);
}
