// Entry point qvMoveBGRAToBGRBuffer: checked, not implemented.
#include "qv_color_conversion/qv_rgb_buffer.h"

#include "qv_color_conversion/qv_title_forms.h"

// Checks the arguments of a BGRA to BGR move, null pointers first, then formats, then sizes, and
// answers a valid pair with the not-implemented status. No pixel is written on any path.
eQvStatus qvMoveBGRAToBGRBuffer(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware;
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (!title_forms::is(pSource, QV_FORMAT_BGRA) || !title_forms::is(pDestination, QV_FORMAT_BGR))
        return QV_ERROR_BAD_FORMAT;
    if (!title_forms::same_size(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    return QV_ERROR_NOT_IMPLEMENTED;
}
