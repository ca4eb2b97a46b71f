// Windows bitmap headers and Video-for-Windows result codes at the library's edge.
#pragma once

#include "qv_basic/qv_stream_types.h"

struct tagBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression; // FourCC, or 0 for uncompressed RGB
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14);
static_assert(offsetof(BITMAPINFOHEADER, biCompression) == 16);

inline constexpr int32_t ICERR_OK = 0;
inline constexpr int32_t ICERR_UNSUPPORTED = -1;
inline constexpr int32_t ICERR_BADFORMAT = -2;
inline constexpr int32_t ICERR_MEMORY = -3;
inline constexpr int32_t ICERR_BADPARAM = -6;
inline constexpr int32_t ICERR_BADSIZE = -7;
inline constexpr int32_t ICERR_BADHANDLE = -8;
inline constexpr int32_t ICERR_ABORT = -10;
inline constexpr int32_t ICERR_ERROR = -100;
inline constexpr int32_t ICERR_BADIMAGESIZE = -201;

// Clears the format, then takes the colour format from biCompression (a
// FourCC; QV_FORMAT_NONE when unknown), or for biCompression 0 BGR at 24
// bits and BGRA above; fewer bits: QV_ERROR_BAD_FORMAT with the format
// cleared. A negative width or height is refused with QV_ERROR_BAD_SIZE
// before anything is written.
eQvStatus qvSetUpImageFormatByBitmapInfo(IMAGE_FORMAT* pImageFormat, const BITMAPINFOHEADER* pFormat);

// Clears the description, then fills the native size and colour format, the
// compression and the upper-cased FourCC from the header. Negative sizes as
// above.
eQvStatus qvSetUpStreamInfoByBitmapInfo(QV_VIDEO_STREAM_INFO* pStreamInfo, const BITMAPINFOHEADER* pFormat);

// The ICERR code of a status; ICERR_ERROR for anything without its own code,
// positive statuses included.
int32_t qvConvertStatusToLResult(eQvStatus status);
