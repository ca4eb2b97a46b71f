// Wrapper QuovantSoftware::qvAddBGRToTitle_8u.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"

namespace QuovantSoftware {

eQvStatus qvAddBGRToTitle_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    qv_add_bgr_to_title_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
