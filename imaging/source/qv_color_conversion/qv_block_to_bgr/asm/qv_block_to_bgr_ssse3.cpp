// The SSSE3 rows of the board-block (Y16, Y16X, Y16A, Y32, Y32X, Y32A) to BGR, BGRX and BGRA
// conversions. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"

#include "qv_color_conversion/qv_block_to_bgr/asm/qv_block_to_bgr_ops.h"

// Each function fixes block_row's layout, output bytes and alpha handling, then leaves the work to
// convert, which reads source rows downwards and writes destination rows from the last one up.
// Widths must be multiples of 16: at 40, row would write 32 pixels and stop. The unit must be
// compiled with SSSE3 enabled, since block_row keeps that code behind __SSSE3__.
void qv_convert_y16_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::kY16, 3, false, true>::convert(pDestination, pSource);
}

void qv_convert_y16_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::kY16, 4, false, true>::convert(pDestination, pSource);
}

void qv_convert_y16a_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    // Copying alpha compiles only for a layout that has alpha and for 4 output bytes.
    qv_block_to_bgr_rows::block_row<qv_board_block::kY16A, 4, true, true>::convert(pDestination, pSource);
}

void qv_convert_y16x_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    // kY16 would not do here: Y16A blocks are longer, so the step between blocks differs.
    qv_block_to_bgr_rows::block_row<qv_board_block::without_alpha(qv_board_block::kY16A), 3, false, true>::convert(pDestination, pSource);
}

void qv_convert_y32_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::kY32, 3, false, true>::convert(pDestination, pSource);
}

void qv_convert_y32_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::kY32, 4, false, true>::convert(pDestination, pSource);
}

void qv_convert_y32a_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::kY32A, 4, true, true>::convert(pDestination, pSource);
}

void qv_convert_y32x_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::without_alpha(qv_board_block::kY32A), 3, false, true>::convert(pDestination, pSource);
}

void qv_convert_y32x_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The layout itself points at set 2, so the plane pointer is not moved.
    qv_block_to_bgr_rows::block_row<qv_board_block::kY32ASet2, 4, false, true>::convert(pDestination, pSource);
}
