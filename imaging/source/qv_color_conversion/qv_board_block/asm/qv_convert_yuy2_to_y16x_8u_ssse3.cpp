// YUY2 to Y16X, SSSE3 row.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_xyzy_to_y16_ssse3.h"

// Sorts YUY2 into 48-byte Y16X blocks through to_y16_ssse3; table entry 1 is the YUY2 pattern,
// true adds the alpha block.
void qv_convert_yuy2_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_ssse3<qv_conversion_xyzy_to_y16_shuffle_pattern[1], true>>(pDestination, pSource);
}
