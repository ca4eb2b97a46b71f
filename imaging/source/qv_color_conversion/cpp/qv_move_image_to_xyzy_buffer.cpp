// Entry point qvMoveImageToXYZYBuffer: by the source's format; the buffer is
// examined by the function reached. No handler of its own.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_rgb_buffer.h"
#include "qv_services/qv_title_compositing.h"

eQvStatus qvMoveImageToXYZYBuffer(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace QuovantSoftware::title_forms;
    if (pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    switch (format_of(pSource)) {
    case QV_FORMAT_BGR: return qvMoveBGRToXYZYBuffer(pDestination, pSource, regionAlpha);
    case QV_FORMAT_BGRA: return qvMoveBGRAToXYZYBuffer(pDestination, pSource, regionAlpha);
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y216:
    case QV_FORMAT_Y210:
    case QV_FORMAT_QV10: return qvMoveXYZYToXYZYBuffer(pDestination, pSource, regionAlpha);
    default: return QV_ERROR_UNSUPPORTED;
    }
}
