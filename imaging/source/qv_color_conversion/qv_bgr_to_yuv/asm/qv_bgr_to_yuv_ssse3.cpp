// The SSSE3 rows of the BGR, BGRX and BGRA to packed 4:2:2, board-block, mixing-buffer and QV10
// conversions. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_bgr_to_packed_ops.h"
#include "qv_bgr_to_block_ops.h"
#include "qv_bgr_to_qv10_ops.h"

// The sse3s in these names means SSSE3, as the Isa argument shows, so the CPU must support SSSE3
// and not just SSE3. Apart from that argument the call is the same as in the SSE2 row.
void qv_convert_bgr_to_uyvy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 3, Order::uyvy>::convert(pDestination, pSource);
}

void qv_convert_bgr_to_yuy2_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 3, Order::yuy2>::convert(pDestination, pSource);
}

void qv_convert_bgr_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 3, Order::yvyu>::convert(pDestination, pSource);
}

// The 4 steps over the unused X byte as part of each pixel; B, G and R stay at offsets 0, 1 and 2.
void qv_convert_bgrx_to_uyvy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 4, Order::uyvy>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_yuy2_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 4, Order::yuy2>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_yvyu_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    packed_kernel<Isa::ssse3, 4, Order::yvyu>::convert(pDestination, pSource);
}

// BGRA to the mixing buffer (packed 4:2:2 in the destination's order, alpha
// in plane 3), SSSE3 row.
void qv_convert_bgra_to_xyzy_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    // Order::table stands where the other packed rows name a fixed order, so this one
    // instantiation serves destinations of differing byte order.
    packed_kernel<Isa::ssse3, 4, Order::table>::convert(pDestination, pSource);
}

void qv_convert_bgr_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::ssse3, 3, Field::none>::convert(pDestination, pSource);
}

// Shares its kernel and pixel size with the plain Y16 row; only the Field argument separates them.
void qv_convert_bgr_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::ssse3, 3, Field::opaque>::convert(pDestination, pSource);
}

void qv_convert_bgrx_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::ssse3, 4, Field::none>::convert(pDestination, pSource);
}

// Takes the same 4-byte pixels as the BGRX row, but Field::source makes the fourth byte count as
// alpha, so the two are not interchangeable.
void qv_convert_bgra_to_y16a_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    block_kernel<Isa::ssse3, 4, Field::source>::convert(pDestination, pSource);
}

// The flag is true for BGRA and false for BGRX; no pixel size is passed, since both sources use 4
// bytes.
void qv_convert_bgra_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv10_kernel<Isa::ssse3, true>::convert(pDestination, pSource);
}

// With false, the fourth byte is treated as X, not as alpha.
void qv_convert_bgrx_to_qv10_8u16u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv10_kernel<Isa::ssse3, false>::convert(pDestination, pSource);
}
