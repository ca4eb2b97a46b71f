// Wrapper QuovantSoftware::qvAddYUY2ToTitle_8u.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"

namespace QuovantSoftware {

eQvStatus qvAddYUY2ToTitle_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    qv_add_yuy2_to_title_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
