// The decoder core against TurboJPEG on cjpeg and ffmpeg pictures made at
// test time: progressive frames and two-field frames, on the native grid.
#include "qvmj/CDecoderQVMJMultiThreads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qv_basic/qv_basic_fourcc.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;

std::vector<uint8_t> ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

constexpr uint32_t FourCC(const char* s) { return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 | uint32_t(uint8_t(s[3])) << 24; }

struct Output {
    HRESULT hr;
    std::vector<uint8_t> uyvy; // W x H, pitch 2W (padding removed)
};

Output Decode(const uint8_t* data, size_t size, uint32_t W, uint32_t H, ptrdiff_t pitch = 0, uint32_t flags = 0,
              size_t threads = 0)
{
    std::unique_ptr<CDecoderQVMJSingleThread> owned;
    if (threads == 0)
        owned = std::make_unique<CDecoderQVMJSingleThread>();
    else
        owned = std::make_unique<CDecoderQVMJMultiThreads>(threads);
    CDecoderQVMJSingleThread& dec = *owned;
    EXPECT_EQ(dec.Init(nullptr, nullptr), S_OK);
    BITMAPINFOHEADER in{40, int32_t(W), int32_t(H), 1, 16, FourCC("QVMJ"), uint32_t(size), 0, 0, 0, 0};
    const size_t stride = pitch ? size_t(pitch) : size_t(W) * 2;
    BITMAPINFOHEADER out{40, int32_t(W), int32_t(H), 1, 16, FourCC("UYVY"), uint32_t(stride * H), 0, 0, 0, 0};
    std::vector<uint8_t> buffer(stride * H, 0x33);
    ICDECOMPRESS ic{0, &in, const_cast<uint8_t*>(data), &out, buffer.data(), 0};
    Output o;
    o.hr = dec.Decompress(&ic, eVideoDecodingFlags(flags), pitch);
    for (uint32_t y = 0; y < H; ++y) {
        o.uyvy.insert(o.uyvy.end(), buffer.begin() + ptrdiff_t(y * stride), buffer.begin() + ptrdiff_t(y * stride + 2 * W));
        for (size_t b = 2 * W; b < stride; ++b)
            EXPECT_EQ(buffer[y * stride + b], 0x33) << "padding of line " << y;
    }
    return o;
}

Output Decode(const std::vector<uint8_t>& frame, uint32_t W, uint32_t H, ptrdiff_t pitch = 0, uint32_t flags = 0,
              size_t threads = 0)
{
    return Decode(frame.data(), frame.size(), W, H, pitch, flags, threads);
}

// The oracle's planes against our UYVY lines: line `line0 + k * step` of ours
// holds line k of the picture; 4:2:0 chroma rows repeat.
void ExpectClose(const qvts::OraclePicture& ref, const std::vector<uint8_t>& uyvy, uint32_t W, uint32_t line0,
                 uint32_t step, const std::string& what)
{
    ASSERT_EQ(ref.planes.size(), 3u) << what;
    const auto& Y = ref.planes[0];
    const bool is420 = ref.planes[1].height * 2 <= Y.height;
    int maxd = 0;
    double sse = 0;
    size_t n = 0;
    for (uint32_t y = 0; y < Y.height; ++y) {
        const uint8_t* row = uyvy.data() + size_t(line0 + y * step) * 2 * W;
        for (uint32_t x = 0; x < W; ++x) {
            const int d = int(row[2 * x + 1]) - Y.at(x, y);
            maxd = std::max(maxd, std::abs(d));
            sse += d * d;
            ++n;
            if (x % 2 == 0) {
                const uint32_t cy = is420 ? y / 2 : y;
                for (int c = 0; c < 2; ++c) {
                    const int dc = int(row[2 * x + 2 * c]) - ref.planes[1 + c].at(x / 2, cy);
                    maxd = std::max(maxd, std::abs(dc));
                    sse += dc * dc;
                    ++n;
                }
            }
        }
    }
    const double psnr = sse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(n) / sse);
    EXPECT_LE(maxd, 3) << what;
    EXPECT_GE(psnr, 45.0) << what;
}

class QvmjDecoderOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("cjpeg"))
            GTEST_SKIP() << "ffmpeg or cjpeg missing";
    }
    std::vector<uint8_t> Cjpeg(uint32_t w, uint32_t h, const std::string& options, const std::string& source = "testsrc2")
    {
        const auto ppm = dir.path() / "src.ppm";
        const auto out = dir.path() / "pic.jpg";
        auto r = qvts::RunCommand("ffmpeg -v error -f lavfi -i " + source + "=size=" + std::to_string(w) + "x" +
                                  std::to_string(h) + " -frames:v 1 -y " + qvts::ShellQuote(ppm.string()) + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        r = qvts::RunCommand("cjpeg " + options + " -outfile " + qvts::ShellQuote(out.string()) + " " +
                             qvts::ShellQuote(ppm.string()) + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadAll(out);
    }
    qvts::TempDir dir;
};

TEST_F(QvmjDecoderOracle, ProgressivePicturesMatchTurboJpeg)
{
    struct Case {
        uint32_t w, h;
        const char* options;
        ptrdiff_t pitch;
    };
    const Case kCases[] = {
        {720, 64, "-sample 2x1 -quality 90", 0},
        {1000, 48, "-sample 2x1 -quality 50", 2048},
        {1920, 40, "-sample 2x1 -quality 100 -qslots 0", 0},
        {720, 48, "-sample 2x2 -quality 75", 0},
        {1000, 40, "-sample 2x2 -quality 95", 2000 + 64},
        {46, 22, "-sample 2x1 -quality 80", 128}, // a partial last column and row
        {46, 22, "-sample 2x2 -quality 80", 128},
    };
    for (const Case& c : kCases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.options;
        const auto jpeg = Cjpeg(c.w, c.h, c.options);
        const auto ref = qvts::DecodeWithTurboJpeg(jpeg);
        if (!ref.available)
            GTEST_SKIP() << ref.error;
        ASSERT_TRUE(ref.ok()) << ref.error;
        const Output o = Decode(jpeg, c.w, c.h, c.pitch);
        ASSERT_EQ(o.hr, S_OK) << what;
        ExpectClose(ref.pictures[0], o.uyvy, c.w, 0, 1, what);
    }
}

TEST_F(QvmjDecoderOracle, TwoFieldFramesInterleave)
{
    const auto a = Cjpeg(720, 24, "-sample 2x1 -quality 90");
    const auto b = Cjpeg(720, 24, "-sample 2x1 -quality 90", "mandelbrot");
    const auto ra = qvts::DecodeWithTurboJpeg(a), rb = qvts::DecodeWithTurboJpeg(b);
    if (!ra.available)
        GTEST_SKIP() << ra.error;
    std::vector<uint8_t> frame(a);
    frame.insert(frame.end(), b.begin(), b.end());
    const Output o = Decode(frame, 720, 48, 720 * 2 + 64);
    ASSERT_EQ(o.hr, S_OK);
    ExpectClose(ra.pictures[0], o.uyvy, 720, 0, 2, "field 0 on the even lines");
    ExpectClose(rb.pictures[0], o.uyvy, 720, 1, 2, "field 1 on the odd lines");
    // Exchanged by the spatial flag.
    const Output s = Decode(frame, 720, 48, 0, QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER_SPATIAL);
    ASSERT_EQ(s.hr, S_OK);
    ExpectClose(ra.pictures[0], s.uyvy, 720, 1, 2, "spatial flag: first picture on the odd lines");
    // One picture of half height fills both fields.
    const Output one = Decode(a, 720, 48);
    ASSERT_EQ(one.hr, S_OK);
    ExpectClose(ra.pictures[0], one.uyvy, 720, 0, 2, "one picture, field 0");
    ExpectClose(ra.pictures[0], one.uyvy, 720, 1, 2, "one picture, field 1");
    // 4:2:0 fields with the field walk of the 4:2:0 writer.
    const auto c = Cjpeg(720, 32, "-sample 2x2 -quality 90");
    const auto rc = qvts::DecodeWithTurboJpeg(c);
    std::vector<uint8_t> frame420(c);
    frame420.insert(frame420.end(), c.begin(), c.end());
    const Output f420 = Decode(frame420, 720, 64);
    ASSERT_EQ(f420.hr, S_OK);
    ExpectClose(rc.pictures[0], f420.uyvy, 720, 0, 2, "4:2:0 field 0");
    ExpectClose(rc.pictures[0], f420.uyvy, 720, 1, 2, "4:2:0 field 1");
}

TEST_F(QvmjDecoderOracle, ThreadCountsGiveIdenticalBytes)
{
    const auto a = Cjpeg(720, 40, "-sample 2x1 -quality 85");
    const auto b = Cjpeg(720, 40, "-sample 2x1 -quality 85", "mandelbrot");
    std::vector<uint8_t> frame(a);
    frame.insert(frame.end(), b.begin(), b.end());
    const auto c = Cjpeg(1000, 48, "-sample 2x2 -quality 85");
    const Output serial = Decode(frame, 720, 80);
    const Output serial420 = Decode(c, 1000, 48);
    ASSERT_EQ(serial.hr, S_OK);
    ASSERT_EQ(serial420.hr, S_OK);
    for (size_t threads : {1, 2, 8}) {
        const Output o = Decode(frame, 720, 80, 0, 0, threads);
        ASSERT_EQ(o.hr, S_OK) << threads;
        EXPECT_TRUE(o.uyvy == serial.uyvy) << threads << " threads, two fields";
        const Output p = Decode(c, 1000, 48, 0, 0, threads);
        ASSERT_EQ(p.hr, S_OK) << threads;
        EXPECT_TRUE(p.uyvy == serial420.uyvy) << threads << " threads, progressive 4:2:0";
    }
}

TEST_F(QvmjDecoderOracle, FullHdOnEightThreadsWithPaddedPitch)
{
    const auto jpeg = Cjpeg(1920, 1080, "-sample 2x1 -quality 90");
    const auto ref = qvts::DecodeWithTurboJpeg(jpeg);
    if (!ref.available)
        GTEST_SKIP() << ref.error;
    ASSERT_TRUE(ref.ok()) << ref.error;
    const Output o = Decode(jpeg, 1920, 1080, 1920 * 2 + 192, 0, 8);
    ASSERT_EQ(o.hr, S_OK);
    ExpectClose(ref.pictures[0], o.uyvy, 1920, 0, 1, "1920x1080 4:2:2, 8 threads");
}

// A "QVTH" APP1 of the given entries, right after the SOI.
std::vector<uint8_t> WithSegmentTable(const std::vector<uint8_t>& jpeg, const std::vector<APP1_ENTRY>& entries)
{
    std::vector<uint8_t> seg = {0xFF, 0xE1, 0, uint8_t(8 + 16 * entries.size()), 'Q', 'V', 'T', 'H',
                                uint8_t(entries.size()), 0};
    for (const APP1_ENTRY& e : entries) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&e); // the stored layout is this record, little-endian
        seg.insert(seg.end(), p, p + sizeof e);
    }
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), seg.begin(), seg.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST_F(QvmjDecoderOracle, UnsoundSegmentTablesDecodeLikeNone)
{
    const auto jpeg = Cjpeg(720, 48, "-sample 2x1 -quality 85"); // 6 MCU rows
    const Output plain = Decode(jpeg, 720, 48);
    ASSERT_EQ(plain.hr, S_OK);
    struct Case {
        std::vector<APP1_ENTRY> entries;
        const char* why;
    };
    const Case kCases[] = {
        {{{0, 8, {0, 0, 0}, 0, 3}, {40, 3, {0, 0, 0}, 2, 4}}, "second entry overlaps the first"},
        {{{0, 8, {0, 0, 0}, 0, 2}, {40, 3, {0, 0, 0}, 3, 3}}, "a row skipped"},
        {{{0, 8, {0, 0, 0}, 0, 3}, {40, 3, {0, 0, 0}, 3, 9}}, "runs past the picture"},
        {{{0, 8, {0, 0, 0}, 0, 3}, {0xFFFFFF, 3, {0, 0, 0}, 3, 3}}, "byte offset past the data"},
        {{{5, 8, {0, 0, 0}, 0, 6}}, "first entry not at the start"},
    };
    for (const Case& c : kCases) {
        const Output o = Decode(WithSegmentTable(jpeg, c.entries), 720, 48, 0, 0, 8);
        ASSERT_EQ(o.hr, S_OK) << c.why;
        EXPECT_TRUE(o.uyvy == plain.uyvy) << c.why;
    }
}

TEST_F(QvmjDecoderOracle, RefusedFrames)
{
    const auto ok = Cjpeg(720, 32, "-sample 2x1 -quality 90");
    EXPECT_EQ(Decode(ok, 728, 32).hr, E_FAIL);  // SOF width is not the output's
    EXPECT_EQ(Decode(ok, 720, 40).hr, E_FAIL);  // height neither the output's nor half of it
    EXPECT_EQ(Decode(Cjpeg(720, 32, "-sample 2x1 -restart 1"), 720, 32).hr, E_FAIL);
    EXPECT_EQ(Decode(Cjpeg(720, 32, "-sample 2x1 -optimize"), 720, 32).hr, E_FAIL);
    // Every truncation point of the picture: a status, no read outside the sample.
    for (size_t n = 0; n < ok.size(); n += 37) {
        const qvts::GuardedSample sample(std::vector<uint8_t>(ok.begin(), ok.begin() + ptrdiff_t(n)));
        const Output o = Decode(sample.data(), sample.size(), 720, 32);
        EXPECT_TRUE(o.hr == S_OK || o.hr == E_FAIL);
    }
}

} // namespace
