// CAVLC P pictures decoded by the core with its decoding unit, every frame equal to ffmpeg's
// decode of the same x264 stream, byte for byte, at every worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "h264_intra_support.h"
#include "qv_h264_decoder/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

struct Decoded {
    std::vector<Picture> pictures;
    eQvStatus firstError = QV_STATUS_OK;
};

Decoded DecodeAll(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets, uint32_t workers = 1) {
    h264test::CopyingCore core(workers);
    Decoded out;
    out.firstError = h264test::DecodePackets(core, stream, packets, workers);
    out.pictures = std::move(core.pictures);
    return out;
}

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

void ExpectSamePictures(const std::vector<Picture>& ours, const std::vector<Picture>& peer, int width, int height) {
    ASSERT_EQ(ours.size(), peer.size());
    const size_t luma = size_t(width) * size_t(height);
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), peer[i].size()) << "frame " << i;
        const auto mismatch = std::mismatch(ours[i].begin(), ours[i].end(), peer[i].begin());
        if (mismatch.first != ours[i].end()) {
            const size_t at = size_t(mismatch.first - ours[i].begin());
            const bool inLuma = at < luma;
            const size_t plane = inLuma ? at : (at - luma) % (luma / 4);
            const size_t w = inLuma ? size_t(width) : size_t(width) / 2;
            ADD_FAILURE() << "frame " << i << " differs first at byte " << at << " (" << (inLuma ? "luma" : "chroma")
                          << " x " << plane % w << ", y " << plane / w << "): ours " << int(*mismatch.first)
                          << ", ffmpeg " << int(*mismatch.second);
            return;
        }
    }
}

struct GateCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;
    const char* filter = nullptr;  // a -vf chain over testsrc2
};

const char* const kInter = "--no-cabac --no-8x8dct --bframes 0 --no-deblock --profile main ";

struct Fixture {
    qvts::CodecFixture fx;
    std::vector<Picture> peer;
};

Fixture MakeFixture(const qvts::TempDir& dir, const GateCase& c, const std::string& ffmpegInput = "") {
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    Fixture f;
    const std::string options = std::string(kInter) + c.options;
    f.fx = c.filter ? h264test::MakeFilteredX264Stream(dir, c.name, src, c.filter, options)
                    : qvts::MakeX264Fixture(dir, c.name, src, options);
    if (f.fx.ok())
        f.peer = h264test::FfmpegRawFrames(dir, f.fx.file, "yuv420p", size_t(c.width) * c.height * 3 / 2, ffmpegInput);
    return f;
}

}  // namespace

class H264InterGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(H264InterGate, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const GateCase& c = GetParam();
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, c);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(c.frames));
    for (uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const Decoded ours = DecodeAll(f.fx.stream, f.fx.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ExpectSamePictures(ours.pictures, f.peer, c.width, c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264InterGate,
    ::testing::Values(GateCase{"ref1", 176, 144, 8, "--ref 1"},
                      GateCase{"ref1_cif", 352, 288, 6, "--ref 1"},
                      GateCase{"ref4", 176, 144, 10, "--ref 4 --partitions all"}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });
