// Y16 to UYVY, SSE2 row.
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"

#include "qv_color_conversion/qv_board_block/asm/qv_y16_to_xyzy_sse2.h"

// Turns each 32-byte Y16 block into 32 bytes of UYVY through from_y16_sse2, chroma ahead of luma
// in each pair.
void qv_convert_y16_to_uyvy_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_board_block_rows;
    convert<from_y16_sse2<to_uyvy, false>>(pDestination, pSource);
}
