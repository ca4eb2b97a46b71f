// YUY2 to BGRA, AVX-512BW row.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_packed_to_bgr_ops.h"

void qv_convert_yuy2_to_bgra_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 4, method::avx512bw>::convert(pDestination, pSource, alpha);
}
