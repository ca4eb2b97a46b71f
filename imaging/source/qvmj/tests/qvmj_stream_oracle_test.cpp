// The picture parser on JPEG pictures written by cjpeg and ffmpeg at test time:
// baseline pictures with the standard tables are read, the rest refused.
#include "qvmj/qvmj_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qv_test_system/codec_fixture.h"

namespace {

using namespace QuovantSoftware::qvmj;
using QuovantSoftware::jpeg::bitstream::GetSegments;
using QuovantSoftware::jpeg::bitstream::SEGMENT;

// ITU-T T.81 Table K.1 and K.2 first rows: cjpeg's tables at quality 50.
constexpr uint16_t kK1Row0[8] = {16, 11, 10, 16, 24, 40, 51, 61};
constexpr uint16_t kK2Row0[8] = {17, 18, 24, 47, 99, 99, 99, 99};

struct Parsed {
    int32_t result = -99;
    FIELD_INFO pic{};
    uint16_t luma[64]{};
    uint16_t chroma[64]{};
};

Parsed Parse(const std::vector<uint8_t>& bytes)
{
    std::vector<SEGMENT> segs;
    GetSegments(segs, bytes.data(), bytes.size());
    Parsed p;
    p.pic._lpwLumaQT = p.luma;
    p.pic._lpwChromaQT = p.chroma;
    size_t segIdx = 0;
    p.result = CStreamReaderMJPG().InitFieldInfo(p.pic, 0, bytes.data(), bytes.size(), segs, segIdx);
    return p;
}

class QvmjOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("cjpeg"))
            GTEST_SKIP() << "ffmpeg or cjpeg missing";
    }
    std::vector<uint8_t> Cjpeg(int w, int h, const std::string& options)
    {
        const qvts::CodecFixture f = qvts::MakeCjpegFixture("testsrc2", w, h, options);
        EXPECT_TRUE(f.ok()) << f.error;
        return f.stream;
    }
    std::vector<uint8_t> Ffmpeg(int w, int h, const std::string& pixelFormat)
    {
        const qvts::CodecFixture f = qvts::MakeFfmpegMjpegFixture(w, h, pixelFormat);
        EXPECT_TRUE(f.ok()) << f.error;
        return f.stream;
    }
};

TEST_F(QvmjOracle, CjpegPicturesAreReadOrRefused)
{
    struct Case {
        int w, h;
        const char* options;
        int32_t result;
        uint16_t lumaV;
        const char* why;
    };
    const Case kCases[] = {
        {720, 288, "-sample 2x1 -quality 50", 0, 1, "4:2:2, two tables (K.1, K.2 at quality 50)"},
        {1000, 64, "-sample 2x2 -quality 50", 0, 2, "4:2:0"},
        {1920, 32, "-sample 2x1 -quality 50 -qslots 0", 0, 1, "one table for all components"},
        {720, 64, "-sample 2x1 -quality 50 -restart 1", QV_ERROR_UNSUPPORTED, 0, "restart markers"},
        {720, 64, "-sample 2x1 -quality 50 -optimize", QV_ERROR_UNSUPPORTED, 0, "optimised Huffman tables"},
        {720, 64, "-sample 2x1 -quality 50 -progressive", QV_ERROR_UNSUPPORTED, 0, "progressive DCT"},
        {720, 64, "-sample 1x1 -quality 50", QV_ERROR_UNSUPPORTED, 0, "4:4:4"},
    };
    for (const Case& c : kCases) {
        const auto jpeg = Cjpeg(c.w, c.h, c.options);
        ASSERT_FALSE(jpeg.empty()) << c.why;
        const Parsed p = Parse(jpeg);
        ASSERT_EQ(p.result, c.result) << c.why;
        if (c.result != 0)
            continue;
        EXPECT_EQ(p.pic.width, uint32_t(c.w)) << c.why;
        EXPECT_EQ(p.pic.height, uint32_t(c.h)) << c.why;
        EXPECT_EQ(p.pic.header.V[0], c.lumaV) << c.why;
        // The scan runs from after the SOS header to the EOI that ends the file.
        EXPECT_EQ(p.pic.pData + p.pic.dataSize, jpeg.data() + jpeg.size() - 2) << c.why;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(p.luma[i], kK1Row0[i]) << c.why;
            // -qslots 0 leaves the chroma components on the luma table.
            EXPECT_EQ(p.chroma[i], std::string(c.options).find("qslots") != std::string::npos ? kK1Row0[i] : kK2Row0[i])
                << c.why;
        }
    }
}

TEST_F(QvmjOracle, FfmpegPictures)
{
    for (int w : {720, 1000, 1920}) {
        const auto jpeg = Ffmpeg(w, 64, "yuvj420p");
        ASSERT_FALSE(jpeg.empty());
        const Parsed p = Parse(jpeg);
        ASSERT_EQ(p.result, 0) << w;
        EXPECT_EQ(p.pic.width, uint32_t(w));
        EXPECT_EQ(p.pic.header.V[0], 2);
        EXPECT_EQ(std::memcmp(p.luma, p.chroma, sizeof p.luma), 0) << "one table, selectors 0/0/0";
    }
    // yuvj422p from ffmpeg is H2V2 luma with H1V2 chroma: not a layout the decoder takes.
    EXPECT_EQ(Parse(Ffmpeg(720, 64, "yuvj422p")).result, QV_ERROR_UNSUPPORTED);
}

} // namespace
