// Dispatcher qvConvertImageToNPTitle: by the source's format; BGR has no
// NP title. No handler of its own.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

// Routes a source to its NP title function by the source's format alone. The null test has to come
// first because format_of reads the source; the destination and regionAlpha are passed on
// untested.
eQvStatus qvConvertImageToNPTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace QuovantSoftware::title_forms;
    if (pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    switch (const uint32_t format = format_of(pSource)) {
    case QV_FORMAT_BGR: return QV_ERROR_UNSUPPORTED;
    case QV_FORMAT_BGRA: return qvConvertBGRAToNPTitle(pDestination, pSource, regionAlpha);
    case QV_FORMAT_UYVY: return qvConvertUYVYToNPTitle(pDestination, pSource, regionAlpha);
    case QV_FORMAT_YUY2: return qvConvertYUY2ToNPTitle(pDestination, pSource, regionAlpha);
    case QV_FORMAT_YVYU: return qvConvertYVYUToNPTitle(pDestination, pSource, regionAlpha);
    // Separates a known title source without a case here from a code that is no title source.
    default: return known_title_source(format) ? QV_ERROR_UNSUPPORTED : QV_ERROR_BAD_FORMAT;
    }
}
