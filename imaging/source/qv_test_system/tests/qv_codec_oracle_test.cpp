// The codec oracle harness: fixtures made once per command line, the
// in-process peers agreeing with one another on ffmpeg's streams, native
// sample grids, the measures, and samples ending at an inaccessible page.
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"


#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace qvts;

// This has to be a macro: GTEST_SKIP returns from the function it expands in, so inside a helper
// function it would leave only the helper and the test body would run on.
#define SKIP_UNLESS_FFMPEG()                                                                                           \
    do {                                                                                                               \
        if (!HaveProgram("ffmpeg"))                                                                                    \
            GTEST_SKIP() << "ffmpeg is not installed";                                                                 \
    } while (0)

// A peer that is not available skips the test, while one that is available but fails to decode
// must still fail it, so the tests check this first and ok() afterwards. Pass a variable, not a
// call: the argument is evaluated again for the skip message.
#define SKIP_UNLESS_PEER(out)                                                                                          \
    do {                                                                                                               \
        if (!(out).available)                                                                                          \
            GTEST_SKIP() << (out).error;                                                                               \
    } while (0)

// The last three parameters are all strings, so swapping two of them still compiles. A failure
// comes back inside the returned fixture, and each caller checks ok() before using the stream.
CodecFixture fixture(const std::string& source, int w, int h, const std::string& pixfmt, const std::string& options,
                     const std::string& ext)
{
    FfmpegFixtureRequest r;
    r.source = source;
    r.width = w;
    r.height = h;
    r.pixelFormat = pixfmt;
    r.encoderOptions = options;
    r.extension = ext;
    return MakeFfmpegFixture(r);
}

TEST(CodecFixtureCache, OneFilePerCommandLineMadeOnce)
{
    SKIP_UNLESS_FFMPEG();
    TempDir dir;
    // Set before the first fixture is requested, so that the entries land in this empty folder and
    // the file count at the end covers this test's requests alone.
    ASSERT_EQ(setenv("QV_FIXTURE_CACHE_DIR", dir.path().c_str(), 1), 0);
    FfmpegFixtureRequest r;
    r.width = 64;
    r.height = 48;
    r.pixelFormat = "yuvj420p";
    r.encoderOptions = "-c:v mjpeg -f mjpeg";
    r.extension = "jpg";
    const CodecFixture first = MakeFfmpegFixture(r);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.file.parent_path(), dir.path());
    // Making the file again could give the same name and the same bytes, so the modification time
    // is what tells a cached read from a second run.
    const auto made = std::filesystem::last_write_time(first.file);
    const CodecFixture again = MakeFfmpegFixture(r);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.file, first.file);
    EXPECT_EQ(again.stream, first.stream);
    EXPECT_EQ(std::filesystem::last_write_time(again.file), made) << "read from the cache, not made again";
    // Only the source changes and the rest of the request stays as it was, so a different file
    // name shows that the source is part of the key.
    r.source = "mandelbrot";
    const CodecFixture other = MakeFfmpegFixture(r);
    ASSERT_TRUE(other.ok()) << other.error;
    EXPECT_NE(other.file, first.file);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "no temporary file left";
        files += e.path().extension() == ".jpg";
    }
    EXPECT_EQ(files, 2u);
    // A command that ffmpeg rejects has to come back as a fixture that is not ok().
    r.encoderOptions = "-c:v no_such_encoder";
    EXPECT_FALSE(MakeFfmpegFixture(r).ok());
    unsetenv("QV_FIXTURE_CACHE_DIR");
}

TEST(CodecPeers, LibavcodecAndLibdvAgreeOnADv25Frame)
{
    SKIP_UNLESS_FFMPEG();
    const CodecFixture f = fixture("testsrc2", 720, 480, "yuv411p", "-c:v dvvideo -f dv", "dv");
    ASSERT_TRUE(f.ok()) << f.error;
    // One 525-line DV25 frame is 10 DIF sequences of 150 blocks of 80 bytes, 10 * 150 * 80 =
    // 120000, so the whole stream is a single frame and can go to libdv as it is.
    ASSERT_EQ(f.stream.size(), 120000u);
    const PeerOutput lav = DecodeWithLibavcodec("dvvideo", {f.stream});
    SKIP_UNLESS_PEER(lav);
    const PeerOutput dv = DecodeWithLibdv(f.stream);
    SKIP_UNLESS_PEER(dv);
    ASSERT_TRUE(lav.ok()) << lav.error;
    ASSERT_TRUE(dv.ok()) << dv.error;
    ASSERT_EQ(lav.pictures.size(), 1u);
    EXPECT_EQ(lav.pictures[0].layout, "yuv411p");
    // Only luma is compared. The 40 dB floor allows a mean squared error of about 65025 / 10^4 =
    // 6.5; the largest difference and its position are only reported, not bounded.
    const PlaneComparison y = ComparePlanes(lav.pictures[0].planes[0], dv.pictures[0].planes[0]);
    EXPECT_GE(y.psnr, 40.0) << "max |d| " << y.maxAbsDiff << " at " << y.worstX << "," << y.worstY;
}

TEST(CodecPeers, LibavcodecAndTurboJpegAgreeOnAJpeg)
{
    SKIP_UNLESS_FFMPEG();
    const CodecFixture f = fixture("mandelbrot", 320, 240, "yuvj420p", "-c:v mjpeg -q:v 3 -f mjpeg", "jpg");
    ASSERT_TRUE(f.ok()) << f.error;
    const PeerOutput lav = DecodeWithLibavcodec("mjpeg", {f.stream});
    SKIP_UNLESS_PEER(lav);
    const PeerOutput tj = DecodeWithTurboJpeg(f.stream);
    SKIP_UNLESS_PEER(tj);
    ASSERT_TRUE(lav.ok()) << lav.error;
    ASSERT_TRUE(tj.ok()) << tj.error;
    EXPECT_EQ(tj.pictures[0].layout, "yuvj420p");
    for (size_t c = 0; c < 3; ++c) {
        const PlaneComparison cmp = ComparePlanes(lav.pictures[0].planes[c], tj.pictures[0].planes[c]);
        // The two bounds catch different faults. A plane that is off by 3 everywhere passes this
        // one, but its mean squared error of 9 gives about 38.6 dB and fails the next; a single
        // badly wrong sample barely moves the PSNR but fails here.
        EXPECT_LE(cmp.maxAbsDiff, 3) << "plane " << c;
        EXPECT_GE(cmp.psnr, 45.0) << "plane " << c;
    }
}

TEST(CodecPeers, LibavcodecAndLibmpeg2AgreeOnAnIntraPicture)
{
    SKIP_UNLESS_FFMPEG();
    // With -g 1 each picture is intra coded, so the decoders are compared without motion
    // compensation, whose rounding differences could build up from picture to picture.
    const CodecFixture f =
        fixture("cellauto", 352, 288, "yuv422p", "-c:v mpeg2video -g 1 -q:v 4 -f mpeg2video", "m2v");
    ASSERT_TRUE(f.ok()) << f.error;
    const PeerOutput lav = DecodeWithLibavcodec("mpeg2video", {f.stream});
    SKIP_UNLESS_PEER(lav);
    const PeerOutput m2 = DecodeWithLibmpeg2(f.stream);
    SKIP_UNLESS_PEER(m2);
    ASSERT_TRUE(lav.ok()) << lav.error;
    ASSERT_TRUE(m2.ok()) << m2.error;
    ASSERT_EQ(lav.pictures.size(), 1u);
    // libmpeg2 may return more than one picture here; only its first is compared with libavcodec's
    // single one.
    ASSERT_GE(m2.pictures.size(), 1u);
    EXPECT_EQ(m2.pictures[0].layout, "yuv422p");
    for (size_t c = 0; c < 3; ++c) {
        const PlaneComparison cmp = ComparePlanes(lav.pictures[0].planes[c], m2.pictures[0].planes[c]);
        EXPECT_LE(cmp.maxAbsDiff, 3) << "plane " << c;
        EXPECT_GE(cmp.psnr, 45.0) << "plane " << c;
    }
}

// Planes of hand-made pictures, laid out as the formats define them.
TEST(CodecOracle, NativeGrids)
{
    // Y41P: U0 Y0 V0 Y1 U4 Y2 V4 Y3 Y4 Y5 Y6 Y7 for 8 pixels.
    uint8_t y41p[12] = {10, 1, 20, 2, 11, 3, 21, 4, 5, 6, 7, 8};
    IMAGE img{};
    img.format.colorFormat = QV_FORMAT_Y41P;
    img.format.dimension = {8, 1};
    img.pvPlane[0] = y41p;
    // Y41P packs 8 pixels into 12 bytes. Each chroma sample covers 4 pixels, so this row yields 8
    // luma, 2 U and 2 V samples. The three components use separate value ranges, so a sample
    // sorted into the wrong plane shows up at once.
    img.planeStride[0] = 12;
    OraclePicture p = PlanesOfImage(img);
    EXPECT_EQ(p.layout, "yuv411p");
    EXPECT_EQ(p.planes[0].samples, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(p.planes[1].samples, (std::vector<uint8_t>{10, 11}));
    EXPECT_EQ(p.planes[2].samples, (std::vector<uint8_t>{20, 21}));

    // UYVY: U Y0 V Y1.
    uint8_t uyvy[8] = {100, 1, 200, 2, 101, 3, 201, 4};
    // The same image is reused, so the format, size, pointer and stride must all be replaced
    // together. UYVY takes 2 bytes per pixel, hence a stride of 8 for 4 pixels.
    img.format.colorFormat = QV_FORMAT_UYVY;
    img.format.dimension = {4, 1};
    img.pvPlane[0] = uyvy;
    img.planeStride[0] = 8;
    p = PlanesOfImage(img);
    EXPECT_EQ(p.planes[0].samples, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(p.planes[1].samples, (std::vector<uint8_t>{100, 101}));
    EXPECT_EQ(p.planes[2].samples, (std::vector<uint8_t>{200, 201}));

    // DV12: a luma plane, then one row of U V pairs per two lines.
    uint8_t luma[8] = {1, 2, 3, 4, 5, 6, 7, 8}, chroma[4] = {50, 60, 51, 61};
    img.format.colorFormat = QV_FORMAT_DV12;
    img.format.dimension = {4, 2};
    img.pvPlane[0] = luma;
    img.planeStride[0] = 4;
    img.pvPlane[1] = chroma;
    // The chroma stride is in bytes: 2 pairs of 2 bytes for a width of 4. The two luma lines share
    // this one row, which splits into U 50, 51 and V 60, 61.
    img.planeStride[1] = 4;
    p = PlanesOfImage(img);
    EXPECT_EQ(p.layout, "yuv420p");
    EXPECT_EQ(p.planes[0].samples, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(p.planes[1].samples, (std::vector<uint8_t>{50, 51}));
    EXPECT_EQ(p.planes[2].samples, (std::vector<uint8_t>{60, 61}));

    // Clears the plane pointers and strides left from DV12 before trying a format that must be
    // refused with an exception.
    img = IMAGE{};
    img.format.colorFormat = QV_FORMAT_BGR;
    EXPECT_THROW(PlanesOfImage(img), std::invalid_argument);
}

TEST(CodecOracle, Measures)
{
    OraclePlane a{4, 2, {10, 20, 30, 40, 50, 60, 70, 80}};
    OraclePlane b = a;
    // Equal planes have a mean squared error of 0, so the PSNR is infinite and passes any minimum
    // a test sets.
    EXPECT_TRUE(std::isinf(ComparePlanes(a, b).psnr));
    EXPECT_EQ(ComparePlanes(a, b).maxAbsDiff, 0);
    for (auto& s : b.samples)
        s = static_cast<uint8_t>(s + 1);
    // The arguments are x, then y: this is index 1 * 4 + 3 = 7, where 80 had become 81. Going
    // below the original value also checks that the difference is taken without its sign. The
    // other seven samples stay off by 1.
    b.at(3, 1) = 75; // |d| 5
    const PlaneComparison c = ComparePlanes(a, b);
    EXPECT_EQ(c.maxAbsDiff, 5);
    EXPECT_EQ(c.worstX, 3u);
    EXPECT_EQ(c.worstY, 1u);
    // MSE (7 + 25) / 8 = 4: 10 log10(255² / 4)
    EXPECT_NEAR(c.psnr, 10 * std::log10(65025.0 / 4), 1e-9);
    // Planes of different sizes must throw rather than be compared over the part they share.
    OraclePlane small{2, 2, {0, 0, 0, 0}};
    EXPECT_THROW(ComparePlanes(a, small), std::invalid_argument);
}

TEST(CodecOracle, SampleEndsAtTheGuardPage)
{
    // Seven bytes cannot both start and end on a page boundary, so the sample has to be placed by
    // its end. With 4096-byte pages it starts at offset 4089.
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7};
    GuardedSample s(bytes);
    ASSERT_EQ(s.size(), bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(s.data(), s.data() + s.size()), bytes);
    const auto end = reinterpret_cast<uintptr_t>(s.data() + s.size());
    EXPECT_EQ(end % static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)), 0u);
    // The volatile variable keeps the compiler from dropping the unused read. EXPECT_DEATH runs it
    // in a child process, so the fault does not end the test run, and the empty pattern accepts
    // any message.
    EXPECT_DEATH({ volatile uint8_t past = s.data()[s.size()]; (void)past; }, "");
}

} // namespace
