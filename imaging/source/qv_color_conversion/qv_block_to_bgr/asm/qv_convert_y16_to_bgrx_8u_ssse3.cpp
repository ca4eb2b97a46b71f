// Y16 to BGRX, SSSE3 row.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"

#include "qv_color_conversion/qv_block_to_bgr/asm/qv_block_to_bgr_ops.h"

// Turns each Y16 block into sixteen BGRX pixels through block_row's SSSE3 path, with 255 as fourth
// byte.
void qv_convert_y16_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::kY16, 4, false, true>::convert(pDestination, pSource);
}
