// Y32A to BGRA from set 1, its alpha copied unchanged.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_walk.h"

void qv_convert_y32a_to_bgra_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::block_walk;
    convert<4, true>(pDestination, pSource, qv_board_block::kY32A);
}
