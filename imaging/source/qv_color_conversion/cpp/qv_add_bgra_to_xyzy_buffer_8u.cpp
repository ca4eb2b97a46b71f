// Wrapper QuovantSoftware::qvAddBGRAToXYZYBuffer_8u.
#include "qv_color_conversion/qv_rgb_buffer.h"

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"

namespace QuovantSoftware {

// Region alpha 255 has its own family: the general rows keep the weight
// (r + 1)(A + 1) in 16 bits, which holds up to r = 254.
eQvStatus qvAddBGRAToXYZYBuffer_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (regionAlpha == 255)
        qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    else
        qv_add_bgra_to_xyzy_buffer_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
