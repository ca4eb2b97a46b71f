// Entry point qvConvertYUY2ToTitle.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

// Hands the conversion to convert_pairs_entry as a callable, with YUY2 as the source format, so
// the wrapper runs only if that helper calls it.
eQvStatus qvConvertYUY2ToTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::convert_pairs_entry(pDestination, pSource, QV_FORMAT_YUY2, [&] {
        return QuovantSoftware::qvConvertYUY2ToTitle_8u(pDestination, pSource, regionAlpha);
    });
}
