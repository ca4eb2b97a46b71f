// Bitmap-header set-up and status translation for Video-for-Windows callers.
#include "qv_basic/qv_vfw_codec_functions.h"

#include "qv_basic/qv_basic_fourcc.h"

#include <cstring>

eQvStatus qvSetUpImageFormatByBitmapInfo(IMAGE_FORMAT* pImageFormat, const BITMAPINFOHEADER* pFormat)
{
    if (!pImageFormat || !pFormat)
        return QV_ERROR_NULL_POINTER;
    // A negative biHeight marks a top-down bitmap in Windows; such headers are refused, not
    // flipped.
    if (pFormat->biWidth < 0 || pFormat->biHeight < 0)
        return QV_ERROR_BAD_SIZE;
    *pImageFormat = IMAGE_FORMAT{};
    // Zero is BI_RGB, where the bit count alone selects the format. A FourCC that the table lacks
    // does not fail here: colorFormat becomes QV_FORMAT_NONE and the call still succeeds.
    if (pFormat->biCompression != 0) {
        pImageFormat->colorFormat = qvConvertFourccToColorFormat(pFormat->biCompression);
    } else if (pFormat->biBitCount == 24) {
        pImageFormat->colorFormat = QV_FORMAT_BGR;
    } else if (pFormat->biBitCount > 24) {
        pImageFormat->colorFormat = QV_FORMAT_BGRA;
    } else {
        // Uncompressed depths below 24 bits end here, after the output format has already been
        // reset.
        return QV_ERROR_BAD_FORMAT;
    }
    pImageFormat->dimension = {static_cast<uint32_t>(pFormat->biWidth), static_cast<uint32_t>(pFormat->biHeight)};
    return QV_STATUS_OK;
}

eQvStatus qvSetUpStreamInfoByBitmapInfo(QV_VIDEO_STREAM_INFO* pStreamInfo, const BITMAPINFOHEADER* pFormat)
{
    if (!pStreamInfo || !pFormat)
        return QV_ERROR_NULL_POINTER;
    if (pFormat->biWidth < 0 || pFormat->biHeight < 0)
        return QV_ERROR_BAD_SIZE;
    std::memset(static_cast<void*>(pStreamInfo), 0, sizeof *pStreamInfo);
    pStreamInfo->nativeFormat.dimension = {static_cast<uint32_t>(pFormat->biWidth),
                                           static_cast<uint32_t>(pFormat->biHeight)};
    // The same code is looked up as a pixel format and as a compressed format. A table that lacks
    // it yields QV_FORMAT_NONE or QV_VIDEO_UNKNOWN, so callers must inspect the fields, as the
    // status is QV_STATUS_OK either way.
    pStreamInfo->nativeFormat.colorFormat = qvConvertFourccToColorFormat(pFormat->biCompression);
    pStreamInfo->compression = qvConvertFourccToVideoFormat(pFormat->biCompression);
    pStreamInfo->fourcc = qvUpFourcc(pFormat->biCompression);
    return QV_STATUS_OK;
}

// The mapping cannot be reversed: a null pointer and a missing initialization both become
// ICERR_BADHANDLE. Statuses without a case of their own, such as QV_STATUS_DATA_ISNT_ENOUGH,
// become ICERR_ERROR, so a new status needs its own case to stay distinguishable.
int32_t qvConvertStatusToLResult(eQvStatus status)
{
    switch (status) {
    case QV_STATUS_OK: return ICERR_OK;
    case QV_ERROR_FAILED: return ICERR_ERROR;
    case QV_ERROR_NULL_POINTER: return ICERR_BADHANDLE;
    case QV_ERROR_BAD_FORMAT: return ICERR_BADFORMAT;
    case QV_ERROR_BAD_SIZE: return ICERR_BADSIZE;
    case QV_ERROR_BAD_SIZE_ALIGN: return ICERR_BADIMAGESIZE;
    case QV_ERROR_EXCEPTION_OCCURED: return ICERR_ABORT;
    case QV_ERROR_ALLOCATION: return ICERR_MEMORY;
    case QV_ERROR_UNSUPPORTED: return ICERR_UNSUPPORTED;
    case QV_ERROR_INVALID_PARAMETER: return ICERR_BADPARAM;
    case QV_ERROR_NOT_INITIALIZED: return ICERR_BADHANDLE;
    default: return ICERR_ERROR;
    }
}
