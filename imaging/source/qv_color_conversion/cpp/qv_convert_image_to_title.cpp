// Dispatcher qvConvertImageToTitle: by the source's format. No handler of
// its own: every function it reaches catches for itself.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

// Picks the title function from the source's format, after the null test that format_of depends
// on, and returns its status unchanged. Unlike the NP title dispatcher it serves BGR too.
eQvStatus qvConvertImageToTitle(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace QuovantSoftware::title_forms;
    if (pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    switch (const uint32_t format = format_of(pSource)) {
    case QV_FORMAT_BGR: return qvConvertBGRToTitle(pDestination, pSource, regionAlpha);
    case QV_FORMAT_BGRA: return qvConvertBGRAToTitle(pDestination, pSource, regionAlpha);
    case QV_FORMAT_UYVY: return qvConvertUYVYToTitle(pDestination, pSource, regionAlpha);
    case QV_FORMAT_YUY2: return qvConvertYUY2ToTitle(pDestination, pSource, regionAlpha);
    case QV_FORMAT_YVYU: return qvConvertYVYUToTitle(pDestination, pSource, regionAlpha);
    // Unsupported means a known title source with no case above; bad format means
    // known_title_source rejects the code.
    default: return known_title_source(format) ? QV_ERROR_UNSUPPORTED : QV_ERROR_BAD_FORMAT;
    }
}
