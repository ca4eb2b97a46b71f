// Wrapper QuovantSoftware::qvBlendQV10ToY216ByPlane_16u.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"

namespace QuovantSoftware {

eQvStatus qvBlendQV10ToY216ByPlane_16u(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    qv_blend_qv10_to_y216_by_plane_16u_namespace::impl::p(pDestination, pSource);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
