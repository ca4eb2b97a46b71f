// B pictures at every worker count: rows of B pictures wait for both lists' reference rows,
// so the pictures must not depend on the workers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

namespace {

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct Case {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;
};

}  // namespace

TEST(H264BWorkers, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const Case cases[] = {
        {"slices_cif", 352, 288, 12, "--slices 4 --direct auto --partitions all"},
        {"temporal_qcif", 176, 144, 16, "--direct temporal --weightb --slice-max-mbs 30"},
        {"spatial_filtered_qcif", 176, 144, 16, "--direct spatial --no-weightb --partitions all --subme 9"},
        {"cabac_slices_cif", 352, 288, 12, "--slices 4 --direct auto --partitions all"},
        {"cabac_temporal_filtered_qcif", 176, 144, 16, "--direct temporal --weightb --slice-max-mbs 30"},
        // The High processors, with the 8x8 transform in B macroblocks.
        {"high_cabac_filtered_qcif", 176, 144, 16, "--direct auto --weightb --partitions all --slice-max-mbs 30"},
        {"high_cavlc_cqm_qcif", 176, 144, 16, "--no-cabac --direct temporal --cqm jvt --partitions all"},
    };
    qvts::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvts::FixtureSource src;
        src.width = c.width;
        src.height = c.height;
        src.frames = c.frames;
        const bool high = std::string(c.name).rfind("high", 0) == 0;
        const bool cabac = std::string(c.name).rfind("cabac", 0) == 0;
        const std::string options = std::string(high || cabac ? "" : "--no-cabac ") +
                                    (high ? "" : "--no-8x8dct --profile main ") +
                                    "--bframes 3 --b-pyramid normal --ref 4 " +
                                    (std::string(c.name).find("filtered") == std::string::npos ? "--no-deblock " : "") +
                                    c.options;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, c.name, src, options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<h264test::Picture> peer =
            h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", size_t(c.width) * c.height * 3 / 2);
        ASSERT_EQ(peer.size(), size_t(c.frames));
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            for (int run = 0; run < (workers == 8 ? 5 : workers > 1 ? 2 : 1); ++run) {
                SCOPED_TRACE("workers " + std::to_string(workers) + ", run " + std::to_string(run));
                const h264test::Decoded ours = h264test::DecodeAll(fx.stream, fx.packetSizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                ASSERT_EQ(ours.pictures.size(), peer.size());
                for (size_t i = 0; i < peer.size(); ++i)
                    EXPECT_TRUE(ours.pictures[i] == peer[i]) << "frame " << i;
            }
        }
    }
}
