// UYVY to BGRA, AVX-512 VBMI row (byte permutes gather the chroma pairs and place the BGRA bytes).
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_packed_to_bgr_ops.h"

void qv_convert_uyvy_to_bgra_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<false, 4, method::avx512vbmi>::convert(pDestination, pSource, alpha);
}
