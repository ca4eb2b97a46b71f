// Rows of a picture must not start on reference rows that are not final: streams whose
// content scrolls vertically by close to the search range each picture, so that every row reads
// its references several macroblock rows below itself and the top rows read next to the bottom
// of a picture only a few rows high, decoded at 16 workers, several runs, against ffmpeg's
// single-threaded decode. A row that started on too few reference rows reads rows another
// worker is still reconstructing or filtering, and its picture departs from ffmpeg's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using namespace QuovantSoftware;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

constexpr uint32_t kWorkers = 16;
constexpr int kRuns = 4;

// The exhaustive search of 64 samples finds the scroll's vectors; the level's vertical range
// (512 rows) lets them stand.
constexpr const char* kLongVectors = "--level 4.1 --me esa --merange 64 --subme 2 --keyint infinite --no-scenecut ";

struct DependencyCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* filter;
    const char* options;
};

void PrintTo(const DependencyCase& c, std::ostream* os) { *os << c.name; }

class H264Dependencies : public ::testing::TestWithParam<DependencyCase> {
protected:
    qvts::TempDir dir;
};

TEST_P(H264Dependencies, ScrollingStreamsEqualFfmpegAtSixteenWorkers) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const DependencyCase& c = GetParam();
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    const h264test::PeerFixture f =
        h264test::MakePeerFixture(dir, c.name, src, c.filter, std::string(kLongVectors) + c.options);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(c.frames));
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        h264test::ExpectPeersPictures(f, f.fx.stream, kWorkers, c.width, c.height);
    }
}

// 352x128: eight macroblock rows (four MBAFF pair rows), so that a shift of 40 to 45 rows a
// picture has the top rows read the reference's lower half and the wrapped content read the
// bottom rows. Both directions: rows reading below themselves wait, rows reading above do not.
const DependencyCase kCases[] = {
    {"scroll_up_cabac_p", 352, 128, 10, "scroll=v=0.33", "--bframes 0 --ref 2"},
    {"scroll_down_cabac_p", 352, 128, 10, "scroll=v=-0.33", "--bframes 0 --ref 2"},
    {"scroll_up_cavlc_p", 352, 128, 10, "scroll=v=0.35", "--no-cabac --bframes 0 --ref 3 --slices 2"},
    // Direct prediction reads the records of list 1's first picture over the row.
    {"scroll_up_cabac_ipb", 352, 128, 10, "scroll=v=0.3", "--bframes 2 --b-pyramid normal --ref 3 --direct auto"},
    {"scroll_up_mbaff", 352, 128, 10, "scroll=v=0.33", "--tff --bframes 0 --ref 2"},
    {"scroll_up_mbaff_ipb", 352, 128, 10, "scroll=v=0.3", "--tff --bframes 2 --ref 2 --direct temporal"},
};

INSTANTIATE_TEST_SUITE_P(Cases, H264Dependencies, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DependencyCase>& i) { return std::string(i.param.name); });

// Field pairs: x264's pictures of a separated source relabelled as the two fields of a frame,
// each field predicted from the field coded just before it (the first field of its own frame,
// for a second field), the scroll moving the content by about 40 field rows a field.
TEST(H264DependenciesFields, ScrollingFieldPairsEqualFfmpegAtSixteenWorkers) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    constexpr int kWidth = 352, kHeight = 256, kFrames = 6;
    qvts::FixtureSource src;
    src.width = kWidth;
    src.height = kHeight;
    src.frames = 2 * kFrames;
    const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
        dir, "scroll_fields", src, "scroll=v=0.16,setfield=tff,separatefields",
        std::string(kLongVectors) +
            "--no-cabac --no-8x8dct --bframes 0 --weightp 0 --ref 1 --profile main");
    ASSERT_TRUE(fx.error.empty()) << fx.error;
    const h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(fx.file, fx.stream, fx.packetSizes, false);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const std::filesystem::path file = dir.path() / "scroll_fields_pairs.264";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(r.stream.data()), std::streamsize(r.stream.size()));
    const std::vector<h264test::Picture> peer =
        h264test::FfmpegRawFrames(dir, file, "yuv420p", size_t(kWidth) * kHeight * 3 / 2);
    ASSERT_EQ(peer.size(), size_t(kFrames));
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const h264test::Decoded ours = h264test::DecodeAll(r.stream, r.packetSizes, kWorkers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        h264test::ExpectSameYuv420Pictures(ours.pictures, peer, kWidth, kHeight);
    }
}

}  // namespace
