// The AVX-512BW rows of the packed 4:2:2 (UYVY, YUY2) to BGRA conversions. One unit holds an
// instruction set's rows: its name gives them their compiler options.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_packed_to_bgr_ops.h"

void qv_convert_uyvy_to_bgra_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<false, 4, method::avx512bw>::convert(pDestination, pSource, alpha);
}

void qv_convert_yuy2_to_bgra_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 4, method::avx512bw>::convert(pDestination, pSource, alpha);
}
