// The two table actions of the packed 4:2:2 sources that depend on the
// destination's colour space: a reorder, or a copy, unless the destination
// is GRAYSCALE, which takes the grey kernel instead.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

namespace QuovantSoftware::conversion {

template <auto& Family>
eQvStatus reorder_or_grey(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (pDestination->format.colorSpace == GRAYSCALE)
        return qvConvertXYZYToXYZYGrayscale_8u(pDestination, pSource);
    return run_kernel<even_width, Family>(pDestination, pSource);
}

// The same packing into itself: a plane copy, or grey.
inline eQvStatus copy_or_grey(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (pDestination->format.colorSpace == GRAYSCALE)
        return qvConvertXYZYToXYZYGrayscale_8u(pDestination, pSource);
    return qvCopyImage_8u(pDestination, pSource);
}

} // namespace QuovantSoftware::conversion
