// Y32 to BGR, the sample set at the plane pointer (the caller moves it 16 bytes on for set 2).
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_walk.h"

void qv_convert_y32_to_bgr_8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::color_conversion::block_walk;
    convert<3, false>(pDestination, pSource, qv_board_block::kY32);
}
