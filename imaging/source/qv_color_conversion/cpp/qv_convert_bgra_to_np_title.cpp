// Entry point qvConvertBGRAToNPTitle.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_color_conversion.h"

eQvStatus qvConvertBGRAToNPTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::convert_entry(pDestination, pSource, QV_FORMAT_BGRA, [&] {
        // At full region alpha the NP title is the image itself: copied, or
        // left as it is when both name one plane. The full 32-bit value is
        // compared, so no kernel ever sees 255 (the SSE4.1 multiplier would
        // wrap there).
        if (regionAlpha == 255) {
            if (pDestination->pvPlane[0] == pSource->pvPlane[0])
                return QV_STATUS_OK;
            return QuovantSoftware::qvCopyImage_8u(pDestination, pSource);
        }
        return QuovantSoftware::qvConvertBGRAToNPTitle_8u(pDestination, pSource, regionAlpha);
    });
}
