// Bitmap headers and Video-for-Windows result codes.
#include "qv_basic/qv_vfw_codec_functions.h"

#include "qv_basic/qv_basic_fourcc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks how a BITMAPINFOHEADER is turned into an image format or a stream description, and how a
// status becomes a Video-for-Windows result. Header builds the input: what is not passed in is
// zero, except biSize and the single plane. Where it matters which fields a call writes, the
// output is filled with junk first, so that a field left alone shows up.
BITMAPINFOHEADER Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    return h;
}

TEST(BitmapInfo, ImageFormat)
{
    struct Case {
        BITMAPINFOHEADER header;
        eQvStatus status;
        eColorFormat format;
    };
    // With compression 0 the bit count picks the format: 24 gives BGR, 32 gives BGRA and 16 is
    // refused. A non-zero compression is looked up as a four-character code, and lower case is
    // accepted.
    const Case cases[] = {
        {Header(720, 576, 24, 0), QV_STATUS_OK, QV_FORMAT_BGR},
        {Header(720, 576, 32, 0), QV_STATUS_OK, QV_FORMAT_BGRA},
        {Header(720, 576, 16, qvFourcc("uyvy")), QV_STATUS_OK, QV_FORMAT_UYVY},
        {Header(720, 576, 12, qvFourcc("YV12")), QV_STATUS_OK, QV_FORMAT_YV12},
        {Header(720, 576, 16, qvFourcc("ABCD")), QV_STATUS_OK, QV_FORMAT_NONE}, // unknown codes still succeed
        {Header(720, 576, 16, 0), QV_ERROR_BAD_FORMAT, QV_FORMAT_NONE},         // cleared first
    };
    for (const Case& c : cases) {
        IMAGE_FORMAT format;
        std::memset(&format, 0xAB, sizeof format);
        EXPECT_EQ(qvSetUpImageFormatByBitmapInfo(&format, &c.header), c.status);
        EXPECT_EQ(format.colorFormat, c.format);
        EXPECT_EQ(format.colorSpace, DEFAULT);
        EXPECT_EQ(format.bitDepthMinus8, 0);
        if (c.status == QV_STATUS_OK) {
            EXPECT_EQ(format.dimension.width, 720u);
            EXPECT_EQ(format.dimension.height, 576u);
        }
    }

    // Negative sizes would read as sizes near 2^32: refused, nothing written.
    for (const BITMAPINFOHEADER& header : {Header(-720, 576, 24, 0), Header(720, -576, 24, 0)}) {
        IMAGE_FORMAT format;
        std::memset(&format, 0xAB, sizeof format);
        const IMAGE_FORMAT before = format;
        // Read as unsigned, -720 would be 4294966576. Unlike the bad format above, which clears
        // the output before failing, a bad size is found before the first write.
        EXPECT_EQ(qvSetUpImageFormatByBitmapInfo(&format, &header), QV_ERROR_BAD_SIZE);
        EXPECT_EQ(std::memcmp(&format, &before, sizeof format), 0);
    }
    const BITMAPINFOHEADER header = Header(1, 1, 24, 0);
    IMAGE_FORMAT format{};
    EXPECT_EQ(qvSetUpImageFormatByBitmapInfo(nullptr, &header), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvSetUpImageFormatByBitmapInfo(&format, nullptr), QV_ERROR_NULL_POINTER);
}

TEST(BitmapInfo, StreamInfo)
{
    QV_VIDEO_STREAM_INFO info;
    std::memset(&info, 0xAB, sizeof info);
    const BITMAPINFOHEADER dv = Header(720, 576, 24, qvFourcc("dvsd"));
    ASSERT_EQ(qvSetUpStreamInfoByBitmapInfo(&info, &dv), QV_STATUS_OK);
    EXPECT_EQ(info.nativeFormat.dimension.width, 720u);
    EXPECT_EQ(info.nativeFormat.dimension.height, 576u);
    // The code is known as a compression but not as a pixel format, so the native format is NONE
    // and the call still succeeds; the 24 bits a pixel do not turn it into BGR.
    EXPECT_EQ(info.nativeFormat.colorFormat, QV_FORMAT_NONE);
    EXPECT_EQ(info.compression, QV_VIDEO_DV);
    // The code is stored in upper case although the header held it in lower case.
    EXPECT_EQ(info.fourcc, qvFourcc("DVSD"));
    EXPECT_EQ(info.frameRate, 0u);
    EXPECT_EQ(info.fixedSampleSize, 0u);
    EXPECT_EQ(info.pPrivateFormat, nullptr);
    EXPECT_EQ(info.level, QV_LEVEL_DEFAULT);

    const BITMAPINFOHEADER uyvy = Header(64, 32, 16, qvFourcc("UYVY"));
    ASSERT_EQ(qvSetUpStreamInfoByBitmapInfo(&info, &uyvy), QV_STATUS_OK);
    EXPECT_EQ(info.nativeFormat.colorFormat, QV_FORMAT_UYVY);
    EXPECT_EQ(info.compression, QV_VIDEO_UNCOMPRESSED);

    const BITMAPINFOHEADER negative = Header(64, -32, 16, qvFourcc("UYVY"));
    EXPECT_EQ(qvSetUpStreamInfoByBitmapInfo(&info, &negative), QV_ERROR_BAD_SIZE);
    // 32 is left from the uyvy call, since info is not refilled in between.
    EXPECT_EQ(info.nativeFormat.dimension.height, 32u) << "nothing written";
    EXPECT_EQ(qvSetUpStreamInfoByBitmapInfo(nullptr, &uyvy), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvSetUpStreamInfoByBitmapInfo(&info, nullptr), QV_ERROR_NULL_POINTER);
}

TEST(StatusToLResult, EveryStatus)
{
    struct Case {
        int32_t status;
        int32_t icerr;
    };
    // A status without a result of its own becomes -100, the positive ones here included. Two
    // statuses can share a result, as -2 and -10 both give -8, so the status cannot be recovered
    // from it.
    const Case cases[] = {
        {0, 0},    {-1, -100}, {-2, -8},    {-3, -2},   {-4, -7},    {-5, -201}, {-6, -10},
        {-7, -3},  {-8, -1},   {-9, -6},    {-10, -8},  {1, -100},   {2, -100},  {258, -100},
        {-11, -100}, {-13, -100}, {-25, -100}, {-26, -100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvConvertStatusToLResult(eQvStatus(c.status)), c.icerr) << c.status;
}

} // namespace
