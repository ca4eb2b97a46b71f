// FourCC tables, case folding and conversions.
#include "qv_basic/qv_basic_fourcc.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace {

// Checks that FourCC codes are built, upper-cased, turned back into text and matched to colour and
// video formats. The helper lower-cases a code, so each table row is looked up both as stored and
// in lower case. The colour and video tables are walked row by row from code to format, and fixed
// cases cover shared codes, formats without a code and unknown codes. The tests share no state
// apart from the process locale, which one of them sets and puts back.
uint32_t Lower(uint32_t code)
{
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = (code >> (8 * i)) & 0xFF;
        // Adding 0x20 to a letter ends at 0x7A at most, so nothing carries into the next
        // character.
        if (c >= 'A' && c <= 'Z')
            code += 0x20u << (8 * i);
    }
    return code;
}

// A FourCC is the little-endian number of its characters, as the RIFF
// mmioFOURCC macro builds it: "UYVY" is 0x59565955.
TEST(Fourcc, LiteralsAreLittleEndianCharacterCodes)
{
    EXPECT_EQ(qvFourcc("UYVY"), 0x59565955u);
    // A three-letter literal leaves the top byte zero, while "DIB " fills it with a space, 0x20.
    EXPECT_EQ(qvFourcc("BGR"), 0x00524742u);
    EXPECT_EQ(qvFourcc("DIB "), 0x20424944u);
    EXPECT_EQ(QV_FOURCC_NONE, 0x454E4F4Eu);
    // Four characters with no terminator: the conversion must read four and stop.
    const char text[4] = {'u', 'Y', 'v', 'y'};
    EXPECT_EQ(qvGetIntegerFourccANSI(text), qvFourcc("uYvy")) << "case is kept";
    const wchar_t wide[4] = {L'H', L'2', L'6', L'4'};
    EXPECT_EQ(qvGetIntegerFourccWCHAR(wide), qvFourcc("H264"));
}

TEST(Fourcc, UpperCasesOnlyAsciiLetters)
{
    // Even under a locale whose toupper maps other bytes.
    std::setlocale(LC_ALL, "C.UTF-8");
    for (uint32_t position = 0; position < 4; ++position) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            // Puts one byte value into a code of four 'A's. Position 1 with 0x61 gives 0x41416141,
            // and the expected result is 0x41414141.
            const uint32_t code = (0x41414141u & ~(0xFFu << (8 * position))) | (byte << (8 * position));
            const uint32_t expected = (byte >= 'a' && byte <= 'z') ? code - (0x20u << (8 * position)) : code;
            ASSERT_EQ(qvUpFourcc(code), expected) << "byte " << byte << " at " << position;
        }
    }
    std::setlocale(LC_ALL, "C");
}

TEST(Fourcc, LiteralTextIsUpperCasedAndTerminated)
{
    char text[5];
    // The filler makes a missing terminator show up in the comparisons below.
    std::memset(text, 'x', sizeof text);
    qvGetLiteralFourccANSI(text, qvFourcc("yv12"));
    EXPECT_STREQ(text, "YV12");
    qvGetLiteralFourccANSI(text, qvFourcc("bgr"));
    EXPECT_EQ(std::memcmp(text, "BGR\0\0", 5), 0);
    wchar_t wide[5];
    qvGetLiteralFourccWCHAR(wide, qvFourcc("qvmj"));
    EXPECT_EQ(std::wmemcmp(wide, L"QVMJ", 5), 0);
}

TEST(Fourcc, EveryColorFormatRowRoundTrips)
{
    for (const ColorFormatDescription& row : ColorFormats) {
        // Formats sharing a code map back to the first row that holds it.
        eColorFormat first = QV_FORMAT_NONE;
        for (const ColorFormatDescription& other : ColorFormats)
            if (other.fcc == row.fcc) {
                first = other.colorFormat;
                break;
            }
        EXPECT_EQ(qvConvertFourccToColorFormat(row.fcc), first) << row.colorFormat;
        EXPECT_EQ(qvConvertFourccToColorFormat(Lower(row.fcc)), first) << row.colorFormat;
        EXPECT_EQ(qvConvertColorFormatToFourcc(row.colorFormat), row.fcc) << row.colorFormat;
    }
    // Rows run over formats 3 to 34 in value order.
    for (size_t i = 0; i < std::size(ColorFormats); ++i)
        EXPECT_EQ(ColorFormats[i].colorFormat, eColorFormat(3 + i));

    EXPECT_EQ(qvConvertFourccToColorFormat(qvFourcc("uyvy")), QV_FORMAT_UYVY);
    EXPECT_EQ(qvConvertFourccToColorFormat(qvFourcc("Y32")), QV_FORMAT_Y32);
    // Y32A_2 shares its code with another row, so this format converts to the code but does not
    // come back from it.
    EXPECT_EQ(qvConvertColorFormatToFourcc(QV_FORMAT_Y32A_2), qvFourcc("Y32A"));
    EXPECT_EQ(qvConvertColorFormatToFourcc(QV_FORMAT_Y32_2), qvFourcc("Y32"));
    for (eColorFormat format : {QV_FORMAT_NONE, QV_FORMAT_Y416, QV_FORMAT_P010, QV_FORMAT_V210, eColorFormat(99)})
        EXPECT_EQ(qvConvertColorFormatToFourcc(format), QV_FOURCC_NONE) << format;
    EXPECT_EQ(qvConvertFourccToColorFormat(qvFourcc("XXXX")), QV_FORMAT_NONE);
    // Code 0 is no colour format, though the video table below pairs 0 with QV_VIDEO_UNCOMPRESSED.
    EXPECT_EQ(qvConvertFourccToColorFormat(0), QV_FORMAT_NONE);
}

TEST(Fourcc, EveryVideoFormatRowRoundTrips)
{
    // Several codes may name one video format, so rows are checked from code to format, and the
    // preferred table below checks the one code chosen for each format.
    for (const VideoFormatDescription& row : VideoFormats) {
        EXPECT_EQ(qvConvertFourccToVideoFormat(row.fcc), row.videoFormat) << row.fcc;
        EXPECT_EQ(qvConvertFourccToVideoFormat(Lower(row.fcc)), row.videoFormat) << row.fcc;
    }
    struct Case {
        eVideoFormat format;
        uint32_t fcc;
    };
    const Case preferred[] = {
        {QV_VIDEO_UNCOMPRESSED, 0},           {QV_VIDEO_AVC, qvFourcc("H264")},
        {QV_VIDEO_DV, qvFourcc("DVSD")},      {QV_VIDEO_DVCPRO, qvFourcc("DV25")},
        {QV_VIDEO_DVCPRO50, qvFourcc("DV50")}, {QV_VIDEO_DVCPRO100, qvFourcc("DVHD")},
        {QV_VIDEO_KSXD, qvFourcc("KSXD")},    {QV_VIDEO_KSXT, qvFourcc("KSXT")},
        {QV_VIDEO_KSXU, qvFourcc("KSXU")},    {QV_VIDEO_MJPEG, qvFourcc("MJPG")},
        {QV_VIDEO_MMES, qvFourcc("MMES")},    {QV_VIDEO_HEVC, qvFourcc("HEVC")},
        {QV_VIDEO_KSXD10, QV_FOURCC_NONE},    {QV_VIDEO_UNKNOWN, QV_FOURCC_NONE},
        {eVideoFormat(77), QV_FOURCC_NONE},
    };
    for (const Case& c : preferred)
        EXPECT_EQ(qvConvertVideoFormatToFourcc(c.format), c.fcc) << c.format;
    EXPECT_EQ(qvConvertFourccToVideoFormat(qvFourcc("qvh1")), QV_VIDEO_DVCPRO100);
    EXPECT_EQ(qvConvertFourccToVideoFormat(qvFourcc("dib ")), QV_VIDEO_UNCOMPRESSED);
    EXPECT_EQ(qvConvertFourccToVideoFormat(qvFourcc("AVC1")), QV_VIDEO_UNKNOWN);

    int own = 0;
    // Sums the flag over the rows, so adding or dropping a flagged row moves the total off 10.
    for (const VideoFormatDescription& row : VideoFormats)
        own += row.quovantSpecific;
    EXPECT_EQ(own, 10);
}

} // namespace
