// Four-character codes of colour formats and compressions, and their tables.
#pragma once

#include "qv_basic/qv_stream_types.h"

#include <iterator>

// A FourCC is the little-endian number of its four characters: the first
// character is the low byte. Shorter literals leave the high bytes zero
// ("BGR" is 'B', 'G', 'R', 0).
template <size_t N>
constexpr uint32_t qvFourcc(const char (&text)[N])
{
    static_assert(N >= 2 && N <= 5, "a FourCC has one to four characters");
    uint32_t code = 0;
    for (size_t i = 0; i + 1 < N; ++i)
        code |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return code;
}

inline constexpr uint32_t QV_FOURCC_NONE = qvFourcc("NONE");

struct ColorFormatDescription {
    eColorFormat colorFormat;
    uint32_t fcc;
};

// Formats 3 to 34 in value order. Y32 and Y32_2 share "Y32", Y32A and
// Y32A_2 share "Y32A": the first row of a code wins when mapping back.
inline constexpr ColorFormatDescription ColorFormats[] = {
    {QV_FORMAT_BGR, qvFourcc("BGR")},    {QV_FORMAT_BGRA, qvFourcc("BGRA")},   {QV_FORMAT_AYUV, qvFourcc("AYUV")},
    {QV_FORMAT_Y444, qvFourcc("Y444")},  {QV_FORMAT_UYVY, qvFourcc("UYVY")},   {QV_FORMAT_YUY2, qvFourcc("YUY2")},
    {QV_FORMAT_YVYU, qvFourcc("YVYU")},  {QV_FORMAT_Y16, qvFourcc("Y16")},     {QV_FORMAT_Y16A, qvFourcc("Y16A")},
    {QV_FORMAT_Y32, qvFourcc("Y32")},    {QV_FORMAT_Y32_2, qvFourcc("Y32")},   {QV_FORMAT_Y32A, qvFourcc("Y32A")},
    {QV_FORMAT_Y32A_2, qvFourcc("Y32A")}, {QV_FORMAT_Y422, qvFourcc("Y422")},  {QV_FORMAT_I420, qvFourcc("I420")},
    {QV_FORMAT_YV12, qvFourcc("YV12")},  {QV_FORMAT_NV12, qvFourcc("NV12")},   {QV_FORMAT_NV11, qvFourcc("NV11")},
    {QV_FORMAT_Y41P, qvFourcc("Y41P")},  {QV_FORMAT_YVU9, qvFourcc("YVU9")},   {QV_FORMAT_IMC1, qvFourcc("IMC1")},
    {QV_FORMAT_IMC2, qvFourcc("IMC2")},  {QV_FORMAT_IMC3, qvFourcc("IMC3")},   {QV_FORMAT_IMC4, qvFourcc("IMC4")},
    {QV_FORMAT_Y400, qvFourcc("Y400")},  {QV_FORMAT_DV12, qvFourcc("DV12")},   {QV_FORMAT_BGR8, qvFourcc("BGR8")},
    {QV_FORMAT_S400, qvFourcc("S400")},  {QV_FORMAT_S420, qvFourcc("S420")},   {QV_FORMAT_S422, qvFourcc("S422")},
    {QV_FORMAT_P420, qvFourcc("P420")},  {QV_FORMAT_P422, qvFourcc("P422")},
};
static_assert(std::size(ColorFormats) == 32);

struct VideoFormatDescription {
    eVideoFormat videoFormat;
    uint32_t fcc;
    uint32_t quovantSpecific; // 1 for the library's own codes
};

// The first row of a compression is its preferred code.
inline constexpr VideoFormatDescription VideoFormats[] = {
    {QV_VIDEO_UNCOMPRESSED, 0, 0},
    {QV_VIDEO_UNCOMPRESSED, qvFourcc("DIB "), 0},
    {QV_VIDEO_UNCOMPRESSED, qvFourcc("UYVY"), 0},
    {QV_VIDEO_UNCOMPRESSED, qvFourcc("YUY2"), 0},
    {QV_VIDEO_AVC, qvFourcc("H264"), 0},
    {QV_VIDEO_DV, qvFourcc("DVSD"), 0},
    {QV_VIDEO_DV, qvFourcc("QVDV"), 1},
    {QV_VIDEO_DVCPRO, qvFourcc("DV25"), 0},
    {QV_VIDEO_DVCPRO, qvFourcc("QV25"), 1},
    {QV_VIDEO_DVCPRO50, qvFourcc("DV50"), 0},
    {QV_VIDEO_DVCPRO50, qvFourcc("QV50"), 1},
    {QV_VIDEO_DVCPRO100, qvFourcc("DVHD"), 0},
    {QV_VIDEO_DVCPRO100, qvFourcc("DVH1"), 0},
    {QV_VIDEO_DVCPRO100, qvFourcc("QVH1"), 1},
    {QV_VIDEO_KSXD, qvFourcc("KSXD"), 1},
    {QV_VIDEO_KSXT, qvFourcc("KSXT"), 1},
    {QV_VIDEO_KSXU, qvFourcc("KSXU"), 1},
    {QV_VIDEO_MJPEG, qvFourcc("MJPG"), 0},
    {QV_VIDEO_MJPEG, qvFourcc("QVMJ"), 1},
    {QV_VIDEO_MMES, qvFourcc("MMES"), 0},
    {QV_VIDEO_MMES, qvFourcc("QVIF"), 1},
    {QV_VIDEO_MMES, qvFourcc("QVES"), 1},
    {QV_VIDEO_HEVC, qvFourcc("HEVC"), 0},
};
static_assert(std::size(VideoFormats) == 23);

// Upper-cases each byte in 'a'..'z' (ASCII only, whatever the locale).
uint32_t qvUpFourcc(uint32_t nFourcc);

// The four bytes, low byte first, upper-cased, then a terminating 0.
void qvGetLiteralFourccANSI(char cFourcc[5], uint32_t nFourcc);
void qvGetLiteralFourccWCHAR(wchar_t wFourcc[5], uint32_t nFourcc);

// c0 | c1 << 8 | c2 << 16 | c3 << 24, case kept. Each character contributes
// its low byte: codes are expected to be ASCII.
uint32_t qvGetIntegerFourccANSI(const char cFourcc[4]);
uint32_t qvGetIntegerFourccWCHAR(const wchar_t wFourcc[4]);

// Case-insensitive look-ups; QV_FORMAT_NONE / QV_VIDEO_UNKNOWN when no row
// holds the code. The reverse look-ups give "NONE" for a value without a row.
eColorFormat qvConvertFourccToColorFormat(uint32_t nFourcc);
uint32_t qvConvertColorFormatToFourcc(eColorFormat colorFormat);
eVideoFormat qvConvertFourccToVideoFormat(uint32_t nFourcc);
uint32_t qvConvertVideoFormatToFourcc(eVideoFormat videoFormat);
