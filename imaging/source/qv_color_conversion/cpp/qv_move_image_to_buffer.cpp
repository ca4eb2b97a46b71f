// Entry point qvMoveImageToBuffer: routes by both formats and screens the
// buffer itself, so a pairing it does not serve is -8 where the function
// reached would say -3. The 16-bit and QV10 sources are not served here.
#include "qv_color_conversion/qv_mixing_buffer.h"

#include "qv_color_conversion/qv_title_forms.h"
#include "qv_color_conversion/qv_rgb_buffer.h"

eQvStatus qvMoveImageToBuffer(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using QuovantSoftware::title_forms::is;
    if (pDestination == nullptr || pSource == nullptr)
        return QV_ERROR_NULL_POINTER;
    const bool toBgr = is(pDestination, QV_FORMAT_BGR);
    const bool toBuffer = is(pDestination, QV_FORMAT_UYVY) || is(pDestination, QV_FORMAT_YUY2) ||
                          is(pDestination, QV_FORMAT_Y216);
    if (is(pSource, QV_FORMAT_BGR) && toBuffer)
        return qvMoveBGRToXYZYBuffer(pDestination, pSource, regionAlpha);
    if (is(pSource, QV_FORMAT_BGRA) && toBgr)
        return qvMoveBGRAToBGRBuffer(pDestination, pSource);
    if (is(pSource, QV_FORMAT_BGRA) && toBuffer)
        return qvMoveBGRAToXYZYBuffer(pDestination, pSource, regionAlpha);
    if ((is(pSource, QV_FORMAT_UYVY) || is(pSource, QV_FORMAT_YUY2) || is(pSource, QV_FORMAT_YVYU)) && toBuffer)
        return qvMoveXYZYToXYZYBuffer(pDestination, pSource, regionAlpha);
    return QV_ERROR_UNSUPPORTED;
}
