// Wrapper QuovantSoftware::qvMoveXYZYToXYZYBuffer_8u.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"

namespace QuovantSoftware {

// Runs the 8-bit mixing kernel after refusing an odd width, since two neighbouring pixels share
// one U and one V and a lone last pixel has no complete group.
eQvStatus qvMoveXYZYToXYZYBuffer_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    qv_move_xyzy_to_xyzy_buffer_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
