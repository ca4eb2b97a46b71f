// Entry point qvAddBGRAToTitle.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

eQvStatus qvAddBGRAToTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::add_entry(pDestination, pSource, QV_FORMAT_BGRA, [&] {
        return QuovantSoftware::qvAddBGRAToTitle_8u(pDestination, pSource, regionAlpha);
    });
}
