// I420 to BGR, AVX2 driver and its even- and odd-row workers.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv420_to_bgr/asm/qv_i420_to_bgrx_ops.h"

namespace {

using namespace qv_i420_to_bgrx_rows;
using row_t = i420_row<method::avx2, 1, 3>;

// Hands two row workers to the shared convert template, which walks the source downwards and the
// destination upwards. The even worker reads one chroma row; the odd one averages it with the row
// a stride further on. Both advance the caller's pointers, which convert then moves to the next
// row.
void qv_convert_i420_to_bgr_8u_even_row_avx2_asm(uint8_t*& d, const uint8_t*& y, const uint8_t*& u, const uint8_t*& v,
                                                 uint32_t n, row_setup k)
{
    row_t{k.k, k.stream, k.k16}.row<false>(d, y, u, v, n, {});
}

void qv_convert_i420_to_bgr_8u_odd_row_avx2_asm(uint8_t*& d, const uint8_t*& y, const uint8_t*& u, const uint8_t*& v,
                                                uint32_t n, row_setup k, ptrdiff_t uStride, ptrdiff_t vStride)
{
    // The row code uses only the two strides from this struct, so its pointers stay null.
    row_t{k.k, k.stream, k.k16}.row<true>(d, y, u, v, n, {nullptr, nullptr, uStride, vStride});
}

} // namespace

void qv_convert_i420_to_bgr_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    convert<method::avx2, 3>(pDestination, pSource, qv_convert_i420_to_bgr_8u_even_row_avx2_asm,
                             qv_convert_i420_to_bgr_8u_odd_row_avx2_asm);
}
