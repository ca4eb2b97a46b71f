// MBAFF frames with the loop filter on, against ffmpeg's decode frame by frame at 1, 2, 3 and 8
// workers: x264 --tff/--bff streams over interlaced sources as x264 makes them (idc 0, mixed
// frame and field pairs, so every mixed left and top edge kind occurs), with slice filter
// offsets, at 4:2:0 and 4:2:2, 8 and 10 bits, Main and High, P and B; and CAVLC intra streams
// whose slices the header rewriter gives idc 2 and other offsets, which x264 never writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct FilteredCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;  // x264's, after the common ones
};

void PrintTo(const FilteredCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.options; }

// Two source frames under temporal noise woven into each frame: its fields differ, so x264
// codes some pairs as field pairs and others as frame pairs.
constexpr const char* kWeave = "noise=alls=30:allf=t,tinterlace=interleave_top";
constexpr const char* kCommon = "--weightp 0 --bframes 0 ";

std::string PixFmt(const std::string& options) {
    const bool c422 = options.find("i422") != std::string::npos;
    const bool deep = options.find("--output-depth 10") != std::string::npos;
    return c422 ? (deep ? "yuv422p10le" : "yuv422p") : (deep ? "yuv420p10le" : "yuv420p");
}

size_t FrameBytes(const std::string& options, int width, int height) {
    const size_t luma = size_t(width) * size_t(height);
    const size_t chroma = options.find("i422") != std::string::npos ? luma / 2 : luma / 4;
    return (luma + 2 * chroma) * (options.find("--output-depth 10") != std::string::npos ? 2 : 1);
}

void ExpectSamePictures(const std::vector<Picture>& ours, const std::vector<Picture>& peer) {
    ASSERT_EQ(ours.size(), peer.size());
    for (size_t i = 0; i < peer.size(); ++i) {
        ASSERT_EQ(ours[i].size(), peer[i].size()) << "frame " << i;
        const auto m = std::mismatch(ours[i].begin(), ours[i].end(), peer[i].begin());
        EXPECT_TRUE(m.first == ours[i].end()) << "frame " << i << " differs first at byte " << (m.first - ours[i].begin());
    }
}

void ExpectEveryWorkerCount(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                            const std::vector<Picture>& peer) {
    for (uint32_t workers : {1u, 2u, 3u, 8u}) {
        // Eight workers repeatedly: a filtered pair row rewrites four rows of the one above.
        for (int run = 0; run < (workers == 8 ? 5 : 1); ++run) {
            SCOPED_TRACE("workers " + std::to_string(workers) + ", run " + std::to_string(run));
            const h264test::Decoded ours = h264test::DecodeAll(stream, packets, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            ExpectSamePictures(ours.pictures, peer);
        }
    }
}

class H264MbaffFiltered : public ::testing::TestWithParam<FilteredCase> {};

TEST_P(H264MbaffFiltered, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const FilteredCase& c = GetParam();
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    src.rate = "50";
    const std::string options = std::string(kCommon) + c.options;
    const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(dir, c.name, src, kWeave, options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<Picture> peer =
        h264test::FfmpegRawFrames(dir, fx.file, PixFmt(options), FrameBytes(options, c.width, c.height));
    ASSERT_EQ(peer.size(), size_t(c.frames));
    // The filter must matter: ffmpeg's unfiltered decode differs.
    const std::vector<Picture> unfiltered = h264test::FfmpegRawFrames(
        dir, fx.file, PixFmt(options), FrameBytes(options, c.width, c.height), "-skip_loop_filter all");
    ASSERT_NE(unfiltered, peer) << "the stream's filter changes nothing";
    ExpectEveryWorkerCount(fx.stream, fx.packetSizes, peer);
}

const FilteredCase kCases[] = {
    {"cavlc_intra", 176, 144, 3, "--no-cabac --keyint 1 --tff"},
    {"cabac_intra_bff", 200, 120, 3, "--keyint 1 --bff"},
    {"cavlc_p", 176, 144, 5, "--no-cabac --tff --ref 3"},
    {"cabac_p", 176, 144, 5, "--tff --ref 3"},
    {"cavlc_p_bff_partitions", 200, 120, 5, "--no-cabac --bff --partitions all --ref 2"},
    {"cabac_p_bff_slices", 200, 120, 4, "--bff --partitions all --slices 4"},
    {"cavlc_p_slice_max", 176, 144, 4, "--no-cabac --tff --slice-max-mbs 30"},
    {"cabac_p_main", 176, 144, 5, "--tff --profile main --aq-mode 0 --qp 26"},
    {"cavlc_p_main", 176, 144, 4, "--no-cabac --tff --profile main --no-8x8dct"},
    {"cabac_p_offsets", 176, 144, 4, "--tff --deblock -3:3"},
    {"cavlc_p_offsets", 176, 144, 4, "--no-cabac --bff --deblock 3:-2"},
    {"cabac_p_qp40", 176, 144, 4, "--tff --qp 40"},
    {"cabac_p_chroma_offset", 176, 144, 4, "--tff --chroma-qp-offset -6"},
    {"cabac_p_cqm_constrained", 176, 144, 4, "--tff --cqm jvt --constrained-intra"},
    {"cabac_p_c422", 176, 144, 4, "--tff --output-csp i422"},
    {"cabac_p_deep", 176, 144, 4, "--tff --output-depth 10"},
    {"cavlc_p_c422_deep", 176, 144, 4, "--no-cabac --tff --output-csp i422 --output-depth 10"},
    {"cabac_p_c422_deep_bff", 200, 120, 4, "--bff --output-csp i422 --output-depth 10 --deblock 2:1"},
    {"cabac_b_temporal", 176, 144, 6, "--tff --bframes 3 --b-pyramid normal --ref 3 --direct temporal"},
    {"cavlc_b_spatial_bff", 200, 120, 6, "--no-cabac --bff --bframes 3 --b-pyramid normal --ref 3 --direct spatial"},
    {"cabac_b_auto_weightb", 176, 144, 6, "--tff --bframes 2 --direct auto --weightb --partitions all"},
    {"cavlc_b_temporal", 176, 144, 8, "--no-cabac --tff --bframes 3 --b-pyramid normal --ref 3 --direct temporal"},
    {"cabac_b_temporal_slices", 176, 144, 8,
     "--tff --bframes 3 --b-pyramid normal --ref 3 --direct temporal --slice-max-mbs 30"},
    {"cabac_b_auto_weightb_offsets", 200, 120, 8, "--bff --bframes 3 --ref 3 --direct auto --weightb --deblock 2:-1"},
    {"cabac_b_main", 176, 144, 8, "--tff --bframes 3 --b-pyramid normal --ref 3 --profile main --direct spatial"},
    {"cabac_b_c422_deep", 176, 144, 8, "--tff --bframes 3 --ref 3 --direct auto --output-csp i422 --output-depth 10"},
};

INSTANTIATE_TEST_SUITE_P(X264, H264MbaffFiltered, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// idc 2 keeps slice edges unfiltered while the edges inside each slice are filtered, and each
// slice has its own offsets: CAVLC intra MBAFF streams of many slices rewritten slice by slice,
// every slice idc 2 or every other one, checked by trace_headers, against ffmpeg.
TEST(H264MbaffFiltered, RewrittenSliceFiltersGiveFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const bool alternate : {false, true}) {
        for (const char* layout : {"--slice-max-mbs 7", "--slices 3"}) {
            SCOPED_TRACE(std::string(layout) + (alternate ? ", alternate" : ", all idc 2"));
            qvts::FixtureSource src;
            src.width = 176;
            src.height = 144;
            src.frames = 2;
            src.rate = "50";
            const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
                dir, "idc2_source", src, kWeave, std::string(kCommon) + "--no-cabac --keyint 1 --tff " + layout);
            ASSERT_TRUE(fx.ok()) << fx.error;
            auto choose = [&](size_t slice) {
                h264test::FilterChoice c;
                c.idc = alternate && slice % 2 ? 0 : 2;
                c.alphaDiv2 = alternate && slice % 2 ? -2 : 3;
                c.betaDiv2 = alternate && slice % 2 ? 1 : -3;
                return c;
            };
            const h264test::RewrittenStream r = h264test::RewriteSliceFilters(fx.file, fx.stream, fx.packetSizes, choose);
            ASSERT_TRUE(r.error.empty()) << r.error;
            const std::filesystem::path file = dir.path() / "idc2.264";
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(r.stream.data()), std::streamsize(r.stream.size()));
            ASSERT_GE(h264test::ExpectSliceFilters(file, choose), 2u * 3u);
            const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, file, "yuv420p", 176 * 144 * 3 / 2);
            ASSERT_EQ(peer.size(), 2u);
            const std::vector<Picture> asMade = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", 176 * 144 * 3 / 2);
            EXPECT_NE(peer, asMade) << "the rewritten filter fields change nothing";
            ExpectEveryWorkerCount(r.stream, r.packetSizes, peer);
        }
    }
}

}  // namespace
