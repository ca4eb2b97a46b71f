// Wrapper QuovantSoftware::qvAddXYZYToY216Buffer_8u16u.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"

namespace QuovantSoftware {

eQvStatus qvAddXYZYToY216Buffer_8u16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    qv_add_xyzy_to_y216_buffer_8u16u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
