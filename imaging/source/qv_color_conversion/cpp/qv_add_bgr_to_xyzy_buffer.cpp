// Entry point qvAddBGRToXYZYBuffer.
#include "qv_color_conversion/qv_rgb_buffer.h"

#include "qv_color_conversion/qv_title_forms.h"

eQvStatus qvAddBGRToXYZYBuffer(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace QuovantSoftware;
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (!title_forms::is(pSource, QV_FORMAT_BGR))
        return QV_ERROR_BAD_FORMAT;
    if (!title_forms::same_size(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    // The buffer's format is looked at inside the guard, after the sizes.
    return title_forms::guarded([&] {
        if (title_forms::is(pDestination, QV_FORMAT_UYVY) || title_forms::is(pDestination, QV_FORMAT_YUY2))
            return qvAddBGRToXYZYBuffer_8u(pDestination, pSource, regionAlpha);
        if (title_forms::is(pDestination, QV_FORMAT_Y216))
            return qvAddBGRToY216Buffer_8u16u(pDestination, pSource, regionAlpha);
        return QV_ERROR_BAD_FORMAT;
    });
}
