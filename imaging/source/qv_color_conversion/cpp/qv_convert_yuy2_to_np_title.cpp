// Entry point qvConvertYUY2ToNPTitle: the BGRA conversion with the region
// alpha as its alpha byte.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

eQvStatus qvConvertYUY2ToNPTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    return QuovantSoftware::title_forms::convert_entry(pDestination, pSource, QV_FORMAT_YUY2, [&] {
        return QuovantSoftware::qvConvertYUY2ToBGRA_8u(pDestination, pSource, regionAlpha);
    });
}
