// Y32 to BGRX, the set at the plane pointer, fourth byte 255.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_walk.h"

void qv_convert_y32_to_bgrx_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::block_walk;
    convert<4, false>(pDestination, pSource, qv_board_block::kY32);
}
