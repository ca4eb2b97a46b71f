// NV12 to BGRX, AVX-512 VBMI driver and its even- and odd-row workers.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv420_to_bgr/asm/qv_i420_to_bgrx_ops.h"

namespace {

using namespace qv_i420_to_bgrx_rows;
using row_t = i420_row<method::avx512vbmi, 2>;

void qv_convert_nv12_to_bgrx_8u_even_row_avx512vbmi_asm(uint8_t*& d, const uint8_t*& y, const uint8_t*& c, uint32_t n,
                                                  row_setup k)
{
    const uint8_t* v = c + 1;
    row_t{k.k, k.stream}.row<false>(d, y, c, v, n, {});
}

void qv_convert_nv12_to_bgrx_8u_odd_row_avx512vbmi_asm(uint8_t*& d, const uint8_t*& y, const uint8_t*& c, uint32_t n,
                                                 row_setup k, ptrdiff_t cStride)
{
    const uint8_t* v = c + 1;
    row_t{k.k, k.stream}.row<true>(d, y, c, v, n, {nullptr, nullptr, cStride, cStride});
}

} // namespace

void qv_convert_nv12_to_bgrx_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert_interleaved<method::avx512vbmi>(pDestination, pSource, qv_convert_nv12_to_bgrx_8u_even_row_avx512vbmi_asm,
                                       qv_convert_nv12_to_bgrx_8u_odd_row_avx512vbmi_asm);
}
