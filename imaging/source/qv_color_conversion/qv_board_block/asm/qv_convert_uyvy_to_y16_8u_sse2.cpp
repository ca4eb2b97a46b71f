// UYVY to Y16, SSE2 row.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_xyzy_to_y16_sse2.h"

// Turns each 32 bytes of UYVY into one 32-byte Y16 block through to_y16_sse2, with no alpha block.
void qv_convert_uyvy_to_y16_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_sse2<sse2_uyvy, false>>(pDestination, pSource);
}
