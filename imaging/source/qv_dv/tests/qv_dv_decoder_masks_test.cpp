// Every processor mask this machine can run gives the same pictures and the
// same encoded frames: the test runs itself once per forced mask (a process
// each, since the kernel rows are chosen once per process) and compares the
// hashes with those of the unforced run.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/CDVCPRO100Encoder.h"
#include "qv_dv/CDVDecoder.h"
#include "qv_dv/CDVEncoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/tests/dv_ffmpeg_frames.h"
#include "qv_test_system/codec_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

// One 720-pixel-wide picture asked of ffmpeg. frames_hash takes "yuv422p" as the sign to use the
// DVCPRO50 encoder, while pictures_hash picks its decoder from the compression parsed out of the
// frame itself.
struct Case {
    int height;
    const char* rate;
    const char* pixfmt;
};
// The cases feed one running hash, so their order is part of the result. Parent and child run the
// same table, so an edit here needs no stored value changed.
const Case kCases[] = {{576, "25", "yuv420p"}, {480, "30000/1001", "yuv411p"}, {576, "25", "yuv422p"}};

// A failed fixture is recorded with EXPECT and does not stop the caller, which still receives the
// stream.
std::vector<uint8_t> frame_of(const Case& c)
{
    const qvts::CodecFixture f = qv_dv_test::ffmpeg_dv_frame("mandelbrot", 720, c.height, c.rate, c.pixfmt, true);
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// Folds n bytes into a running hash. The result of one call is passed as h to the next, so the
// order of bytes, planes and pictures all count. The multiplication wraps modulo 2^64 by design,
// and n = 0 returns h unchanged.
uint64_t fnv(uint64_t h, const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Hashes only the visible width of each row. The stride can be wider than the row, and the padding
// behind it is not part of the picture, so it must stay out of the comparison.
uint64_t image_hash(uint64_t h, const IMAGE& image)
{
    for (uint32_t pl = 0; pl < qvGetImageNumberOfPlanes(&image); ++pl)
        for (uint32_t y = 0; y < qvGetImagePlaneHeight(&image, pl); ++y)
            h = fnv(h, static_cast<const uint8_t*>(image.pvPlane[pl]) + ptrdiff_t{y} * image.planeStride[pl],
                    qvGetImagePlaneWidth(&image, pl));
    return h;
}

// DVCPRO100 frames of both line counts (field-mode macroblocks in the
// 1080-line one), native and into full-width BGRA, on 4 threads.
uint64_t dv100_pictures_hash(uint64_t h)
{
    // Returns 0 on any failure instead of a hash. check_masks rejects 0 in the unforced run, and a
    // 0 from a child differs from the expected value.
    for (int i : {0, 3}) {
        const qv_dv_test::Dv100Layout& l = qv_dv_test::kDv100Layouts[i];
        const qvts::CodecFixture f = qv_dv_test::ffmpeg_dv100_frame(l, "mandelbrot", true);
        QV_VIDEO_STREAM_INFO info{};
        if (!f.ok() || qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(f.stream.data()),
                                                  f.stream.size()) != QV_STATUS_OK)
            return 0;
        const qvSize wide = l.height == 1080 ? qvSize{1920, 1080} : qvSize{1280, 720};
        // Without a colour format the decoder hands out its own picture, so no buffer is attached
        // below. With BGRA it converts into the caller's buffer at the full display width.
        for (eColorFormat format : {QV_FORMAT_NONE, QV_FORMAT_BGRA}) {
            CDVCPRO100Decoder dec;
            const VIDEO_DECODER_PARAMETERS p{4, 0, QV_VIDEO_DECODE_NO_FLAGS};
            if (dec.Initialize(info, &p) != QV_STATUS_OK)
                return 0;
            // The size_t factor comes first so that the whole product is computed in size_t: 1920
            // * 1080 * 4 is 8294400 bytes. Zero filling gives any byte the decoder leaves alone
            // the same value in each process.
            std::vector<uint8_t> out(size_t{wide.width} * wide.height * 4, 0);
            CVideoSample dst;
            dst.GetImage().format.colorFormat = format;
            dst.GetImage().format.dimension = wide;
            if (format != QV_FORMAT_NONE)
                dst.SetBufferPointer(out.data(), out.size());
            std::vector<uint8_t> copy = f.stream;
            CMediaSample src;
            src.SetBufferPointer(copy.data(), copy.size());
            // The pointer and size describe the buffer only. This call declares how many of its
            // bytes hold data for the decoder to consume.
            src.IncreaseDataSize(copy.size());
            if (dec.Decode(&dst, &src) != QV_STATUS_OK)
                return 0;
            // The native planes belong to the decoder, so they have to be hashed before dec goes
            // out of scope at the end of this pass.
            h = format == QV_FORMAT_BGRA ? fnv(h, out.data(), out.size()) : image_hash(h, dst.GetImage());
        }
    }
    return h;
}

// The hash of every picture of every case: native and BGRA, on 4 threads.
uint64_t pictures_hash()
{
    // The running hash starts from a nonzero value, as 0 is kept for failure.
    uint64_t h = 1469598103934665603ull;
    for (const Case& c : kCases) {
        const std::vector<uint8_t> frame = frame_of(c);
        QV_VIDEO_STREAM_INFO info{};
        if (qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frame.data()), frame.size()) !=
            QV_STATUS_OK)
            return 0;
        for (eColorFormat format : {QV_FORMAT_NONE, QV_FORMAT_BGRA}) {
            std::unique_ptr<CDVDecoder> dec;
            // DVCPRO50 has a class of its own. The other DV25 formats share CDVDecoder and tell it
            // their compression.
            if (info.compression == QV_VIDEO_DVCPRO50)
                dec = std::make_unique<CDVCPRO50Decoder>();
            else
                dec = std::make_unique<CDVDecoder>(eVideoFormat{info.compression});
            const VIDEO_DECODER_PARAMETERS p{4, 0, QV_VIDEO_DECODE_NO_FLAGS};
            if (dec->Initialize(info, &p) != QV_STATUS_OK)
                return 0;
            std::vector<uint8_t> out(size_t{720} * c.height * 4, 0);
            CVideoSample dst;
            dst.GetImage().format.colorFormat = format;
            dst.GetImage().format.dimension = info.nativeFormat.dimension;
            if (format != QV_FORMAT_NONE)
                dst.SetBufferPointer(out.data(), out.size());
            std::vector<uint8_t> copy = frame;
            CMediaSample src;
            src.SetBufferPointer(copy.data(), copy.size());
            src.IncreaseDataSize(copy.size());
            if (dec->Decode(&dst, &src) != QV_STATUS_OK)
                return 0;
            if (format == QV_FORMAT_BGRA) {
                h = fnv(h, out.data(), out.size());
                continue;
            }
            h = image_hash(h, dst.GetImage());
        }
    }
    // The DVCPRO100 pictures continue the same hash, so one number covers the four formats. A
    // failure in there replaces the whole value with 0.
    return dv100_pictures_hash(h);
}

// One frame of the picture on 4 threads into the hash; false on a failure.
bool hash_frame(uint64_t& h, CDVEncoder& enc, uint32_t width, uint32_t height, eColorFormat format,
                eVideoEncodingFlags flags, std::vector<uint8_t>& picture)
{
    IMAGE_FORMAT fmt{};
    fmt.dimension = {width, height};
    fmt.colorFormat = format;
    QV_VIDEO_STREAM_INFO info{};
    const VIDEO_ENCODER_PARAMETERS p{4, 0, flags};
    // GetStreamFormat must run first: it fills info from the picture format, Initialize takes that
    // info, and the output buffer below is sized from its fixedSampleSize.
    if (enc.GetStreamFormat(info, fmt) != QV_STATUS_OK || enc.Initialize(info, &p) != QV_STATUS_OK)
        return false;
    CVideoSample src;
    src.SetImageFormat(fmt);
    src.SetBufferPointer(picture.data(), picture.size());
    std::vector<uint8_t> out(info.fixedSampleSize);
    CMediaSample dst;
    dst.SetBufferPointer(out.data(), out.size());
    if (enc.Encode(&dst, &src) != QV_STATUS_OK)
        return false;
    // The whole buffer is hashed, not just what was written. The vector starts zeroed, so bytes
    // left unwritten cannot vary between processes.
    h = fnv(h, out.data(), out.size());
    return true;
}

// The frames our encoders make of ffmpeg's pictures (UYVY and, through the
// field-order swap, Y16), on 4 threads.
uint64_t frames_hash()
{
    uint64_t h = 1469598103934665603ull;
    for (const Case& c : kCases) {
        qvts::FfmpegFixtureRequest r;
        r.source = "mandelbrot";
        r.width = 720;
        r.height = c.height;
        r.rate = c.rate;
        r.pixelFormat = "uyvy422";
        // Raw video output makes the fixture's stream the packed picture itself, ready to be
        // handed to the encoder.
        r.encoderOptions = "-f rawvideo";
        r.extension = "uyvy";
        const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
        if (!f.ok())
            return 0;
        std::vector<uint8_t> picture = f.stream;
        const bool dv50 = std::string(c.pixfmt) == "yuv422p";
        // Each flag gets a new encoder on the same picture, so no state from the plain encode
        // reaches the swapped one.
        for (eVideoEncodingFlags flags : {QV_VIDEO_ENCODE_NO_FLAGS, QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER}) {
            std::unique_ptr<CDVEncoder> enc(dv50 ? new CDVCPRO50Encoder : new CDVEncoder(QV_VIDEO_DV, 4, 2));
            if (!hash_frame(h, *enc, 720, static_cast<uint32_t>(c.height), QV_FORMAT_UYVY, flags, picture))
                return 0;
        }
    }
    return h;
}

// The DVCPRO100 encoder's frames: interlaced 1080/50 UYVY and 720/60 BGRA
// through the converter, on 4 threads.
uint64_t dv100_frames_hash()
{
    uint64_t h = 1469598103934665603ull;
    // A picture for the DVCPRO100 encoder. The format has to describe the same layout as pixfmt,
    // since ffmpeg's bytes go to the encoder unchanged, and hz60 goes to the encoder's
    // constructor.
    struct Dv100Case {
        uint32_t width, height;
        const char* rate;
        const char* pixfmt;
        eColorFormat format;
        bool hz60;
    } cases[] = {{1440, 1080, "25", "uyvy422", QV_FORMAT_UYVY, false},
                 {1280, 720, "60000/1001", "bgra", QV_FORMAT_BGRA, true}};
    for (const Dv100Case& c : cases) {
        qvts::FfmpegFixtureRequest r;
        r.source = "mandelbrot";
        r.width = static_cast<int>(c.width);
        r.height = static_cast<int>(c.height);
        r.rate = c.rate;
        r.pixelFormat = c.pixfmt;
        // The filter weaves two successive source pictures into the alternate lines of one, so
        // with moving content the two fields differ.
        r.filters = "tinterlace=interleave_top";
        r.encoderOptions = "-f rawvideo";
        r.extension = c.pixfmt;
        const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
        if (!f.ok())
            return 0;
        std::vector<uint8_t> picture = f.stream;
        CDVCPRO100Encoder enc(c.hz60);
        if (!hash_frame(h, enc, c.width, c.height, c.format, QV_VIDEO_ENCODE_NO_FLAGS, picture))
            return 0;
    }
    return h;
}

// Runs in two roles. The parent hashes without a forced mask, then starts this same binary once
// per mask and compares the printed values. The child, recognised by its environment variable,
// prints its hash and returns, so it starts no children itself. The name in test must be the full
// gtest name, as it becomes the child's filter.
void check_masks(const char* test, uint64_t (*hash)())
{
    // In a child (started below with a forced mask): the hash, and no more.
    if (std::getenv("QV_DV_MASKS_CHILD")) {
        // The parent depends on this exact form: a 14-character tag followed by 16 zero-padded hex
        // digits.
        std::printf("pictures-hash %016llx\n", static_cast<unsigned long long>(hash()));
        return;
    }
    const uint64_t expected = hash();
    ASSERT_NE(expected, 0u) << "the unforced run failed";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Reference, SSE2, SSSE3, SSE4.1, AVX2, BMI alone, BMI with SSE4.1.
    const char* masks[] = {"0", "0x1F", "0x7F", "0x17F", "0x937F", "0x4400", "0x457F"};
    std::string skipped;
    for (const char* mask : masks) {
        // The variable is set for the child alone by the shell prefix. Merging stderr into the
        // output lets a failure message below show what the child reported.
        const qvts::CommandResult r = qvts::RunCommand("QV_DV_MASKS_CHILD=1 " + qvts::ShellQuote(self) +
                                                       " --cpu-mask=" + mask + " --gtest_filter=" + test + " 2>&1");
        // Exit code 77 is taken as "this processor cannot run the mask". It is noted and passed
        // over, whereas any other nonzero code fails the test.
        if (r.exitCode == 77) {
            skipped += std::string(" ") + mask;
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << mask << ": " << r.output;
        const size_t at = r.output.find("pictures-hash ");
        ASSERT_NE(at, std::string::npos) << r.output;
        // Skips the 14 characters of the tag and reads the 16 digits as hexadecimal. A differing
        // hash is only an EXPECT, so the remaining masks are still tried.
        const uint64_t got = std::stoull(r.output.substr(at + 14, 16), nullptr, 16);
        EXPECT_EQ(got, expected) << "mask " << mask;
    }
    if (!skipped.empty())
        std::printf("masks this processor cannot run, skipped:%s\n", skipped.c_str());
}

TEST(DvDecoderMasks, EveryRunnableMaskGivesTheSamePictures)
{
    // The string must repeat the suite and test name above. If they drift apart, the child's
    // filter selects no such test and no hash line is printed.
    check_masks("DvDecoderMasks.EveryRunnableMaskGivesTheSamePictures", &pictures_hash);
}

TEST(DvEncoderMasks, EveryRunnableMaskGivesTheSameFrames)
{
    check_masks("DvEncoderMasks.EveryRunnableMaskGivesTheSameFrames", &frames_hash);
}

TEST(Dv100EncoderMasks, EveryRunnableMaskGivesTheSameFrames)
{
    check_masks("Dv100EncoderMasks.EveryRunnableMaskGivesTheSameFrames", &dv100_frames_hash);
}

} // namespace
