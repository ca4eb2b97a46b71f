// Entry point qvConvertUYVYToNPTitle: the BGRA conversion with the region
// alpha as its alpha byte.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

eQvStatus qvConvertUYVYToNPTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::convert_entry(pDestination, pSource, QV_FORMAT_UYVY, [&] {
        return QuovantSoftware::qvConvertUYVYToBGRA_8u(pDestination, pSource, regionAlpha);
    });
}
