// The decoder core against TurboJPEG on cjpeg and ffmpeg pictures made at
// test time: progressive frames and two-field frames, on the native grid.
#include "qvmj/CDecoderQVMJMultiThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qv_basic/qv_basic_fourcc.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"
#include "qvmj_segment_table.h"

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;

constexpr uint32_t FourCC(const char* s) { return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 | uint32_t(uint8_t(s[3])) << 24; }

struct Output {
    HRESULT hr;
    uint32_t entries[2] = {}; // segment-table entries each picture was decoded with
    std::vector<uint8_t> uyvy; // W x H lines of the output, padding removed (UYVY unless told)
};

// An output colour format by its bitmap header and the bytes of one pixel.
struct OutputFormat {
    uint32_t fourcc;
    uint16_t bitCount;
    uint32_t bytesPerPixel;
};
const OutputFormat kUyvy{FourCC("UYVY"), 16, 2};
const OutputFormat kYuy2{FourCC("YUY2"), 16, 2};
const OutputFormat kBgra{0, 32, 4};

Output Decode(const uint8_t* data, size_t size, uint32_t W, uint32_t H, ptrdiff_t pitch = 0, uint32_t flags = 0,
              size_t threads = 0, const OutputFormat& format = kUyvy)
{
    std::unique_ptr<CDecoderQVMJSingleThread> owned;
    if (threads == 0)
        owned = std::make_unique<CDecoderQVMJSingleThread>();
    else
        owned = std::make_unique<CDecoderQVMJMultiThreads>(threads);
    CDecoderQVMJSingleThread& dec = *owned;
    EXPECT_EQ(dec.Init(nullptr, nullptr), S_OK);
    BITMAPINFOHEADER in{40, int32_t(W), int32_t(H), 1, 16, FourCC("QVMJ"), uint32_t(size), 0, 0, 0, 0};
    const size_t line = size_t(W) * format.bytesPerPixel;
    const size_t stride = pitch ? size_t(pitch) : line;
    BITMAPINFOHEADER out{40, int32_t(W), int32_t(H), 1, format.bitCount, format.fourcc, uint32_t(stride * H), 0, 0, 0, 0};
    std::vector<uint8_t> buffer(stride * H, 0x33);
    ICDECOMPRESS ic{0, &in, const_cast<uint8_t*>(data), &out, buffer.data(), 0};
    Output o;
    o.hr = dec.Decompress(&ic, eVideoDecodingFlags(flags), pitch);
    o.entries[0] = dec.Field(0).app1Params.numEntries;
    o.entries[1] = dec.Field(1).app1Params.numEntries;
    for (uint32_t y = 0; y < H; ++y) {
        o.uyvy.insert(o.uyvy.end(), buffer.begin() + ptrdiff_t(y * stride), buffer.begin() + ptrdiff_t(y * stride + line));
        for (size_t b = line; b < stride; ++b)
            EXPECT_EQ(buffer[y * stride + b], 0x33) << "padding of line " << y;
    }
    return o;
}

Output Decode(const std::vector<uint8_t>& frame, uint32_t W, uint32_t H, ptrdiff_t pitch = 0, uint32_t flags = 0,
              size_t threads = 0, const OutputFormat& format = kUyvy)
{
    return Decode(frame.data(), frame.size(), W, H, pitch, flags, threads, format);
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
        const qvts::CodecFixture f = qvts::MakeCjpegFixture(source, int(w), int(h), options);
        EXPECT_TRUE(f.ok()) << f.error;
        return f.stream;
    }
    // libavcodec's motion-JPEG encoder with the standard tables.
    std::vector<uint8_t> Ffmpeg(uint32_t w, uint32_t h, const std::string& pixFmt)
    {
        const qvts::CodecFixture f = qvts::MakeFfmpegMjpegFixture(int(w), int(h), pixFmt);
        EXPECT_TRUE(f.ok()) << f.error;
        return f.stream;
    }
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

// The picture with an "AVI1" APP0 after its SOI naming its field (1 the
// first, 2 the second) and the picture's size.
std::vector<uint8_t> WithFieldHeader(const std::vector<uint8_t>& jpeg, uint8_t field)
{
    const uint32_t size = uint32_t(jpeg.size()) + 18;
    std::vector<uint8_t> out = {jpeg[0], jpeg[1], 0xFF, 0xE0, 0, 16, 'A', 'V', 'I', '1', field, 0};
    for (int twice = 0; twice < 2; ++twice)
        for (int b = 3; b >= 0; --b)
            out.push_back(uint8_t(size >> (8 * b)));
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST_F(QvmjDecoderOracle, FieldHeadersPlaceThePictures)
{
    const auto a = Cjpeg(720, 24, "-sample 2x1 -quality 90");
    const auto b = Cjpeg(720, 24, "-sample 2x1 -quality 90", "mandelbrot");
    const auto ra = qvts::DecodeWithTurboJpeg(a), rb = qvts::DecodeWithTurboJpeg(b);
    if (!ra.available)
        GTEST_SKIP() << ra.error;
    // The second field first in the frame: the field bytes decide.
    std::vector<uint8_t> frame = WithFieldHeader(b, 2);
    const auto first = WithFieldHeader(a, 1);
    frame.insert(frame.end(), first.begin(), first.end());
    for (size_t threads : {0, 8}) {
        const Output o = Decode(frame, 720, 48, 0, 0, threads);
        ASSERT_EQ(o.hr, S_OK);
        ExpectClose(ra.pictures[0], o.uyvy, 720, 0, 2, "field byte 1 on the even lines");
        ExpectClose(rb.pictures[0], o.uyvy, 720, 1, 2, "field byte 2 on the odd lines");
    }
    // A field byte other than 1 or 2 keeps the picture's place in the frame.
    std::vector<uint8_t> odd = WithFieldHeader(b, 7);
    const auto second = WithFieldHeader(a, 0);
    odd.insert(odd.end(), second.begin(), second.end());
    const Output o = Decode(odd, 720, 48);
    ASSERT_EQ(o.hr, S_OK);
    ExpectClose(rb.pictures[0], o.uyvy, 720, 0, 2, "first in the frame, even lines");
    ExpectClose(ra.pictures[0], o.uyvy, 720, 1, 2, "second in the frame, odd lines");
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

TEST_F(QvmjDecoderOracle, FfmpegPicturesMatchTurboJpeg)
{
    // One DQT that all three components select (Tq 0/0/0).
    for (uint32_t w : {720u, 1000u, 1920u}) {
        const auto jpeg = Ffmpeg(w, 48, "yuvj420p");
        const auto ref = qvts::DecodeWithTurboJpeg(jpeg);
        if (!ref.available)
            GTEST_SKIP() << ref.error;
        ASSERT_TRUE(ref.ok()) << ref.error;
        const Output o = Decode(jpeg, w, 48, 0, 0, 2);
        ASSERT_EQ(o.hr, S_OK) << w;
        ExpectClose(ref.pictures[0], o.uyvy, w, 0, 1, "ffmpeg yuvj420p, width " + std::to_string(w));
    }
    // 4:2:2 as libavcodec writes it (luma H2V2, chroma H1V2) is no layout of this codec.
    EXPECT_EQ(Decode(Ffmpeg(720, 32, "yuvj422p"), 720, 32).hr, E_FAIL);
}

// YUY2 lines back in UYVY order, for the same comparison.
std::vector<uint8_t> Yuy2ToUyvy(std::vector<uint8_t> lines)
{
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        std::swap(lines[i], lines[i + 1]);
    return lines;
}

TEST_F(QvmjDecoderOracle, FullHdIntoYuy2AndBgra)
{
    constexpr uint32_t W = 1920, H = 1080;
    const auto jpeg = Cjpeg(W, H, "-sample 2x1 -quality 90");
    const auto ref = qvts::DecodeWithTurboJpeg(jpeg);
    if (!ref.available)
        GTEST_SKIP() << ref.error;
    ASSERT_TRUE(ref.ok()) << ref.error;
    const Output yuy2 = Decode(jpeg, W, H, W * 2 + 128, 0, 8, kYuy2);
    ASSERT_EQ(yuy2.hr, S_OK);
    ExpectClose(ref.pictures[0], Yuy2ToUyvy(yuy2.uyvy), W, 0, 1, "1920x1080 4:2:2 into YUY2, 8 threads");

    // BGRA: the oracle's planes through BT.601 (limited range to full-range
    // RGB) in floating point. An odd pixel takes the mean of its pair's
    // chroma and the next pair's inside its 16-pixel MCU; the MCU's last
    // pair keeps its own.
    const Output bgra = Decode(jpeg, W, H, W * 4 + 256, 0, 8, kBgra);
    ASSERT_EQ(bgra.hr, S_OK);
    const auto& P = ref.pictures[0].planes;
    auto chroma = [&](const qvts::OraclePlane& c, uint32_t x, uint32_t y) {
        const uint32_t k = x / 2;
        const uint32_t mcuWidth = std::min(16u, W - x / 16 * 16);
        if (x % 2 == 0 || (x % 16) / 2 >= (mcuWidth - 1) / 2)
            return double(c.at(k, y));
        return (double(c.at(k, y)) + c.at(k + 1, y)) / 2;
    };
    auto toByte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    int maxd = 0;
    double sse = 0;
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) {
            const double l = 1.164383 * (P[0].at(x, y) - 16.0);
            const double cb = chroma(P[1], x, y) - 128, cr = chroma(P[2], x, y) - 128;
            const int expected[3] = {toByte(l + 2.017232 * cb), toByte(l - 0.391762 * cb - 0.812968 * cr),
                                     toByte(l + 1.596027 * cr)};
            // RGB bitmaps run bottom-up: the picture's last line comes first.
            const uint8_t* px = bgra.uyvy.data() + (size_t(H - 1 - y) * W + x) * 4;
            for (int c = 0; c < 3; ++c) {
                const int d = int(px[c]) - expected[c];
                maxd = std::max(maxd, std::abs(d));
                sse += double(d) * d;
            }
        }
    const double psnr = 10 * std::log10(255.0 * 255.0 * 3.0 * W * H / std::max(sse, 1.0));
    // IDCT differences of 3 in luma and chroma move blue by up to 9.5, and
    // the library's fixed-point products each floor on their own.
    EXPECT_LE(maxd, 12);
    EXPECT_GE(psnr, 55.0);
    std::printf("BGRA against BT.601 over TurboJPEG's planes: max |d| %d, PSNR %.1f dB\n", maxd, psnr);
}

// Tables cut at MCU rows by a walker of the test's own: every thread count
// gives the bytes of the serial decode, which matches TurboJPEG.
TEST_F(QvmjDecoderOracle, MultiEntryTablesDecodeInParallel)
{
    struct Case {
        uint32_t w, h;
        const char* options;
    };
    const Case kCases[] = {{720, 96, "-sample 2x1 -quality 90"}, {1000, 96, "-sample 2x2 -quality 80"}};
    for (const Case& c : kCases) {
        const auto jpeg = Cjpeg(c.w, c.h, c.options);
        const Output serial = Decode(jpeg, c.w, c.h);
        ASSERT_EQ(serial.hr, S_OK);
        const auto ref = qvts::DecodeWithTurboJpeg(jpeg);
        if (ref.ok())
            ExpectClose(ref.pictures[0], serial.uyvy, c.w, 0, 1, c.options);
        const uint32_t rows = c.h / (std::string(c.options).find("2x2") != std::string::npos ? 16 : 8);
        for (uint32_t n : {2u, 5u, std::min(8u, rows)}) {
            const auto table = qvmj_test::SegmentTableOf(jpeg, n);
            ASSERT_TRUE(table) << c.options;
            const auto framed = qvmj_test::WithSegmentTable(jpeg, *table);
            for (size_t threads : {0, 1, 2, 8}) {
                const Output o = Decode(framed, c.w, c.h, 0, 0, threads);
                ASSERT_EQ(o.hr, S_OK);
                EXPECT_EQ(o.entries[0], n) << "the table was used";
                EXPECT_TRUE(o.uyvy == serial.uyvy) << c.options << ", " << n << " entries, " << threads << " threads";
            }
            // The entries really steer the decode: a wrong luma prediction in
            // the last one shows in its rows only.
            auto wrong = *table;
            wrong.back().prediction[0] = int16_t(wrong.back().prediction[0] + 20);
            const Output o = Decode(qvmj_test::WithSegmentTable(jpeg, wrong), c.w, c.h, 0, 0, 8);
            ASSERT_EQ(o.hr, S_OK);
            const size_t split = size_t(wrong.back().startMbRow) * (c.h / rows) * c.w * 2;
            EXPECT_TRUE(std::equal(o.uyvy.begin(), o.uyvy.begin() + ptrdiff_t(split), serial.uyvy.begin()));
            EXPECT_FALSE(std::equal(o.uyvy.begin() + ptrdiff_t(split), o.uyvy.end(), serial.uyvy.begin() + ptrdiff_t(split)));
        }
    }
    // Two fields of six entries each: twelve tasks over eight threads.
    const auto a = Cjpeg(720, 48, "-sample 2x1 -quality 85");
    const auto b = Cjpeg(720, 48, "-sample 2x1 -quality 85", "mandelbrot");
    std::vector<uint8_t> plain(a), framed = qvmj_test::WithSegmentTable(a, *qvmj_test::SegmentTableOf(a, 6));
    plain.insert(plain.end(), b.begin(), b.end());
    const auto tb = qvmj_test::WithSegmentTable(b, *qvmj_test::SegmentTableOf(b, 6));
    framed.insert(framed.end(), tb.begin(), tb.end());
    const Output serial = Decode(plain, 720, 96);
    ASSERT_EQ(serial.hr, S_OK);
    for (size_t threads : {1, 3, 8}) {
        const Output o = Decode(framed, 720, 96, 0, 0, threads);
        ASSERT_EQ(o.hr, S_OK);
        EXPECT_EQ(o.entries[0], 6u);
        EXPECT_EQ(o.entries[1], 6u);
        EXPECT_TRUE(o.uyvy == serial.uyvy) << threads << " threads, two fields";
    }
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
        const Output o = Decode(qvmj_test::WithSegmentTable(jpeg, c.entries), 720, 48, 0, 0, 8);
        ASSERT_EQ(o.hr, S_OK) << c.why;
        EXPECT_TRUE(o.uyvy == plain.uyvy) << c.why;
    }
}

// Decodes into a guarded UYVY plane (padding between lines, the last line
// right before an inaccessible page) from a sample that also ends at one.
HRESULT DecodeGuarded(const std::vector<uint8_t>& frame, uint32_t W, uint32_t H, CDecoderQVMJSingleThread& dec,
                      bool* canariesIntact)
{
    const qvts::GuardedSample sample(frame);
    qvts::GuardedPlane plane(size_t(W) * 2, H, 24, false, qvts::kEndAtGuard);
    plane.fill(0x5A);
    const size_t size = size_t(plane.stride()) * (H - 1) + size_t(W) * 2;
    BITMAPINFOHEADER in{40, int32_t(W), int32_t(H), 1, 16, FourCC("QVMJ"), uint32_t(sample.size()), 0, 0, 0, 0};
    BITMAPINFOHEADER out{40, int32_t(W), int32_t(H), 1, 16, FourCC("UYVY"), uint32_t(size), 0, 0, 0, 0};
    ICDECOMPRESS ic{0, &in, const_cast<uint8_t*>(sample.data()), &out, plane.origin(), 0};
    const HRESULT hr = dec.Decompress(&ic, eVideoDecodingFlags(0), plane.stride());
    *canariesIntact = plane.canaries_intact();
    return hr;
}

// Every byte of the headers set to 0, 1, 0x7F and 0xFF in turn (segment
// lengths, "QVTH" counts and entries, SOF size and sampling, DQT
// identifiers, DHT counts), and every cut at and beside a segment boundary:
// a status, and nothing written outside the picture's lines.
TEST_F(QvmjDecoderOracle, MutatedHeadersAndCutsStayInside)
{
    const auto a = Cjpeg(64, 16, "-sample 2x1 -quality 75");
    const auto b = Cjpeg(64, 32, "-sample 2x2 -quality 75", "mandelbrot");
    struct Frame {
        std::vector<uint8_t> bytes;
        uint32_t w, h;
    };
    std::vector<Frame> frames;
    {
        auto first = qvmj_test::WithSegmentTable(a, *qvmj_test::SegmentTableOf(a, 2));
        first.insert(first.end(), a.begin(), a.end());
        frames.push_back({first, 64, 32}); // two 4:2:2 fields, the first with a table
        frames.push_back({qvmj_test::WithSegmentTable(b, *qvmj_test::SegmentTableOf(b, 2)), 64, 32});
    }
    CDecoderQVMJMultiThreads dec(3);
    ASSERT_EQ(dec.Init(nullptr, nullptr), S_OK);
    size_t decodes = 0;
    for (const Frame& f : frames) {
        // The header of each picture: from its SOI to the end of its SOS header.
        std::vector<size_t> cuts;
        size_t headerEnd = 0;
        for (size_t i = 0; i + 4 <= f.bytes.size(); ++i) {
            if (f.bytes[i] != 0xFF || f.bytes[i + 1] == 0 || f.bytes[i + 1] == 0xFF)
                continue;
            cuts.push_back(i);
            if (f.bytes[i + 1] == 0xDA)
                headerEnd = std::max(headerEnd, i + 2 + (size_t(f.bytes[i + 2]) << 8 | f.bytes[i + 3]));
        }
        for (size_t at = 0; at < headerEnd; ++at)
            for (uint8_t v : {0x00, 0x01, 0x7F, 0xFF}) {
                if (f.bytes[at] == v)
                    continue;
                auto m = f.bytes;
                m[at] = v;
                bool intact = false;
                const HRESULT hr = DecodeGuarded(m, f.w, f.h, dec, &intact);
                ASSERT_TRUE(hr == S_OK || hr == E_FAIL) << "byte " << at << " = " << int(v);
                ASSERT_TRUE(intact) << "byte " << at << " = " << int(v);
                ++decodes;
            }
        for (size_t cut : cuts)
            for (size_t n : {cut, cut + 1, cut + 3}) {
                if (n == 0 || n > f.bytes.size())
                    continue;
                bool intact = false;
                const HRESULT hr =
                    DecodeGuarded(std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + ptrdiff_t(n)), f.w, f.h, dec,
                                  &intact);
                ASSERT_TRUE(hr == S_OK || hr == E_FAIL) << "cut at " << n;
                ASSERT_TRUE(intact) << "cut at " << n;
                ++decodes;
            }
    }
    EXPECT_GT(decodes, 2000u);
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
