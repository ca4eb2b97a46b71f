// Y16A to BGR; the alpha bytes are never read.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_walk.h"

void qv_convert_y16x_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::block_walk;
    convert<3, false>(pDestination, pSource, qv_board_block::without_alpha(qv_board_block::kY16A));
}
