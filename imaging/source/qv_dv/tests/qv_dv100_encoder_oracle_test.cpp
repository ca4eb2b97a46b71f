// The DVCPRO100 encoder against libavcodec's dvvideo: our frames of every
// layout decode there with its strictest error detection and no message,
// within 1.5 dB (luma) of ffmpeg's own encode of the same picture; the same
// bytes come out for every thread count; our own decoder reads our frames
// as libavcodec does.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/CDVCPRO100Encoder.h"
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/qv_dv_stream.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace QuovantSoftware;

struct Layout {
    const char* name;
    uint32_t width, height;
    const char* rate;
    bool hz60;
    eDVStreamType type;
};

const Layout kLayouts[] = {
    {"1080i60", 1280, 1080, "30000/1001", true, DV100_1080i60},
    {"1080i50", 1440, 1080, "25", false, DV100_1080i50},
    {"720p60", 960, 720, "60000/1001", true, DV100_720p60},
    {"720p50", 960, 720, "50", false, DV100_720p50},
};

std::vector<uint8_t> picture(const Layout& l, const std::string& content, uint32_t width, const char* pixfmt,
                             const std::string& filters = "")
{
    qvts::FfmpegFixtureRequest r;
    r.source = content;
    r.width = static_cast<int>(width);
    r.height = static_cast<int>(l.height);
    r.rate = l.rate;
    r.pixelFormat = pixfmt;
    r.filters = filters;
    r.encoderOptions = "-f rawvideo";
    r.extension = pixfmt;
    const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

// ffmpeg's own DVCPRO HD encode of the very picture we encode.
std::vector<uint8_t> ffmpeg_dv_of(const Layout& l, const std::vector<uint8_t>& uyvy)
{
    const qvts::CodecFixture f = qvts::FfmpegEncodeRawPicture(uyvy, "uyvy422", int(l.width), int(l.height), l.rate,
                                                              "-pix_fmt yuv422p -c:v dvvideo -f dv");
    EXPECT_TRUE(f.ok()) << f.error;
    return f.stream;
}

struct Encoded {
    eQvStatus status = QV_ERROR_FAILED;
    std::vector<std::vector<uint8_t>> frames;
};

// frames pictures of one source through one encoder, destination of the
// stream's display size.
Encoded encode(const Layout& l, std::vector<uint8_t> pixels, uint32_t width, eColorFormat format, uint32_t threads,
               int frames = 1, eVideoEncodingFlags flags = QV_VIDEO_ENCODE_NO_FLAGS)
{
    Encoded e;
    CDVCPRO100Encoder enc(l.hz60);
    IMAGE_FORMAT fmt{};
    fmt.dimension = {width, l.height};
    fmt.colorFormat = format;
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(enc.GetStreamFormat(info, fmt), QV_STATUS_OK);
    const VIDEO_ENCODER_PARAMETERS p{threads, 0, flags};
    EXPECT_EQ(enc.Initialize(info, &p), QV_STATUS_OK);
    for (int n = 0; n < frames; ++n) {
        CVideoSample src;
        EXPECT_EQ(src.SetImageFormat(fmt), QV_STATUS_OK);
        EXPECT_EQ(src.SetBufferPointer(pixels.data(), pixels.size()), QV_STATUS_OK);
        src.SetAspectRatio({16, 9});
        std::vector<uint8_t> frame(info.fixedSampleSize, 0xEE);
        CMediaSample dst;
        dst.SetBufferPointer(frame.data(), frame.size());
        e.status = enc.Encode(&dst, &src);
        if (e.status != QV_STATUS_OK)
            return e;
        EXPECT_EQ(dst.GetDataSize(), info.fixedSampleSize);
        e.frames.push_back(std::move(frame));
    }
    return e;
}

// Our decoder's pictures of the frames, one after another through one
// decoder, as UYVY of the coded size; empty on a failure.
std::vector<qvts::OraclePicture> decode_ours(const Layout& l, const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<qvts::OraclePicture> out;
    QV_VIDEO_STREAM_INFO info{};
    if (frames.empty() || qvDVGetInternalVideoFormat(&info, reinterpret_cast<const DIF_SEQUENCE*>(frames[0].data()),
                                                     frames[0].size()) != QV_STATUS_OK)
        return out;
    CDVCPRO100Decoder d;
    const VIDEO_DECODER_PARAMETERS p{2, 0, static_cast<eVideoDecodingFlags>(0)};
    if (d.Initialize(info, &p) != QV_STATUS_OK)
        return out;
    std::vector<uint8_t> pixels(size_t{l.width} * l.height * 2);
    for (const std::vector<uint8_t>& frame : frames) {
        std::vector<uint8_t> bytes = frame;
        CMediaSample src;
        src.SetBufferPointer(bytes.data(), bytes.size());
        src.IncreaseDataSize(bytes.size());
        CVideoSample dst;
        dst.GetImage().format.colorFormat = QV_FORMAT_UYVY;
        dst.GetImage().format.dimension = {l.width, l.height};
        dst.SetBufferPointer(pixels.data(), pixels.size());
        if (d.Decode(&dst, &src) != QV_STATUS_OK)
            return {};
        out.push_back(qvts::PlanesOfUyvy(pixels.data(), 2 * l.width, l.width, l.height));
    }
    return out;
}

// Our decoder's pictures against libavcodec's of the same frames: the two
// decoders differ by their transforms' rounding only.
void check_our_decoder(const Layout& l, const std::vector<std::vector<uint8_t>>& frames, const qvts::PeerOutput& peer)
{
    const std::vector<qvts::OraclePicture> ours = decode_ours(l, frames);
    ASSERT_EQ(ours.size(), frames.size());
    ASSERT_EQ(peer.pictures.size(), frames.size());
    for (size_t n = 0; n < ours.size(); ++n)
        for (size_t p = 0; p < 3; ++p) {
            const double psnr = qvts::ComparePlanes(ours[n].planes[p], peer.pictures[n].planes[p]).psnr;
            EXPECT_GE(psnr, p == 0 ? 42.0 : 40.0) << "frame " << n << " plane " << p;
            if (n == 0 && p == 0)
                std::printf("%s: our decoder against libavcodec, luma %.2f dB\n", l.name, psnr);
        }
}

double luma_psnr(const qvts::PeerOutput& peer, const qvts::OraclePicture& source, size_t n = 0)
{
    return qvts::ComparePlanes(peer.pictures[n].planes[0], source.planes[0]).psnr;
}

// Every segment re-measured from its decoded coefficients: within its 3040
// bits unless every macroblock is at the coarsest option (QNO 14, class 2).
void check_segment_sizes(const std::vector<uint8_t>& frame)
{
    constexpr uint32_t kAreaStart[8] = {4, 14, 24, 34, 44, 54, 64, 72};
    for (size_t i = 0; i < frame.size() / DV_DIF_SEQUENCE_SIZE; ++i)
        for (uint32_t k = 0; k < DV_NUM_VIDEO_SEQ_IN_DIF_SEQ; ++k) {
            const uint8_t* seg = frame.data() + i * DV_DIF_SEQUENCE_SIZE + qvDVSegmentOffset(k);
            if (std::all_of(seg + 3, seg + 80, [](uint8_t b) { return b == 0xFF; }))
                continue; // a sequence without picture
            std::vector<int16_t> mcu(40 * 64, 0);
            uint32_t levels[40];
            qvDecodeMCUVLC_DVCPRO100_16s(mcu.data(), levels, reinterpret_cast<const DIF_VIDEO_BLOCK*>(seg));
            uint32_t total = 0;
            bool coarsest = true;
            for (uint32_t j = 0; j < 5; ++j) {
                coarsest = coarsest && (seg[80 * j + 3] & 15) == 14;
                for (uint32_t b = 0; b < 8; ++b) {
                    const uint8_t h = seg[80 * j + kAreaStart[b] + 1];
                    coarsest = coarsest && ((h >> 4) & 3) == 2;
                    DV_BLOCK_HEADER bh{levels[j * 8 + b], 0, 0, 0};
                    uint32_t size;
                    qvGetBlockSizeVLC_DV_16s(&size, &mcu[(j * 8 + b) * 64], bh);
                    total += size;
                }
            }
            if (total > DV_MCU_BIT_SIZE) {
                EXPECT_TRUE(coarsest) << "sequence " << i << " segment " << k << ": " << total << " bits";
            }
        }
}

class Dv100EncoderOracle : public testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(Dv100EncoderOracle, LibavcodecDecodesOurFrameAsWellAsItsOwn)
{
    const Layout& l = kLayouts[std::get<0>(GetParam())];
    const std::string content = std::get<1>(GetParam());
    const std::vector<uint8_t> uyvy = picture(l, content, l.width, "uyvy422");
    ASSERT_EQ(uyvy.size(), size_t{l.width} * l.height * 2);
    const qvts::OraclePicture source = qvts::PlanesOfUyvy(uyvy.data(), 2 * l.width, l.width, l.height);

    const Encoded ours = encode(l, uyvy, l.width, QV_FORMAT_UYVY, 1);
    ASSERT_EQ(ours.status, QV_STATUS_OK);
    QV_VIDEO_STREAM_INFO detected{};
    ASSERT_EQ(qvDVGetInternalVideoFormat(&detected, reinterpret_cast<const DIF_SEQUENCE*>(ours.frames[0].data()),
                                         ours.frames[0].size()),
              QV_STATUS_OK);
    EXPECT_EQ(detected.compression, QV_VIDEO_DVCPRO100);
    const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", ours.frames, true);
    if (!peer.available)
        GTEST_SKIP() << peer.error;
    ASSERT_TRUE(peer.ok()) << peer.error;
    ASSERT_EQ(peer.pictures.size(), 1u);
    for (const std::string& m : peer.messages)
        ADD_FAILURE() << "libavcodec: " << m;
    const double oursY = luma_psnr(peer, source);

    const qvts::PeerOutput ref = qvts::DecodeWithLibavcodec("dvvideo", {ffmpeg_dv_of(l, uyvy)});
    ASSERT_TRUE(ref.ok()) << ref.error;
    const double theirsY = luma_psnr(ref, source);
    EXPECT_GE(oursY, theirsY - 1.5) << l.name << " " << content << ": ours " << oursY << " dB, ffmpeg " << theirsY;
    // Chroma blocks always take their option's coarsest class, so chroma
    // trails ffmpeg's by up to 5.2 dB here (testsrc2 1080i60 Cb); a wrong
    // plane or weighting lands far lower.
    for (size_t p = 1; p < 3; ++p) {
        const double ours = qvts::ComparePlanes(peer.pictures[0].planes[p], source.planes[p]).psnr;
        const double theirs = qvts::ComparePlanes(ref.pictures[0].planes[p], source.planes[p]).psnr;
        EXPECT_GE(ours, theirs - 7.0) << "plane " << p << ": ours " << ours << " dB, ffmpeg " << theirs;
    }
    check_segment_sizes(ours.frames[0]);
    check_our_decoder(l, ours.frames, peer);
    RecordProperty("psnr_y", std::to_string(oursY) + " vs " + std::to_string(theirsY));
    std::printf("%s %s: luma %.2f dB, ffmpeg %.2f dB\n", l.name, content.c_str(), oursY, theirsY);
}

INSTANTIATE_TEST_SUITE_P(Frames, Dv100EncoderOracle,
                         testing::Combine(testing::Range(0, 4), testing::Values("testsrc2", "mandelbrot", "cellauto")),
                         [](const auto& info) {
                             return std::string(kLayouts[std::get<0>(info.param)].name) + "_" + std::get<1>(info.param);
                         });

// Macroblocks whose Y0 carries the field mode, over the whole frame.
uint32_t field_mode_macroblocks(const std::vector<uint8_t>& frame)
{
    uint32_t n = 0;
    for (size_t i = 0; i < frame.size() / DV_DIF_SEQUENCE_SIZE; ++i)
        for (uint32_t v = 0; v < 135; ++v) {
            const uint8_t* vb = frame.data() + i * DV_DIF_SEQUENCE_SIZE + qvDVVideoBlockOffset(v);
            n += (vb[5] >> 6) & 1;
        }
    return n;
}

// Interlaced content: two pictures woven into one frame; the field
// arrangement is taken where it codes better, and libavcodec reads it.
TEST(Dv100EncoderOracle, InterlacedContentTakesFieldModeAndDecodes)
{
    for (const Layout& l : {kLayouts[0], kLayouts[1]}) {
        SCOPED_TRACE(l.name);
        const std::vector<uint8_t> uyvy = picture(l, "testsrc2", l.width, "uyvy422", "tinterlace=interleave_top");
        const qvts::OraclePicture source = qvts::PlanesOfUyvy(uyvy.data(), 2 * l.width, l.width, l.height);
        const Encoded ours = encode(l, uyvy, l.width, QV_FORMAT_UYVY, 2);
        ASSERT_EQ(ours.status, QV_STATUS_OK);
        EXPECT_GT(field_mode_macroblocks(ours.frames[0]), 100u);
        const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", ours.frames, true);
        ASSERT_TRUE(peer.ok()) << peer.error;
        EXPECT_TRUE(peer.messages.empty());
        const qvts::PeerOutput ref = qvts::DecodeWithLibavcodec("dvvideo", {ffmpeg_dv_of(l, uyvy)});
        ASSERT_TRUE(ref.ok()) << ref.error;
        EXPECT_GE(luma_psnr(peer, source), luma_psnr(ref, source) - 1.5);
        check_our_decoder(l, ours.frames, peer);
        // Progressive content keeps frame mode nearly everywhere.
        const Encoded flat = encode(l, picture(l, "mandelbrot", l.width, "uyvy422"), l.width, QV_FORMAT_UYVY, 1);
        ASSERT_EQ(flat.status, QV_STATUS_OK);
        EXPECT_LT(field_mode_macroblocks(flat.frames[0]), field_mode_macroblocks(ours.frames[0]));
    }
}

// Three 720-line frames alternate their channels (FSP 1, 0, 1) and each
// decodes in libavcodec to the whole picture.
TEST(Dv100EncoderOracle, SeventTwentyLineFramesAlternateTheirChannels)
{
    for (const Layout& l : {kLayouts[2], kLayouts[3]}) {
        SCOPED_TRACE(l.name);
        const std::vector<uint8_t> uyvy = picture(l, "mandelbrot", l.width, "uyvy422");
        const qvts::OraclePicture source = qvts::PlanesOfUyvy(uyvy.data(), 2 * l.width, l.width, l.height);
        const Encoded ours = encode(l, uyvy, l.width, QV_FORMAT_UYVY, 3, 3);
        ASSERT_EQ(ours.status, QV_STATUS_OK);
        ASSERT_EQ(ours.frames.size(), 3u);
        for (size_t n = 0; n < 3; ++n) {
            const uint32_t fsp = n % 2 == 0 ? 1 : 0;
            for (size_t i = 0; i < ours.frames[n].size() / DV_DIF_SEQUENCE_SIZE; ++i)
                ASSERT_EQ((ours.frames[n][i * DV_DIF_SEQUENCE_SIZE + 1] >> 2) & 1, fsp)
                    << "frame " << n << " seq " << i;
        }
        EXPECT_NE(ours.frames[0], ours.frames[1]);
        EXPECT_EQ(ours.frames[0], ours.frames[2]);
        const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", ours.frames, true);
        ASSERT_TRUE(peer.ok()) << peer.error;
        EXPECT_TRUE(peer.messages.empty());
        ASSERT_EQ(peer.pictures.size(), 3u);
        const double first = luma_psnr(peer, source, 0);
        EXPECT_GE(first, 42.0);
        for (size_t n = 1; n < 3; ++n)
            EXPECT_NEAR(luma_psnr(peer, source, n), first, 1.0) << "frame " << n;
        check_our_decoder(l, ours.frames, peer);
    }
}

// Sources of the display width are scaled into the coded width (UYVY by
// the width resize, BGRA through the converter); BGRA of the coded size is
// converted at equal size; the field-order swap copies a coded-size UYVY
// picture and scales wider ones, a bottom-up BGRA one included. Each
// decodes in libavcodec close to ffmpeg's own scaling (moved up one line
// where the swap moves it).
TEST(Dv100EncoderOracle, EverySourcePathGivesThePicture)
{
    const Layout& l = kLayouts[0];
    const std::vector<uint8_t> coded = picture(l, "testsrc2", 1280, "uyvy422");
    const qvts::OraclePicture codedPlanes = qvts::PlanesOfUyvy(coded.data(), 2560, 1280, 1080);
    const std::vector<uint8_t> wide = picture(l, "testsrc2", 1920, "uyvy422");
    const std::vector<uint8_t> wideBgra = picture(l, "testsrc2", 1920, "bgra", "vflip");
    const std::vector<uint8_t> codedBgra = picture(l, "testsrc2", 1280, "bgra", "vflip");
    const qvts::OraclePicture scaled = qvts::PlanesOfUyvy(
        picture(l, "testsrc2", 1920, "uyvy422", "scale=1280:1080:flags=bicubic").data(), 2560, 1280, 1080);
    struct Path {
        const char* name;
        const std::vector<uint8_t>& pixels;
        uint32_t width;
        eColorFormat format;
        eVideoEncodingFlags flags;
        const qvts::OraclePicture& reference;
        double bound;
    };
    // What the field-order swap makes of the reference: every line moved
    // up one, line 0 at the bottom.
    auto moved_up = [](const qvts::OraclePicture& p) {
        qvts::OraclePicture m = p;
        for (qvts::OraclePlane& plane : m.planes)
            for (uint32_t y = 0; y < plane.height; ++y)
                for (uint32_t x = 0; x < plane.width; ++x)
                    plane.at(x, y) = p.planes[&plane - m.planes.data()].at(x, (y + 1) % plane.height);
        return m;
    };
    const qvts::OraclePicture codedMoved = moved_up(codedPlanes), scaledMoved = moved_up(scaled);
    // Bounds: the measured figure less 3 dB (the scalers and the colour
    // conversion differ from ffmpeg's).
    const Path paths[] = {
        {"uyvy 1920", wide, 1920, QV_FORMAT_UYVY, QV_VIDEO_ENCODE_NO_FLAGS, scaled, 46.0},
        {"bgra 1920", wideBgra, 1920, QV_FORMAT_BGRA, QV_VIDEO_ENCODE_NO_FLAGS, scaled, 43.5},
        {"bgra 1280", codedBgra, 1280, QV_FORMAT_BGRA, QV_VIDEO_ENCODE_NO_FLAGS, codedPlanes, 44.0},
        {"uyvy 1280 swapped", coded, 1280, QV_FORMAT_UYVY, QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER, codedMoved, 48.0},
        {"uyvy 1920 swapped", wide, 1920, QV_FORMAT_UYVY, QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER, scaledMoved, 46.0},
        {"bgra 1920 swapped", wideBgra, 1920, QV_FORMAT_BGRA, QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER, scaledMoved, 43.5},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        const Encoded ours = encode(l, p.pixels, p.width, p.format, 2, 1, p.flags);
        ASSERT_EQ(ours.status, QV_STATUS_OK);
        const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", ours.frames, true);
        ASSERT_TRUE(peer.ok()) << peer.error;
        EXPECT_TRUE(peer.messages.empty());
        const double psnr = luma_psnr(peer, p.reference);
        std::printf("%s: luma %.2f dB\n", p.name, psnr);
        EXPECT_GE(psnr, p.bound);
    }
}

// The option search starts where the thread's previous segment ended, and
// the options are not ordered by size (an option may refuse a block that a
// coarser one takes), so a segment's choice depends on where its thread
// started. The first share, begun at option 8 whatever the thread count,
// is the same bytes; every thread count decodes alike and repeats itself.
TEST(Dv100EncoderThreads, EveryThreadCountCodesThePictureAlike)
{
    for (const Layout& l : {kLayouts[1], kLayouts[2]}) {
        SCOPED_TRACE(l.name);
        const std::vector<uint8_t> uyvy = picture(l, "mandelbrot", l.width, "uyvy422", "tinterlace=interleave_top");
        const qvts::OraclePicture source = qvts::PlanesOfUyvy(uyvy.data(), 2 * l.width, l.width, l.height);
        const Encoded one = encode(l, uyvy, l.width, QV_FORMAT_UYVY, 1);
        ASSERT_EQ(one.status, QV_STATUS_OK);
        const qvts::PeerOutput base = qvts::DecodeWithLibavcodec("dvvideo", one.frames, true);
        ASSERT_TRUE(base.ok()) << base.error;
        const double baseY = luma_psnr(base, source);
        const uint32_t segments = 27 * qvDVNumDIFSequences(l.type);
        for (uint32_t t = 2; t <= 4; ++t) {
            const Encoded e = encode(l, uyvy, l.width, QV_FORMAT_UYVY, t);
            ASSERT_EQ(e.status, QV_STATUS_OK);
            EXPECT_TRUE(encode(l, uyvy, l.width, QV_FORMAT_UYVY, t).frames == e.frames) << t << " threads again";
            for (uint32_t g = 0; g < segments / t; ++g) {
                const size_t at = size_t{g / 27} * DV_DIF_SEQUENCE_SIZE + qvDVSegmentOffset(g % 27);
                ASSERT_TRUE(
                    std::equal(e.frames[0].begin() + at, e.frames[0].begin() + at + 400, one.frames[0].begin() + at))
                    << t << " threads, segment " << g;
            }
            const qvts::PeerOutput peer = qvts::DecodeWithLibavcodec("dvvideo", e.frames, true);
            ASSERT_TRUE(peer.ok()) << peer.error;
            EXPECT_TRUE(peer.messages.empty());
            EXPECT_NEAR(luma_psnr(peer, source), baseY, 0.3) << t << " threads";
        }
    }
}

} // namespace
