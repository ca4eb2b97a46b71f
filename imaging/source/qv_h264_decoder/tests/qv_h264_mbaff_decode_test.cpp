// MBAFF frames of x264 --tff/--bff streams over interlaced sources (two testsrc2 frames woven
// into each) against ffmpeg's decode, frame by frame, at every worker count. The loop filter is
// off in every stream (disable_deblocking_filter_idc 1): MBAFF frames are not filtered yet, and
// the set-up check refuses slices that would need it. ffmpeg's macroblock-type dump shows that
// each stream mixes frame and field pairs, so both walks and the mixed neighbour tables run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct MbaffCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;  // x264's, after the common ones
};

void PrintTo(const MbaffCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.options; }

// Both fields of a frame from two source frames under temporal noise: the fields differ, which
// makes x264 choose field pairs in places and frame pairs in others.
constexpr const char* kWeave = "noise=alls=30:allf=t,tinterlace=interleave_top";
constexpr const char* kCommon = "--weightp 0 --no-deblock --bframes 0 ";

struct Format {
    const char* pixFmt;
    size_t frameBytes;
};

Format FormatOf(const std::string& options, int width, int height) {
    const bool c422 = options.find("i422") != std::string::npos;
    const bool deep = options.find("--output-depth 10") != std::string::npos;
    const size_t luma = size_t(width) * size_t(height);
    const size_t bytes = (luma + 2 * (luma / (c422 ? 2 : 4))) * (deep ? 2 : 1);
    return {c422 ? (deep ? "yuv422p10le" : "yuv422p") : (deep ? "yuv420p10le" : "yuv420p"), bytes};
}

// ffmpeg's count of frame and field macroblocks over the stream's pictures: its map gives each
// macroblock three characters, the last '=' for an interlaced one.
std::pair<size_t, size_t> PairKinds(const std::filesystem::path& file) {
    const qvts::CommandResult r = qvts::RunCommand("ffmpeg -nostdin -hide_banner -threads 1 -debug mb_type -i " +
                                                   qvts::ShellQuote(file.string()) + " -f null - 2>&1");
    size_t field = 0;
    size_t frame = 0;
    bool inMap = false;
    size_t at = 0;
    while (at < r.output.size()) {
        size_t end = r.output.find('\n', at);
        if (end == std::string::npos)
            end = r.output.size();
        const std::string line = r.output.substr(at, end - at);
        at = end + 1;
        if (line.find("New frame") != std::string::npos) {
            inMap = true;
            continue;
        }
        const size_t text = line.find("] ");
        if (!inMap || line.rfind("[h264", 0) != 0 || text == std::string::npos)
            continue;
        const std::string cells = line.substr(text + 2);
        for (size_t k = 0; k + 3 <= cells.size(); k += 3) {
            if (cells[k] != ' ')
                (cells[k + 2] == '=' ? field : frame) += 1;
        }
    }
    return {frame, field};
}

class H264MbaffDecode : public ::testing::TestWithParam<MbaffCase> {};

TEST_P(H264MbaffDecode, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const MbaffCase& c = GetParam();
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    const std::string options = std::string(kCommon) + c.options;
    src.rate = "50";
    const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(dir, c.name, src, kWeave, options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const Format fmt = FormatOf(options, c.width, c.height);
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, fmt.pixFmt, fmt.frameBytes);
    ASSERT_EQ(peer.size(), size_t(c.frames));
    const auto [frameMbs, fieldMbs] = PairKinds(fx.file);
    EXPECT_GT(frameMbs, 0u) << "no frame pair in the stream";
    EXPECT_GT(fieldMbs, 0u) << "no field pair in the stream";
    for (uint32_t workers : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const h264test::Decoded ours = h264test::DecodeAll(fx.stream, fx.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ASSERT_EQ(ours.pictures.size(), peer.size());
        for (size_t i = 0; i < peer.size(); ++i) {
            const auto m = std::mismatch(ours.pictures[i].begin(), ours.pictures[i].end(), peer[i].begin());
            EXPECT_TRUE(m.first == ours.pictures[i].end())
                << "frame " << i << " differs first at byte " << (m.first - ours.pictures[i].begin());
        }
    }
}

const MbaffCase kCases[] = {
    {"cavlc_intra", 176, 144, 3, "--no-cabac --keyint 1 --tff"},
    {"cavlc_intra_bff", 200, 120, 3, "--no-cabac --keyint 1 --bff"},
    {"cavlc_p", 176, 144, 6, "--no-cabac --tff --ref 3"},
    {"cavlc_p_bff_partitions", 200, 120, 5, "--no-cabac --bff --partitions all --ref 2"},
    {"cavlc_p_main", 176, 144, 5, "--no-cabac --tff --profile main --no-8x8dct"},
    {"cavlc_p_slices", 176, 144, 4, "--no-cabac --tff --slice-max-mbs 30"},
    {"cavlc_p_cqm", 176, 144, 4, "--no-cabac --tff --cqm jvt --constrained-intra"},
    {"cavlc_p_c422_deep", 176, 144, 4, "--no-cabac --tff --output-csp i422 --output-depth 10"},
    {"cabac_intra", 176, 144, 3, "--keyint 1 --tff"},
    {"cabac_p", 176, 144, 6, "--tff --ref 3"},
    {"cabac_p_bff_partitions", 200, 120, 5, "--bff --partitions all --ref 2 --slices 4"},
    {"cabac_p_main_flat", 176, 144, 5, "--tff --profile main --aq-mode 0 --qp 26"},
    {"cabac_p_cqm", 176, 144, 4, "--tff --cqm jvt --no-8x8dct --slice-max-mbs 30"},
    {"cabac_p_c422", 176, 144, 4, "--tff --output-csp i422"},
    {"cabac_p_deep", 176, 144, 4, "--tff --output-depth 10"},
    {"cabac_p_constrained", 176, 144, 4, "--tff --constrained-intra"},
    {"cavlc_p_deep_constrained", 176, 144, 4, "--no-cabac --tff --output-depth 10 --constrained-intra"},
};

INSTANTIATE_TEST_SUITE_P(X264, H264MbaffDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
