// FourCC conversions and look-ups.
#include "qv_basic/qv_basic_fourcc.h"

// Works on one byte at a time from the lowest, changing only a to z; digits, spaces and zero bytes
// pass through. For example "nv12", 0x3231766E, becomes 0x3231564E.
uint32_t qvUpFourcc(uint32_t nFourcc)
{
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t c = (nFourcc >> (8 * i)) & 0xFF;
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        result |= c << (8 * i);
    }
    return result;
}

void qvGetLiteralFourccANSI(char cFourcc[5], uint32_t nFourcc)
{
    const uint32_t up = qvUpFourcc(nFourcc);
    for (int i = 0; i < 4; ++i)
        cFourcc[i] = static_cast<char>((up >> (8 * i)) & 0xFF);
    // The terminator takes the fifth element, which is why the array needs room for five.
    cFourcc[4] = 0;
}

void qvGetLiteralFourccWCHAR(wchar_t wFourcc[5], uint32_t nFourcc)
{
    const uint32_t up = qvUpFourcc(nFourcc);
    for (int i = 0; i < 4; ++i)
        wFourcc[i] = static_cast<wchar_t>((up >> (8 * i)) & 0xFF);
    wFourcc[4] = 0;
}

uint32_t qvGetIntegerFourccANSI(const char cFourcc[4])
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code |= static_cast<uint32_t>(static_cast<unsigned char>(cFourcc[i])) << (8 * i);
    return code;
}

uint32_t qvGetIntegerFourccWCHAR(const wchar_t wFourcc[4])
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code |= (static_cast<uint32_t>(wFourcc[i]) & 0xFF) << (8 * i);
    return code;
}

eColorFormat qvConvertFourccToColorFormat(uint32_t nFourcc)
{
    const uint32_t up = qvUpFourcc(nFourcc);
    // Rows are compared with the upper-cased code, so the table's codes must be in upper case to
    // be found.
    for (const ColorFormatDescription& row : ColorFormats)
        if (row.fcc == up)
            return row.colorFormat;
    return QV_FORMAT_NONE;
}

uint32_t qvConvertColorFormatToFourcc(eColorFormat colorFormat)
{
    // The first matching row wins, so row order decides the answer if several codes share one
    // color format.
    for (const ColorFormatDescription& row : ColorFormats)
        if (row.colorFormat == colorFormat)
            return row.fcc;
    return QV_FOURCC_NONE;
}

eVideoFormat qvConvertFourccToVideoFormat(uint32_t nFourcc)
{
    const uint32_t up = qvUpFourcc(nFourcc);
    for (const VideoFormatDescription& row : VideoFormats)
        if (row.fcc == up)
            return row.videoFormat;
    return QV_VIDEO_UNKNOWN;
}

uint32_t qvConvertVideoFormatToFourcc(eVideoFormat videoFormat)
{
    for (const VideoFormatDescription& row : VideoFormats)
        if (row.videoFormat == videoFormat)
            return row.fcc;
    return QV_FOURCC_NONE;
}
