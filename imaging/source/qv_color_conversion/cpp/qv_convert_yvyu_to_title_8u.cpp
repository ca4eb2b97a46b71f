// Wrapper QuovantSoftware::qvConvertYVYUToTitle_8u.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"

namespace QuovantSoftware {

// 2 bytes read and 4 written a pixel; a 4:2:2 source is never the title.
eQvStatus qvConvertYVYUToTitle_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (title_forms::temporal(pSource, 6))
        qv_convert_yvyu_to_title_temporal_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    else
        qv_convert_yvyu_to_title_non_temporal_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
