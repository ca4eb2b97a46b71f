// Wrapper QuovantSoftware::qvConvertBGRAToTitle_8u.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"

namespace QuovantSoftware {

// BGRA reads 4 and writes 4 bytes a pixel; in place stays in the cache.
eQvStatus qvConvertBGRAToTitle_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (title_forms::in_place(pDestination, pSource) || title_forms::temporal(pSource, 8))
        qv_convert_bgra_to_title_temporal_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    else
        qv_convert_bgra_to_title_non_temporal_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
