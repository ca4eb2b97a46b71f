// Wrapper QuovantSoftware::qvMoveQV10ToY216Buffer_16u.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

namespace QuovantSoftware {

// Moves a QV10 image into a Y216 buffer under a region alpha. Odd widths are refused first, on
// both routes; an alpha of 255 or more takes the plain conversion and returns its status, so the
// mixing kernel receives 0 to 254.
eQvStatus qvMoveQV10ToY216Buffer_16u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    // At 255 the weights leave the image's widened samples alone.
    if (regionAlpha > 254)
        return qvConvertQV10ToY21X_16u(pDestination, pSource);
    qv_move_qv10_to_y216_buffer_16u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
