// Robustness of the decoder on damaged and unusual streams: redundant slices, loop bounds of
// stream-counted syntax, concealment of missing and damaged slices, decoded the same at every
// worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

std::filesystem::path WriteStream(const qvts::TempDir& dir, const std::string& name, const std::vector<uint8_t>& stream) {
    const std::filesystem::path path = dir.path() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    return path;
}

// The pictures of stream at every worker count, which must agree; the first error must be none.
std::vector<Picture> DecodeAtEveryWorkerCount(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets) {
    std::vector<Picture> first;
    for (const uint32_t workers : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const h264test::Decoded d = h264test::DecodeAll(stream, packets, workers);
        EXPECT_EQ(d.firstError, QV_STATUS_OK);
        if (workers == 1)
            first = d.pictures;
        else
            EXPECT_TRUE(d.pictures == first) << "pictures differ from one worker's";
    }
    return first;
}

struct RedundantCase {
    const char* name;
    const char* options;
};

class H264RedundantSlices : public ::testing::TestWithParam<RedundantCase> {};

// Each slice followed by a redundant copy: the copies are skipped without an error, so the
// pictures equal ffmpeg's decode of the stream without them, even where the copy's data is
// garbage. A picture whose primary slice is missing keeps that slice's area concealed, exactly
// as when neither slice arrived, and is not rebuilt from the copy.
TEST_P(H264RedundantSlices, CopiesAreSkippedAndMissingPrimariesConcealed) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = 4;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "redundant", src, GetParam().options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const size_t frameBytes = 176 * 144 * 3 / 2;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", frameBytes);
    ASSERT_EQ(peer.size(), 4u);

    // ffmpeg reads the primary slices with their new count as the original: the rewriter changed
    // no picture. (Its raw-stream parser takes a copy starting at macroblock 0 for a new picture,
    // so it cannot read the copies themselves.)
    const h264test::RewrittenStream primaries = h264test::AddRedundantSlices(
        fx.file, fx.stream, fx.packetSizes, [](size_t) { return h264test::RedundantChoice{true, false, false}; });
    ASSERT_TRUE(primaries.error.empty()) << primaries.error;
    EXPECT_EQ(h264test::FfmpegRawFrames(dir, WriteStream(dir, "primaries.264", primaries.stream), "yuv420p", frameBytes),
              peer);

    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged copies" : "exact copies");
        const h264test::RewrittenStream r = h264test::AddRedundantSlices(
            fx.file, fx.stream, fx.packetSizes, [&](size_t) { return h264test::RedundantChoice{true, true, damaged}; });
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_GT(r.stream.size(), fx.stream.size() * 3 / 2);
        EXPECT_TRUE(DecodeAtEveryWorkerCount(r.stream, r.packetSizes) == peer);
    }

    // The second slice of the IDR picture (macroblock rows 3 to 5) missing, with and without its
    // redundant copy.
    auto dropSecond = [](bool copy) {
        return [copy](size_t slice) {
            return slice == 1 ? h264test::RedundantChoice{false, copy, true} : h264test::RedundantChoice{true, false, false};
        };
    };
    const h264test::RewrittenStream withCopy = h264test::AddRedundantSlices(fx.file, fx.stream, fx.packetSizes, dropSecond(true));
    const h264test::RewrittenStream without = h264test::AddRedundantSlices(fx.file, fx.stream, fx.packetSizes, dropSecond(false));
    ASSERT_TRUE(withCopy.error.empty()) << withCopy.error;
    ASSERT_TRUE(without.error.empty()) << without.error;
    const std::vector<Picture> concealed = DecodeAtEveryWorkerCount(without.stream, without.packetSizes);
    ASSERT_EQ(concealed.size(), 4u);
    EXPECT_TRUE(DecodeAtEveryWorkerCount(withCopy.stream, withCopy.packetSizes) == concealed);
    // Inside the missing rows, away from the filtered edges, the picture is mid-grey.
    for (int y = 56; y < 88; ++y)
        for (int x = 0; x < 176; ++x)
            ASSERT_EQ(concealed[0][size_t(y) * 176 + x], 128) << "luma at " << x << "," << y;
    EXPECT_EQ(concealed[0].size(), peer[0].size());
    EXPECT_TRUE(std::equal(peer[0].begin(), peer[0].begin() + 176 * 40, concealed[0].begin()))
        << "rows above the missing slice differ";
}

INSTANTIATE_TEST_SUITE_P(X264, H264RedundantSlices,
                         ::testing::Values(RedundantCase{"Cavlc", "--no-cabac --bframes 0 --slices 3"},
                                           RedundantCase{"CavlcB", "--no-cabac --bframes 2 --slices 3"},
                                           RedundantCase{"Cabac", "--bframes 2 --slices 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
