// CAVLC B pictures decoded by the core with its decoding unit, every frame equal to ffmpeg's
// decode of the same x264 stream, byte for byte, at every worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Decoded;
using h264test::DecodeAll;
using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

// The first picture that differs, and where.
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

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.options; }

// Main profile without the 8x8 transform: the CAVLC B rows of frame pictures.
const char* const kBase = "--no-cabac --no-8x8dct --profile main --bframes 3 --b-pyramid normal --ref 4 ";

struct Fixture {
    qvts::CodecFixture fx;
    std::vector<Picture> peer;
};

Fixture MakeFixture(const qvts::TempDir& dir, const GateCase& c, bool filtered) {
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    Fixture f;
    const std::string options = std::string(kBase) + (filtered ? "" : "--no-deblock ") + c.options;
    const std::string name = std::string(c.name) + (filtered ? "_filtered" : "");
    f.fx = c.filter ? h264test::MakeFilteredX264Stream(dir, name, src, c.filter, options)
                    : qvts::MakeX264Fixture(dir, name, src, options);
    if (f.fx.ok())
        f.peer = h264test::FfmpegRawFrames(dir, f.fx.file, "yuv420p", size_t(c.width) * c.height * 3 / 2);
    return f;
}

void ExpectPeersPictures(const Fixture& f, const std::vector<uint8_t>& stream, uint32_t workers, int width,
                         int height) {
    const Decoded ours = DecodeAll(stream, f.fx.packetSizes, workers);
    EXPECT_EQ(ours.firstError, QV_STATUS_OK);
    ExpectSamePictures(ours.pictures, f.peer, width, height);
}

// Whether some B slice header of the stream carries field = value.
[[maybe_unused]] bool TracedInBSlice(const std::filesystem::path& file, const std::string& field, int64_t value) {
    std::string error;
    for (const h264test::TraceSection& s : h264test::TraceHeaders(file, &error)) {
        bool b = false;
        for (const h264test::TraceField& f : s.fields)
            b = b || (f.name == "slice_type" && (f.value == 1 || f.value == 6));
        if (!b)
            continue;
        for (const h264test::TraceField& f : s.fields)
            if (f.name == field && f.value == value)
                return true;
    }
    return false;
}

}  // namespace

// Each case with the loop filter off (--no-deblock) and on.
class H264BGate : public ::testing::TestWithParam<std::tuple<GateCase, bool>> {};

TEST_P(H264BGate, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const GateCase& c = std::get<0>(GetParam());
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, c, std::get<1>(GetParam()));
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(c.frames));
    for (uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        ExpectPeersPictures(f, f.fx.stream, workers, c.width, c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264BGate,
    ::testing::Combine(
        ::testing::Values(GateCase{"pyramid", 176, 144, 16, ""}, GateCase{"pyramid_cif", 352, 288, 12, ""},
                          GateCase{"spatial", 176, 144, 16, "--direct spatial"},
                          GateCase{"temporal", 176, 144, 16, "--direct temporal"},
                          GateCase{"temporal_cif", 352, 288, 12, "--direct temporal --partitions all"},
                          GateCase{"auto", 176, 144, 16, "--direct auto"},
                          GateCase{"weightb", 176, 144, 16, "--weightb --direct temporal", "fade=in:0:16"},
                          GateCase{"no_weightb", 176, 144, 16, "--no-weightb"},
                          GateCase{"b_adapt2", 176, 144, 20, "--b-adapt 2 --direct auto"},
                          GateCase{"open_gop", 176, 144, 24, "--open-gop --keyint 10"},
                          GateCase{"idr_boundaries", 176, 144, 30, "--keyint 12 --min-keyint 12"},
                          GateCase{"slices", 352, 288, 12, "--slices 4"},
                          GateCase{"slice_mbs", 176, 144, 16, "--slice-max-mbs 30 --direct temporal"},
                          GateCase{"sub8x8", 176, 144, 16, "--partitions all --subme 9"},
                          GateCase{"sub8x8_temporal", 176, 144, 16, "--partitions all --subme 9 --direct temporal"},
                          GateCase{"qp26", 176, 144, 16, "--aq-mode 0 --qp 26"},
                          GateCase{"noise", 176, 144, 12, "--partitions all --qp 20", "noise=alls=40:allf=t+u"},
                          GateCase{"scroll", 176, 144, 16, "--me esa --merange 32 --direct auto",
                                   "scroll=h=0.01:v=0.007"}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<GateCase, bool>>& i) {
        return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "_filtered" : "");
    });
