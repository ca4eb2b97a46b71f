// Entry point qvConvertUYVYToTitle.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

eQvStatus qvConvertUYVYToTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::convert_pairs_entry(pDestination, pSource, QV_FORMAT_UYVY, [&] {
        return QuovantSoftware::qvConvertUYVYToTitle_8u(pDestination, pSource, regionAlpha);
    });
}
