// Entry point qvAddYVYUToTitle.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

eQvStatus qvAddYVYUToTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::add_entry(pDestination, pSource, QV_FORMAT_YVYU, [&] {
        return QuovantSoftware::qvAddYVYUToTitle_8u(pDestination, pSource, regionAlpha);
    });
}
