// The "AVC1" row of the video codec component in the built module, created by class identifier:
// x264 streams decoded into I420 one sample a call, nothing due after the first, each picture
// handed over equal to libavcodec's in order, the pictures held back drained by empty samples;
// MBAFF frames among them; field pairs one sample a field, one picture a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QVModuleTestSupport.h"
#include "qv/IQVUnknown.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"
#include "qvcvi/IVideoCodec.h"
#include "qvcvi/QVConvertImage.h"

namespace {

constexpr HRESULT kFail = HRESULT(0x80004005);  // E_FAIL
// The component's FourCC of I420 pictures (format id 11).
const uint32_t kI420 = qvFourcc("IYUV");

class AvcCodecModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvcvitest::CreateVideoCodecEnum(QV_CONVERT_IMAGE_MODULE, m_enum));
        ASSERT_EQ(m_enum->QueryInterface(qvcvi::IVideoDecoder::__uuid, reinterpret_cast<void**>(&m_decoder)), S_OK);
    }
    void TearDown() override
    {
        if (m_decoder)
            m_decoder->Release();
        if (m_enum)
            m_enum->Release();
    }

    int AvcRow() { return qvcvitest::FindCodecRow(m_enum, "AVC1"); }

    qvcvi::IVideoCodecEnum* m_enum = nullptr;
    qvcvi::IVideoDecoder* m_decoder = nullptr;
};

struct Case {
    const char* name;
    int width, height;
    const char* options;
};

// The fixture's stream cut at its packets.
std::vector<std::vector<uint8_t>> Packets(const qvts::CodecFixture& fx)
{
    std::vector<std::vector<uint8_t>> packets;
    size_t offset = 0;
    for (size_t size : fx.packetSizes) {
        packets.emplace_back(fx.stream.begin() + std::ptrdiff_t(offset), fx.stream.begin() + std::ptrdiff_t(offset + size));
        offset += size;
    }
    return packets;
}

// libavcodec's picture as one I420 buffer.
std::vector<uint8_t> I420(const qvts::OraclePicture& p)
{
    std::vector<uint8_t> out;
    for (const qvts::OraclePlane& plane : p.planes)
        out.insert(out.end(), plane.samples.begin(), plane.samples.end());
    return out;
}

TEST_F(AvcCodecModule, DeliversEveryPictureOfLibavcodecInOrder)
{
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed (scripts/install-deps.sh)";
    // Main CAVLC intra pictures, and High ones under both coders with the 8x8 transform and
    // scaling matrices, which take the High processors.
    const Case kCases[] = {
        {"plain", 176, 144, "--no-cabac --no-8x8dct --keyint 1 --profile main"},
        {"cropped", 200, 120, "--no-cabac --no-8x8dct --keyint 1 --profile main --slices 3"},  // coded 208 x 128
        {"slice_mbs", 64, 48, "--no-cabac --no-8x8dct --keyint 1 --profile main --slice-max-mbs 5"},
        {"high_cabac", 176, 144, "--keyint 1 --8x8dct --cqm jvt"},
        {"high_cavlc", 176, 144, "--no-cabac --keyint 1 --8x8dct --cqm jvt"},
    };
    const int row = AvcRow();
    ASSERT_GE(row, 0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.width = c.width;
        src.height = c.height;
        src.frames = 4;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, c.name, src, c.options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<std::vector<uint8_t>> packets = Packets(fx);
        const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("h264", packets);
        if (!lav.available)
            GTEST_SKIP() << lav.error;
        ASSERT_TRUE(lav.ok()) << lav.error;
        ASSERT_EQ(lav.pictures.size(), packets.size());

        ASSERT_EQ(m_decoder->DecSetFormat(row, c.width, c.height), S_OK);
        const size_t bytes = size_t(c.width) * c.height * 3 / 2;
        std::vector<uint8_t> picture(bytes + 64);
        uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
        const int pitches[4] = {c.width, 0, 0, 0};
        std::memset(picture.data(), 0xA5, picture.size());
        ASSERT_EQ(m_decoder->Decode(planes, pitches, kI420, packets[0].data(), int(packets[0].size())), kFail)
            << "nothing is due after the first sample";
        ASSERT_EQ(std::count(picture.begin(), picture.end(), 0xA5), std::ptrdiff_t(picture.size()));
        // Intra-only pictures are due as soon as the next one arrives: call k + 1 hands over
        // picture k. Empty samples drain the rest; a call with nothing to hand over answers
        // E_FAIL and writes nothing.
        std::vector<std::vector<uint8_t>> delivered;
        for (size_t k = 1; k < packets.size() + lav.pictures.size() + 1; ++k) {
            std::memset(picture.data(), 0xA5, picture.size());
            const bool drain = k >= packets.size();
            const HRESULT r = m_decoder->Decode(planes, pitches, kI420, drain ? nullptr : packets[k].data(),
                                                drain ? 0 : int(packets[k].size()));
            for (size_t i = bytes; i < picture.size(); ++i)
                ASSERT_EQ(picture[i], 0xA5) << "written past the picture, call " << k + 1;
            if (!drain) {
                EXPECT_EQ(r, S_OK) << "call " << k + 1 << " should hand over picture " << k;
            }
            if (r == S_OK) {
                delivered.emplace_back(picture.begin(), picture.begin() + std::ptrdiff_t(bytes));
                continue;
            }
            EXPECT_EQ(r, kFail) << "call " << k + 1;
            EXPECT_EQ(std::count(picture.begin(), picture.end(), 0xA5), std::ptrdiff_t(picture.size()))
                << "call " << k + 1 << " failed but wrote a picture";
            if (drain)
                break;
        }
        ASSERT_EQ(delivered.size(), lav.pictures.size());
        for (size_t i = 0; i < delivered.size(); ++i)
            EXPECT_TRUE(delivered[i] == I420(lav.pictures[i])) << "picture " << i << " differs from libavcodec's";
    }
}

// Every packet one call, then empty samples until a call has nothing left: the pictures handed
// over, the call that handed over the first, and whether the drain ended with E_FAIL. A call
// that fails writes nothing; no call writes past the picture.
struct Delivery {
    std::vector<std::vector<uint8_t>> pictures;
    size_t firstCall = 0;
    bool failedAfterDrain = false;
};

Delivery DecodeAndDrain(qvcvi::IVideoDecoder* decoder, int width, int height,
                        const std::vector<std::vector<uint8_t>>& packets, size_t expected)
{
    Delivery d;
    const size_t bytes = size_t(width) * height * 3 / 2;
    std::vector<uint8_t> picture(bytes + 64);
    uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {width, 0, 0, 0};
    for (size_t k = 0; k < packets.size() + expected + 2; ++k) {
        std::memset(picture.data(), 0xA5, picture.size());
        const bool drain = k >= packets.size();
        const HRESULT r = decoder->Decode(planes, pitches, kI420, drain ? nullptr : packets[k].data(),
                                          drain ? 0 : int(packets[k].size()));
        for (size_t i = bytes; i < picture.size(); ++i) {
            EXPECT_EQ(picture[i], 0xA5) << "written past the picture, call " << k + 1;
            if (picture[i] != 0xA5)
                return d;
        }
        if (r == S_OK) {
            if (d.pictures.empty())
                d.firstCall = k;
            d.pictures.emplace_back(picture.begin(), picture.begin() + std::ptrdiff_t(bytes));
            continue;
        }
        EXPECT_EQ(r, kFail) << "call " << k + 1;
        EXPECT_EQ(std::count(picture.begin(), picture.end(), 0xA5), std::ptrdiff_t(picture.size()))
            << "call " << k + 1 << " failed but wrote a picture";
        if (drain) {
            d.failedAfterDrain = true;
            break;
        }
    }
    return d;
}

// The drain ended, and the pictures handed over are libavcodec's, as many and in its order.
void ExpectLibavcodecsPictures(const Delivery& d, const qvts::PeerOutput& lav)
{
    EXPECT_TRUE(d.failedAfterDrain) << "the drain never ended";
    ASSERT_EQ(d.pictures.size(), lav.pictures.size());
    for (size_t i = 0; i < d.pictures.size(); ++i)
        EXPECT_TRUE(d.pictures[i] == I420(lav.pictures[i])) << "picture " << i << " differs from libavcodec's";
}

// The value of the first `name = value` line in ffmpeg's trace_headers dump of the file, or -1.
int TracedValue(const std::filesystem::path& file, const std::string& name)
{
    const qvts::CommandResult trace = qvts::CachedPeerRun(
        {"ffmpeg", "-nostdin", "-v", "trace", "-i", "{in0}", "-c:v", "copy", "-bsf:v", "trace_headers", "-f", "null", "-"},
        file, true);
    const size_t at = trace.output.find(name);
    if (at == std::string::npos)
        return -1;
    const size_t eq = trace.output.find(" = ", at);
    return eq == std::string::npos ? -1 : std::atoi(trace.output.c_str() + eq + 3);
}

// A stream with B pictures: pictures come out in libavcodec's order, the first no later than
// max_dec_frame_buffering calls after the call that hands over an intra-only stream's first
// (the decoder outputs when its picture buffer is full); empty samples then drain every
// picture still held, and a call with nothing left answers E_FAIL.
TEST_F(AvcCodecModule, ReordersBPicturesAndDrainsThem)
{
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed (scripts/install-deps.sh)";
    const int row = AvcRow();
    ASSERT_GE(row, 0);
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = 176;
    src.height = 144;
    src.frames = 14;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(
        dir, "b", src, "--no-cabac --no-8x8dct --profile main --bframes 3 --b-pyramid normal --ref 4");
    ASSERT_TRUE(fx.ok()) << fx.error;
    const int buffering = TracedValue(fx.file, "max_dec_frame_buffering");
    ASSERT_GT(buffering, 0) << "x264 writes the VUI bitstream restriction";
    const std::vector<std::vector<uint8_t>> packets = Packets(fx);
    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("h264", packets);
    if (!lav.available)
        GTEST_SKIP() << lav.error;
    ASSERT_TRUE(lav.ok()) << lav.error;
    ASSERT_EQ(lav.pictures.size(), packets.size());

    // With one or two usable processors the decoder runs one or two workers and no output
    // delay, so that its picture buffer fills and it hands out a picture before it can take
    // the sample of that call; the sample must still be decoded.
    for (const size_t processors : {size_t(0), size_t(1), size_t(2)}) {
        SCOPED_TRACE(processors == 0 ? std::string("every processor") : std::to_string(processors) + " processors");
        qvts::AffinityScope narrow(processors == 0 ? qvts::AffinityScope::Allowed() : processors);
        if (!narrow.ok())
            continue;
        ASSERT_EQ(m_decoder->DecSetFormat(row, src.width, src.height), S_OK);
        const Delivery d = DecodeAndDrain(m_decoder, src.width, src.height, packets, lav.pictures.size());
        ExpectLibavcodecsPictures(d, lav);
        ASSERT_FALSE(d.pictures.empty());
        // An intra-only stream hands over its first picture at the second call (index 1).
        EXPECT_LE(d.firstCall, size_t(1 + buffering));
    }
}

// MBAFF frames: ffmpeg's libx264 at tff=1 over two source frames woven into each, so that its
// pairs are both frame and field pairs, with B pictures and the loop filter on, under both coders.
// Every picture comes out as libavcodec's, in its order, and the drain ends.
TEST_F(AvcCodecModule, DecodesMbaffFramesAsLibavcodecDoes)
{
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg with libx264 is needed (scripts/install-deps.sh)";
    const int row = AvcRow();
    ASSERT_GE(row, 0);
    const char* kParams[] = {
        "tff=1:cabac=0:bframes=3:b-pyramid=normal:ref=3:weightp=0",
        "tff=1:bframes=2:ref=2:direct=temporal:slices=3",
    };
    for (const char* params : kParams) {
        SCOPED_TRACE(params);
        qvts::FfmpegFixtureRequest request;
        request.width = 176;
        request.height = 144;
        request.rate = "50";
        request.frames = 10;
        request.filters = "noise=alls=30:allf=t,tinterlace=interleave_top";
        request.encoderOptions = std::string("-c:v libx264 -threads 1 -x264-params ") + params + " -f h264";
        request.extension = "264";
        request.packets = true;
        const qvts::CodecFixture fx = qvts::MakeFfmpegFixture(request);
        ASSERT_TRUE(fx.ok()) << fx.error;
        ASSERT_EQ(TracedValue(fx.file, "mb_adaptive_frame_field_flag"), 1) << "the stream has MBAFF frames";
        const std::vector<std::vector<uint8_t>> packets = Packets(fx);
        const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("h264", packets);
        if (!lav.available)
            GTEST_SKIP() << lav.error;
        ASSERT_TRUE(lav.ok()) << lav.error;
        ASSERT_EQ(lav.pictures.size(), packets.size());

        ASSERT_EQ(m_decoder->DecSetFormat(row, request.width, request.height), S_OK);
        const Delivery d = DecodeAndDrain(m_decoder, request.width, request.height, packets, lav.pictures.size());
        ExpectLibavcodecsPictures(d, lav);
    }
}

// Field pairs: x264 pictures of half height relabelled as the two fields of each frame by the
// test-side tool (top field first and bottom field first, P and B fields), one sample a field.
// One picture comes out a frame, in libavcodec's order and count, the last ones drained by empty
// samples.
TEST_F(AvcCodecModule, DeliversFieldPairsAsFramesInLibavcodecOrder)
{
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed (scripts/install-deps.sh)";
    const int row = AvcRow();
    ASSERT_GE(row, 0);
    constexpr int width = 176, height = 192, frames = 6;  // fields of whole macroblock rows
    for (const bool bottomFirst : {false, true}) {
        SCOPED_TRACE(bottomFirst ? "bottom field first" : "top field first");
        qvts::TempDir dir;
        const std::string coded = (dir.path() / "fields.264").string();
        const std::string seed = (dir.path() / "fields.seed").string();
        qvts::FixtureSource src;
        src.width = width;
        src.height = height;
        src.frames = 2 * frames;
        const qvts::CodecFixture x264 = qvts::CachedStreamFixture(
            dir, "fields",
            qvts::X264FixtureCommand(src, std::string("setfield=") + (bottomFirst ? "bff" : "tff") + ",separatefields",
                                     "--no-cabac --no-8x8dct --profile main --weightp 0 --ref 1 --keyint infinite "
                                     "--no-scenecut --bframes 1 --b-adapt 0"));
        ASSERT_TRUE(x264.ok()) << x264.error;
        ASSERT_EQ(x264.file.string(), coded);
        const qvts::CommandResult tool =
            qvts::RunCommand(qvts::ShellQuote(QV_H264_FIELD_SEED_TOOL) + " " + qvts::ShellQuote(coded) + " " +
                             qvts::ShellQuote(seed) + " 0" + (bottomFirst ? " bff" : "") + " 2>&1");
        ASSERT_EQ(tool.exitCode, 0) << tool.output;
        // The seed: a pick byte, then each field's packet behind its 2-byte big-endian length.
        std::ifstream in(seed, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::vector<uint8_t>> packets;
        for (size_t at = 1; at + 2 <= bytes.size();) {
            const size_t n = size_t(bytes[at]) << 8 | bytes[at + 1];
            ASSERT_LE(at + 2 + n, bytes.size());
            packets.emplace_back(bytes.begin() + std::ptrdiff_t(at + 2), bytes.begin() + std::ptrdiff_t(at + 2 + n));
            at += 2 + n;
        }
        ASSERT_EQ(packets.size(), size_t(2 * frames));
        const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("h264", packets);
        if (!lav.available)
            GTEST_SKIP() << lav.error;
        ASSERT_TRUE(lav.ok()) << lav.error;
        ASSERT_EQ(lav.pictures.size(), size_t(frames));

        ASSERT_EQ(m_decoder->DecSetFormat(row, width, height), S_OK);
        const Delivery d = DecodeAndDrain(m_decoder, width, height, packets, lav.pictures.size());
        ExpectLibavcodecsPictures(d, lav);
    }
}

} // namespace
