// BGR to Y16A, every alpha byte 255.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_walk.h"

// Reads three-byte pixels and writes the same Y16A layout as the BGRA conversion, with opaque in
// place of source alpha.
void qv_convert_bgr_to_y16x_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::bgr_to_yuv_walk;
    to_block<3, BlockAlpha::opaque>(pDestination, pSource, qv_board_block::kY16A);
}
