// Wrapper QuovantSoftware::qvAddY21XToY216Buffer_16u.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_color_conversion/qv_color_conversion.h"

namespace QuovantSoftware {

eQvStatus qvAddY21XToY216Buffer_16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    // The family's weights are 16-bit: 255 never reaches it, the copy is what
    // the cross-fade gives there.
    if (regionAlpha > 254)
        return qvCopyImage_8u(pDestination, pSource);
    qv_add_y21x_to_y216_buffer_16u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
