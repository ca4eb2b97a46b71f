// Entry point qvConvertBGRAToTitle.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

// Passes convert_entry the BGRA format code and a lambda that calls the 8-bit wrapper, the step
// that picks the kernel.
eQvStatus qvConvertBGRAToTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::convert_entry(pDestination, pSource, QV_FORMAT_BGRA, [&] {
        return QuovantSoftware::qvConvertBGRAToTitle_8u(pDestination, pSource, regionAlpha);
    });
}
