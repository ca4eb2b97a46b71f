// Entry point qvConvertBGRToTitle.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

eQvStatus qvConvertBGRToTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::convert_entry(pDestination, pSource, QV_FORMAT_BGR, [&] {
        return QuovantSoftware::qvConvertBGRToTitle_8u(pDestination, pSource, regionAlpha);
    });
}
