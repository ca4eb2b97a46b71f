// Entry point qvConvertTitleToBGRA.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

// pSource is the title; both must be BGRA.
eQvStatus qvConvertTitleToBGRA(const IMAGE* pDestination, const IMAGE* pSource)
{
    return QuovantSoftware::title_forms::convert_entry(pDestination, pSource, QV_FORMAT_BGRA, [&] {
        return QuovantSoftware::qvConvertTitleToBGRA_8u(pDestination, pSource);
    });
}
