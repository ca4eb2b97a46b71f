// Y32A to BGRX from set 2, which the kernel finds by itself: a Y32A_2 image
// arrives unchanged. Set 2 has no alpha; the fourth byte is 255.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_walk.h"

void qv_convert_y32x_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::block_walk;
    convert<4, false>(pDestination, pSource, qv_board_block::kY32ASet2);
}
