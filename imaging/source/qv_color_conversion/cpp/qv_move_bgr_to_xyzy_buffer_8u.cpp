// Wrapper QuovantSoftware::qvMoveBGRToXYZYBuffer_8u.
#include "qv_color_conversion/qv_rgb_buffer.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"

namespace QuovantSoftware {

eQvStatus qvMoveBGRToXYZYBuffer_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // An odd width is refused as in every other wrapper here: the pairs
    // alone would leave the last column stale and report success.
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    qv_move_bgr_to_xyzy_buffer_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
