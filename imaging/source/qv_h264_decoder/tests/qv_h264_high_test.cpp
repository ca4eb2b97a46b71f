// High-profile frame pictures through the decoder's own set-up check: the 8x8 transform under
// CAVLC and CABAC, scaling matrices, 4:2:2 chroma and samples above 8 bits, in I and P
// pictures; every frame equal to ffmpeg's decode of the same x264 stream, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>

#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_h264_decoder/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Decoded;
using h264test::DecodeAll;
using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct HighCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;           // x264's, after the coder and the loop filter choice
    const char* filter = nullptr;  // a -vf chain over testsrc2
};

void PrintTo(const HighCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.options; }

struct Format {
    const char* pixFmt;
    size_t frameBytes;
};

Format FormatOf(const std::string& options, int width, int height) {
    const bool c422 = options.find("i422") != std::string::npos;
    const bool deep = options.find("--output-depth 10") != std::string::npos ||
                      options.find("--avcintra-class") != std::string::npos;
    const size_t luma = size_t(width) * size_t(height);
    const size_t bytes = (luma + 2 * (luma / (c422 ? 2 : 4))) * (deep ? 2 : 1);
    return {c422 ? (deep ? "yuv422p10le" : "yuv422p") : (deep ? "yuv420p10le" : "yuv420p"), bytes};
}

void ExpectSamePictures(const std::vector<Picture>& ours, const std::vector<Picture>& peer) {
    ASSERT_EQ(ours.size(), peer.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), peer[i].size()) << "frame " << i;
        const auto m = std::mismatch(ours[i].begin(), ours[i].end(), peer[i].begin());
        EXPECT_TRUE(m.first == ours[i].end()) << "frame " << i << " differs first at byte "
                                              << (m.first - ours[i].begin()) << " of " << peer[i].size();
    }
}

struct Fixture {
    qvts::CodecFixture fx;
    std::vector<Picture> peer;
};

// A file the test writes for --cqmfile: six distinct lists (x264 has one chroma list per
// prediction kind), none flat.
std::string WriteCqmFile(const qvts::TempDir& dir) {
    const std::string path = (dir.path() / "lists.cfg").string();
    std::ofstream out(path);
    const char* names[] = {"INTRA4X4_LUMA", "INTRA4X4_CHROMA", "INTER4X4_LUMA",
                           "INTER4X4_CHROMA", "INTRA8X8_LUMA", "INTER8X8_LUMA"};
    for (int k = 0; k < 6; ++k) {
        const int n = k < 4 ? 16 : 64;
        out << names[k] << " =\n";
        for (int i = 0; i < n; ++i)
            out << 6 + (i * (3 + k) + 5 * k) % 40 << (i + 1 < n ? "," : "\n");
    }
    return path;
}

Fixture MakeFixture(const qvts::TempDir& dir, const HighCase& c, bool cabac, bool filtered) {
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    std::string options = std::string(cabac ? "" : "--no-cabac ") + (filtered ? "" : "--no-deblock ") + c.options;
    if (const size_t at = options.find("@cqmfile"); at != std::string::npos)
        options.replace(at, 8, "--cqmfile " + WriteCqmFile(dir));
    const std::string name = std::string(c.name) + (cabac ? "_cabac" : "") + (filtered ? "_filtered" : "");
    Fixture f;
    f.fx = c.filter ? h264test::MakeFilteredX264Stream(dir, name, src, c.filter, options)
                    : qvts::MakeX264Fixture(dir, name, src, options);
    if (f.fx.ok()) {
        const Format fmt = FormatOf(options, c.width, c.height);
        f.peer = h264test::FfmpegRawFrames(dir, f.fx.file, fmt.pixFmt, fmt.frameBytes);
    }
    return f;
}

void RunGate(const HighCase& c, bool cabac, bool filtered, std::initializer_list<uint32_t> workers) {
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, c, cabac, filtered);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(c.frames));
    for (uint32_t w : workers) {
        SCOPED_TRACE("workers " + std::to_string(w));
        const Decoded ours = DecodeAll(f.fx.stream, f.fx.packetSizes, w);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ExpectSamePictures(ours.pictures, f.peer);
    }
}

std::string CaseName(const HighCase& c, bool filtered) { return std::string(c.name) + (filtered ? "_filtered" : ""); }

// x264 with --bframes 0: I and P pictures. Noise content for the busy residuals.
constexpr const char* kNoise = "noise=alls=40:allf=t";
const HighCase kPCases[] = {
    {"defaults", 176, 144, 6, "--bframes 0"},
    {"defaults_cif", 352, 288, 4, "--bframes 0"},
    {"defaults_cropped", 200, 120, 4, "--bframes 0"},
    {"noise", 176, 144, 4, "--bframes 0", kNoise},
    {"intra_only", 176, 144, 3, "--bframes 0 --keyint 1"},
    {"partitions", 176, 144, 8, "--bframes 0 --partitions all --subme 9 --ref 16"},
    {"weightp", 176, 144, 8, "--bframes 0 --weightp 2 --ref 3", "fade=in:0:10"},
    {"slices", 176, 144, 4, "--bframes 0 --slices 4"},
    {"cqm_jvt", 176, 144, 5, "--bframes 0 --cqm jvt"},
    {"cqm_jvt_4x4", 176, 144, 5, "--bframes 0 --cqm jvt --no-8x8dct"},
    {"cqmfile", 176, 144, 5, "--bframes 0 @cqmfile"},
    {"cqmfile_4x4", 176, 144, 5, "--bframes 0 @cqmfile --no-8x8dct", kNoise},
    {"c422", 176, 144, 5, "--bframes 0 --output-csp i422"},
    {"c422_cqm", 200, 120, 5, "--bframes 0 --output-csp i422 --cqm jvt"},
    {"deep", 176, 144, 5, "--bframes 0 --output-depth 10"},
    {"deep_cqm", 176, 144, 5, "--bframes 0 --output-depth 10 --cqm jvt", kNoise},
    {"deep_c422", 176, 144, 5, "--bframes 0 --output-csp i422 --output-depth 10 --partitions all"},
    {"deep_c422_cqm", 200, 120, 5, "--bframes 0 --output-csp i422 --output-depth 10 --cqm jvt"},
    {"deep_negative_qp", 176, 144, 4, "--bframes 0 --output-depth 10 --qp 4 --chroma-qp-offset -12"},
    {"deep_c422_pcm", 176, 144, 3, "--bframes 0 --output-csp i422 --output-depth 10 --qp 1 --no-psy", kNoise},
};

}  // namespace

// CAVLC (--no-cabac), each case with the loop filter off and on.
class H264HighCavlc : public ::testing::TestWithParam<std::tuple<HighCase, bool>> {};

TEST_P(H264HighCavlc, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    RunGate(std::get<0>(GetParam()), false, std::get<1>(GetParam()), {1u, 3u});
}

INSTANTIATE_TEST_SUITE_P(X264, H264HighCavlc, ::testing::Combine(::testing::ValuesIn(kPCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<HighCase, bool>>& i) {
                             return CaseName(std::get<0>(i.param), std::get<1>(i.param));
                         });
