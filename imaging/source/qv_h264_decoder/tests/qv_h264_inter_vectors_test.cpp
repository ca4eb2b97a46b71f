// Test-only: every block's motion vector of x264 CAVLC P streams against libavcodec's export of
// its own (export_side_data mvs, in process, one thread). libavcodec exports one vector a
// partition, and for 8x8 partitions that of their top-left 4x4 block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "h264_vector_export.h"

using namespace QuovantSoftware;
using h264test::BlockVector;
using h264test::ExpectSameVectors;
using h264test::FrameQuadrantVectors;
using h264test::PeerVectors;
using h264test::Vectors;
using h264test::VectorsCore;

TEST(H264InterVectors, EveryBlockVectorEqualsLibavcodecsExport) {
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    struct Case {
        const char* name;
        uint32_t width, height;
        const char* options;
        const char* filter;
    };
    const char* base = "--no-cabac --no-8x8dct --bframes 0 --no-deblock --keyint 30 ";
    const Case cases[] = {
        {"fade", 176, 144, "--ref 4 --partitions all --weightp 2", "fade=in:0:20"},
        {"sub8x8", 176, 144, "--partitions all --subme 9", "null"},
        {"scroll", 64, 48, "--me esa --merange 64 --ref 3 --partitions all", "scroll=h=0.01:v=0.007"},
        {"slices", 352, 288, "--slices 4 --slice-max-mbs 37 --ref 2 --partitions all", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvts::FixtureSource src;
        src.width = c.width;
        src.height = c.height;
        src.frames = 8;
        const qvts::CodecFixture fx =
            h264test::MakeFilteredX264Stream(dir, c.name, src, c.filter, std::string(base) + c.options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<Vectors> peer = PeerVectors(fx.stream, fx.packetSizes);
        ASSERT_EQ(peer.size(), 8u);
        // Every partition shape the streams use is there, and vectors that are not whole samples.
        size_t shapes[3] = {}, fractional = 0;
        for (const Vectors& v : peer)
            for (const BlockVector& b : v) {
                ++shapes[b.width == 16 && b.height == 16 ? 0 : b.width == 8 && b.height == 8 ? 2 : 1];
                fractional += (b.x & 3) != 0 || (b.y & 3) != 0;
            }
        EXPECT_GT(shapes[0], 0u);
        EXPECT_GT(shapes[1], 0u);
        EXPECT_GT(shapes[2], 0u);
        EXPECT_GT(fractional, 0u);
        VectorsCore core(1);
        ASSERT_EQ(h264test::DecodePackets(core, fx.stream, fx.packetSizes, 1), QV_STATUS_OK);
        ASSERT_EQ(core.pictures.size(), peer.size());
        ExpectSameVectors(core.pictures, peer);
    }
}

// B pictures: both lists' vectors of every quadrant, B_Skip and B_Direct included, against
// libavcodec's export, for spatial and temporal direct prediction under either coder.
TEST(H264InterVectors, EveryBQuadrantVectorEqualsLibavcodecsExport) {
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    // CAVLC unless the case asks for CABAC.
    const char* base = "--no-cabac --no-8x8dct --profile main --bframes 3 --b-pyramid normal --ref 3 --no-deblock ";
    for (const char* options : {"--direct spatial --partitions all", "--direct temporal --partitions all --weightb",
                                "--direct auto --slices 3", "--cabac --direct spatial --partitions all",
                                "--cabac --direct temporal --slices 2 --weightb"}) {
        SCOPED_TRACE(options);
        qvts::FixtureSource src;
        src.width = 176;
        src.height = 144;
        src.frames = 12;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "b", src, std::string(base) + options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<Vectors> peer = PeerVectors(fx.stream, fx.packetSizes, true);
        ASSERT_EQ(peer.size(), 12u);
        size_t backward = 0;
        for (const Vectors& v : peer)
            for (const BlockVector& b : v)
                backward += b.width < 0;
        EXPECT_GT(backward, 0u);
        VectorsCore core(1, FrameQuadrantVectors);
        ASSERT_EQ(h264test::DecodePackets(core, fx.stream, fx.packetSizes, 1), QV_STATUS_OK);
        ASSERT_EQ(core.pictures.size(), peer.size());
        ExpectSameVectors(core.pictures, peer);
    }
}
