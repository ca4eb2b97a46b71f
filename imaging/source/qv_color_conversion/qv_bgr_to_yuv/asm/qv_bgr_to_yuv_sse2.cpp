// The SSE2 rows of the BGR, BGRX and BGRA to packed 4:2:2 and board-block conversions. One unit
// holds an instruction set's rows: its name gives them their compiler options.

#include "qv_bgr_to_packed_ops.h"
#include "qv_bgr_to_block_ops.h"

// The 3 is the source's bytes per pixel and is fixed at compile time, so the caller must pick the
// row that matches the image. Only the two images are passed on; no coefficient block is fetched
// here, as the 4:2:0 rows do.
void qv_convert_bgr_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::sse2, 3, Order::uyvy>::convert(pDestination, pSource);
}

void qv_convert_bgr_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::sse2, 3, Order::yuy2>::convert(pDestination, pSource);
}

// Differs from the YUY2 row only in the order argument, which exchanges the places of U and V.
void qv_convert_bgr_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::sse2, 3, Order::yvyu>::convert(pDestination, pSource);
}

// With 4 bytes per pixel, pixel 5 starts at byte 20, where a BGR row would look at byte 15.
void qv_convert_bgrx_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::sse2, 4, Order::uyvy>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::sse2, 4, Order::yuy2>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_yvyu_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::sse2, 4, Order::yvyu>::convert(pDestination, pSource);
}

void qv_convert_bgr_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::sse2, 3, Field::none>::convert(pDestination, pSource);
}

// A 3-byte source has no alpha to read, so the fourth field is requested as opaque.
void qv_convert_bgr_to_y16x_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::sse2, 3, Field::opaque>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::sse2, 4, Field::none>::convert(pDestination, pSource);
}

// Field::source needs the 4-byte layout, because the alpha is the pixel's fourth byte.
void qv_convert_bgra_to_y16a_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::sse2, 4, Field::source>::convert(pDestination, pSource);
}
