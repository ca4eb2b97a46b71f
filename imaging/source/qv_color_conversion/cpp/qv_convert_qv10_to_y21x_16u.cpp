// Wrapper QuovantSoftware::qvConvertQV10ToY21X_16u.
#include "qv_color_conversion/qv_convert_packed_422.h"

#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_families.h"

namespace QuovantSoftware {

eQvStatus qvConvertQV10ToY21X_16u(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (pSource->format.dimension.width % 2 != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    qv_convert_qv10_to_y21x_16u_namespace::impl::p(pDestination, pSource);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
