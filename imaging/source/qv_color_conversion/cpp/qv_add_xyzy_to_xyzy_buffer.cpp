// Entry point qvAddXYZYToXYZYBuffer: checks in order, then inside the guard
// the pairing of source and buffer; a source with an alpha plane is blended
// by it and the region alpha plays no part.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_title_forms.h"

namespace {

using namespace QuovantSoftware;
using title_forms::is;

bool is_packed_8u(const IMAGE* image)
{
    return is(image, QV_FORMAT_UYVY) || is(image, QV_FORMAT_YUY2) || is(image, QV_FORMAT_YVYU);
}

eQvStatus add_by_pairing(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // Only tested for null here; the blend reads it.
    const bool byPlane = pSource->pvPlane[ALPHA_PLANE] != nullptr;
    if (is(pDestination, QV_FORMAT_Y216)) {
        if (is_packed_8u(pSource))
            return byPlane ? qvBlendXYZYToY216ByPlane_8u16u(pDestination, pSource)
                           : qvAddXYZYToY216Buffer_8u16u(pDestination, pSource, regionAlpha);
        if (is(pSource, QV_FORMAT_Y216) || is(pSource, QV_FORMAT_Y210))
            return byPlane ? qvBlendY21XToY216ByPlane_16u(pDestination, pSource)
                           : qvAddY21XToY216Buffer_16u(pDestination, pSource, regionAlpha);
        if (is(pSource, QV_FORMAT_QV10))
            return byPlane ? qvBlendQV10ToY216ByPlane_16u(pDestination, pSource)
                           : qvAddQV10ToY216Buffer_16u(pDestination, pSource, regionAlpha);
        return QV_ERROR_BAD_FORMAT;
    }
    if (is_packed_8u(pSource))
        return byPlane ? qvBlendXYZYToXYZYByPlane_8u(pDestination, pSource)
                       : qvAddXYZYToXYZYBuffer_8u(pDestination, pSource, regionAlpha);
    return QV_ERROR_BAD_FORMAT;
}

} // namespace

eQvStatus qvAddXYZYToXYZYBuffer(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (!is(pDestination, QV_FORMAT_UYVY) && !is(pDestination, QV_FORMAT_YUY2) && !is(pDestination, QV_FORMAT_Y216))
        return QV_ERROR_BAD_FORMAT;
    if (!title_forms::same_size(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    return title_forms::guarded([&] { return add_by_pairing(pDestination, pSource, regionAlpha); });
}
