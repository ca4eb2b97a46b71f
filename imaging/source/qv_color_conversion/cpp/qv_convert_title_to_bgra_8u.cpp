// Wrapper QuovantSoftware::qvConvertTitleToBGRA_8u.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"

namespace QuovantSoftware {

eQvStatus qvConvertTitleToBGRA_8u(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (title_forms::in_place(pDestination, pSource) || title_forms::temporal(pSource, 8))
        qv_convert_title_to_bgra_temporal_8u_namespace::impl::p(pDestination, pSource);
    else
        qv_convert_title_to_bgra_non_temporal_8u_namespace::impl::p(pDestination, pSource);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
