// Wrapper QuovantSoftware::qvAddBGRAToTitle_8u.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"

namespace QuovantSoftware {

// Adds read their destination: one family, ordinary stores.
eQvStatus qvAddBGRAToTitle_8u(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    qv_add_bgra_to_title_8u_namespace::impl::p(pDestination, pSource, regionAlpha);
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware
