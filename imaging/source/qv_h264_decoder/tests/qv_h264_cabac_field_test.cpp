// CABAC field pictures from the test-side CABAC writer (I_PCM, Intra 16x16, P_L0_16x16 with
// reference indices, vectors and residual, P_Skip; field residual contexts and scans), top or
// bottom field first, second fields over their first, frames among the pairs, decoded at every
// worker count against ffmpeg's decode of the same stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "h264_cabac_slice_writer.h"
#include "h264_crafted_writer.h"
#include "h264_intra_support.h"
#include "qv_h264_decoder/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::CabacMbList;
using h264test::CabacStreamWriter;
using h264test::Picture;

constexpr uint32_t kW = 4, kFieldRows = 3;

struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<size_t> sizes;
    void Add(const std::vector<uint8_t>& part) {
        bytes.insert(bytes.end(), part.begin(), part.end());
        sizes.push_back(part.size());
    }
};

class H264CabacField : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qvts::HaveProgram("ffmpeg"))
            GTEST_SKIP() << "ffmpeg is needed";
    }
    qvts::TempDir dir;
};

}  // namespace

// The writer on frame pictures, which the decoder has long decoded: what fails here is the
// writer's, not the field rows'.
TEST_F(H264CabacField, WriterFramesDecodeAsFfmpegDecodesThem) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CabacStreamWriter w(kW, 2 * kFieldRows, seed);
        w.SetDeblocking(seed % 3);
        Stream s;
        const uint32_t count = 2 * kW * kFieldRows;
        s.Add(w.Idr(0, w.RandomIntraMbs(count)));
        for (uint32_t n = 1; n <= 4; ++n) {
            const uint32_t range = std::min(n, 4u) - 1;
            s.Add(w.P(n, range, n % 3, {{0, w.RandomPMbs(7, range)}, {7, w.RandomPMbs(count - 7, range)}}));
        }
        s.Add(w.I(5, {{0, w.RandomIntraMbs(count)}}));
        const std::vector<Picture> peer = h264test::FfmpegYuv420Of(dir, "frames", s.bytes, 16 * kW, 32 * kFieldRows);
        ASSERT_EQ(peer.size(), 6u);
        for (uint32_t workers : {1u, 3u}) {
            const h264test::Decoded ours = h264test::DecodeAll(s.bytes, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            EXPECT_EQ(h264test::FirstDifference(ours.pictures, peer), "") << "workers " << workers;
        }
    }
}
