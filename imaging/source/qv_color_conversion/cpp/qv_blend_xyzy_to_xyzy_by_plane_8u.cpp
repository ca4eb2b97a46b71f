// Wrapper QuovantSoftware::qvBlendXYZYToXYZYByPlane_8u.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"

namespace QuovantSoftware {

eQvStatus qvBlendXYZYToXYZYByPlane_8u(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    qv_blend_xyzy_to_xyzy_by_plane_8u_namespace::impl::p(pDestination, pSource);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
