// Fault regressions on the picture kinds and stream shapes the first tests of each fault left out:
// parameter sets of other ids arriving mid-stream, and more, each decoded against ffmpeg's
// decode of the stream as the encoder wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "h264_header_mutator.h"
#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

// The edits of every named field of section, in increasing position, each replaced by its bits.
std::vector<h264test::BitEdit> ReplaceFields(const h264test::TraceSection& section,
                                             const std::vector<std::pair<std::string, std::vector<bool>>>& fields) {
    std::vector<h264test::BitEdit> edits;
    for (const auto& [name, bits] : fields)
        for (const h264test::BitEdit& e : h264test::ReplaceField(section, name, bits))
            edits.push_back(e);
    std::sort(edits.begin(), edits.end(),
              [](const h264test::BitEdit& a, const h264test::BitEdit& b) { return a.position < b.position; });
    return edits;
}

// The first unit of type in stream, start code in front; empty when there is none.
std::vector<uint8_t> FirstUnitOfType(const std::vector<uint8_t>& stream, unsigned type) {
    for (const h264test::NalSpan& s : h264test::SplitNalUnits(stream.data(), stream.size()))
        if (s.end > s.begin && (stream[s.begin] & 0x1F) == type) {
            std::vector<uint8_t> unit = {0, 0, 0, 1};
            unit.insert(unit.end(), stream.begin() + ptrdiff_t(s.begin), stream.begin() + ptrdiff_t(s.end));
            return unit;
        }
    return {};
}

std::vector<bool> Bits8(unsigned v) {
    std::vector<bool> bits;
    for (int i = 7; i >= 0; --i)
        bits.push_back(((v >> i) & 1) != 0);
    return bits;
}

// A sequence parameter set of another id stored while a stream is decoding (no picture names it)
// leaves the buffer of the sequence in force alone: its own buffer would hold one frame, and a
// B-pyramid stream needs several to come out in order. Whether the set travels in front of a
// picture's slices or in a sample of its own, the pictures, their number and their order equal
// ffmpeg's decode of the stream without it.
TEST(H264FaultPaths, ForeignSequenceSetLeavesTheActiveBuffer) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = 12;
    const qvts::CodecFixture fx =
        qvts::MakeX264Fixture(dir, "pyramid", src, "--no-cabac --bframes 3 --b-pyramid normal --ref 3");
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", 176 * 144 * 3 / 2);
    ASSERT_EQ(peer.size(), 12u);

    // The stream's own SPS as id 1 at level 1.0, 352x288 with one reference frame: a buffer of
    // one frame (396 macroblocks of 396).
    const h264test::RewrittenStream other =
        h264test::RewriteParameterSets(fx.file, fx.stream, fx.packetSizes, [](const h264test::TraceSection& s) {
            if (s.kind != "Sequence Parameter Set")
                return std::vector<h264test::BitEdit>{};
            return ReplaceFields(s, {{"level_idc", Bits8(10)},
                                     {"seq_parameter_set_id", h264test::UEBits(1)},
                                     {"max_num_ref_frames", h264test::UEBits(1)},
                                     {"pic_width_in_mbs_minus1", h264test::UEBits(21)},
                                     {"pic_height_in_map_units_minus1", h264test::UEBits(17)}});
        });
    ASSERT_TRUE(other.error.empty()) << other.error;
    const std::vector<uint8_t> sps1 = FirstUnitOfType(other.stream, 7);
    ASSERT_FALSE(sps1.empty());
    ASSERT_NE(sps1, FirstUnitOfType(fx.stream, 7));

    for (const bool ownSample : {false, true}) {
        SCOPED_TRACE(ownSample ? "in a sample of its own" : "in front of a picture's slices");
        // Before the third and every third picture after it, in decoding order.
        std::vector<uint8_t> stream;
        std::vector<size_t> packets;
        size_t offset = 0;
        for (size_t i = 0; i < fx.packetSizes.size(); ++i) {
            const size_t size = fx.packetSizes[i];
            const bool insert = i >= 2 && i % 3 == 2;
            if (insert) {
                stream.insert(stream.end(), sps1.begin(), sps1.end());
                if (ownSample)
                    packets.push_back(sps1.size());
            }
            stream.insert(stream.end(), fx.stream.begin() + ptrdiff_t(offset), fx.stream.begin() + ptrdiff_t(offset + size));
            packets.push_back(size + (insert && !ownSample ? sps1.size() : 0));
            offset += size;
        }
        for (const uint32_t workers : {1u, 3u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            const h264test::Decoded d = h264test::DecodeAll(stream, packets, workers);
            EXPECT_EQ(d.firstError, QV_STATUS_OK);
            h264test::ExpectSameYuv420Pictures(d.pictures, peer, 176, 144);
        }
    }
}

}  // namespace
