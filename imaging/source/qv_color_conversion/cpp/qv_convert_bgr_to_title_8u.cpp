// Wrapper QuovantSoftware::qvConvertBGRToTitle_8u.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"

namespace QuovantSoftware {

// BGR reads 3 and writes 4 bytes a pixel; it is never done in place.
eQvStatus qvConvertBGRToTitle_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (title_forms::temporal(pSource, 7))
        qv_convert_bgr_to_title_temporal_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    else
        qv_convert_bgr_to_title_non_temporal_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
