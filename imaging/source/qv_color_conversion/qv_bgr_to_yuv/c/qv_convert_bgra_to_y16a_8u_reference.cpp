// BGRA to Y16A, each pixel's alpha copied unchanged.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_walk.h"

void qv_convert_bgra_to_y16a_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk;
    to_block<4, BlockAlpha::source>(pDestination, pSource, qv_board_block::kY16A);
}
