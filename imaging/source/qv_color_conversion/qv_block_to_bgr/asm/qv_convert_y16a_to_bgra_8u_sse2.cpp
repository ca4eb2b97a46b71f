// Y16A to BGRA, the block alpha carried over, SSE2 row.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"

#include "qv_color_conversion/qv_block_to_bgr/asm/qv_block_to_bgr_ops.h"

void qv_convert_y16a_to_bgra_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_block_to_bgr_rows::block_row<qv_board_block::kY16A, 4, true, false>::convert(pDestination, pSource);
}
