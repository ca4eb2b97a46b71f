// Dispatcher qvConvertTitleToImage: by the title's format; only BGRA titles
// exist. No handler of its own.
#include "qv_color_conversion/qv_title_compositing.h"

#include "qv_color_conversion/qv_title_forms.h"

eQvStatus qvConvertTitleToImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace QuovantSoftware::title_forms;
    if (pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    const uint32_t format = format_of(pSource);
    if (format == QV_FORMAT_BGRA)
        return qvConvertTitleToBGRA(pDestination, pSource);
    const bool known = format == QV_FORMAT_BGR || (format >= QV_FORMAT_AYUV && format <= QV_FORMAT_Y16A) ||
                       (format >= QV_FORMAT_Y422 && format <= QV_FORMAT_IMC4);
    return known ? QV_ERROR_UNSUPPORTED : QV_ERROR_BAD_FORMAT;
}
