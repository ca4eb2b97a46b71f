// Y32A set 1 to BGR, alpha unread, SSE2 row.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"

#include "qv_color_conversion/qv_block_to_bgr/asm/qv_block_to_bgr_ops.h"

void qv_convert_y32x_to_bgr_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::without_alpha(qv_board_block::kY32A), 3, false, false>::convert(pDestination, pSource);
}
