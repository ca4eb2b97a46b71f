// BGRX to Y16; the source's fourth byte is never read.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_walk.h"

void qv_convert_bgrx_to_y16_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk;
    to_block<4, BlockAlpha::none>(pDestination, pSource, qv_board_block::kY16);
}
