// The AVX2 rows of the BGR, BGRX and BGRA to packed 4:2:2, mixing-buffer, QV10 and 4:2:0
// conversions. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_bgr_to_packed_ops.h"
#include "qv_bgr_to_qv10_ops.h"
#include "qv_bgr_to_420_avx2_ops.h"

void qv_convert_bgrx_to_uyvy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::avx2, 4, Order::uyvy>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::avx2, 4, Order::yuy2>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_yvyu_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::avx2, 4, Order::yvyu>::convert(pDestination, pSource);
}

// BGRA to the mixing buffer (packed 4:2:2 in the destination's order, alpha
// in plane 3), AVX2 row.
void qv_convert_bgra_to_xyzy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::avx2, 4, Order::table>::convert(pDestination, pSource);
}

void qv_convert_bgra_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv10_kernel<Isa::avx2, true>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_qv10_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv10_kernel<Isa::avx2, false>::convert(pDestination, pSource);
}

// BGR to I420 and NV12, AVX2 rows: the BGRX rows' arithmetic, each lane of
// pixels loaded on its own so that every result comes out in pixel order.
void qv_convert_bgr_to_i420_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    bgr_to_420_avx2<3, false>::convert(pDestination, pSource, block);
}

void qv_convert_bgr_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    bgr_to_420_avx2<3, true>::convert(pDestination, pSource, block);
}

void qv_convert_bgrx_to_i420_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    bgr_to_420_avx2<4, false>::convert(pDestination, pSource, block);
}

void qv_convert_bgrx_to_nv12_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint8_t* block = qv_get_bgr_to_yuv_constants_avx2_asm(&pDestination->format);
    bgr_to_420_avx2<4, true>::convert(pDestination, pSource, block);
}
