// Wrapper QuovantSoftware::qvAddBGRAToY216Buffer_8u16u.
#include "qv_color_conversion/qv_rgb_buffer.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"

namespace QuovantSoftware {

eQvStatus qvAddBGRAToY216Buffer_8u16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (regionAlpha == 255)
        qv_add_bgra_to_y216_buffer_a255_8u16u_namespace::impl::p(pDestination, pSource, regionAlpha);
    else
        qv_add_bgra_to_y216_buffer_8u16u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
