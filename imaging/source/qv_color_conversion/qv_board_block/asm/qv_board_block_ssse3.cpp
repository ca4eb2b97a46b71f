// The SSSE3 rows of the packed 4:2:2 to board-block (Y16, Y16X) conversions. One unit holds an
// instruction set's rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_xyzy_to_y16_ssse3.h"

// Regroups packed 4:2:2 pixels into Y16 or Y16X blocks with byte shuffles. Each entry point fixes
// a shuffle pattern and the output layout as template arguments, and the shared convert template
// then runs the block type over the rows of the destination's size.
void qv_convert_uyvy_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    // The pattern index follows the source byte order: 0 for UYVY, 1 for YUY2 and 2 for YVYU. A
    // mismatched index would still compile but mix up the samples.
    convert<to_y16_ssse3<qv_conversion_xyzy_to_y16_shuffle_pattern[0], false>>(pDestination, pSource);
}

void qv_convert_yuy2_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_ssse3<qv_conversion_xyzy_to_y16_shuffle_pattern[1], false>>(pDestination, pSource);
}

void qv_convert_yvyu_to_y16_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_ssse3<qv_conversion_xyzy_to_y16_shuffle_pattern[2], false>>(pDestination, pSource);
}

void qv_convert_uyvy_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    // Y16X reuses the Y16 pattern of the same source order; only the flag changes, adding the
    // alpha bytes to each block.
    convert<to_y16_ssse3<qv_conversion_xyzy_to_y16_shuffle_pattern[0], true>>(pDestination, pSource);
}

void qv_convert_yuy2_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_ssse3<qv_conversion_xyzy_to_y16_shuffle_pattern[1], true>>(pDestination, pSource);
}

void qv_convert_yvyu_to_y16x_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<to_y16_ssse3<qv_conversion_xyzy_to_y16_shuffle_pattern[2], true>>(pDestination, pSource);
}
