// CAVLC and CABAC I pictures of the High processors (4:2:2, samples above 8 bits, scaling
// matrices, the 8x8 transform) decoded by the core, every frame equal to ffmpeg's decode of the
// same x264 stream, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "h264_intra_support.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

// The decoder's own set-up check; the processor index of each picture's first slice goes into
// indices.
eQvStatus HighFrameIntraDecodable(const CH264FusionCore& core, const CH264Picture& picture, const CH264Slice& slice,
                                  std::vector<uint32_t>& indices) {
    // Only the slice that starts at macroblock 0 records an index, so a picture of three slices
    // adds one entry and not three.
    const H264_SLICE_HEADER& h = slice.m_slcHeader;
    if (h.first_mb_in_slice == 0)
        indices.push_back(
            H264DecodingProcessorIndex(picture.m_seqParamSet, picture.m_picParamSet, h.field_pic_flag, h.mbaff_pic_flag));
    // The qualified name calls the base version directly. A plain virtual call would reach the
    // override that called this function and recurse without end.
    return core.CH264FusionCore::CheckSliceDecodable(picture, slice);
}

// The real core and units; the copying unit keeps each due frame's cropped
// planes.
class HighCore : public h264test::CopyingCore {
public:
    explicit HighCore(uint32_t workers) : CopyingCore(workers) {}
    // Mutable because the overridden check is const but has to record what it saw.
    mutable std::vector<uint32_t> indices;  // the processor index of each picture's first slice

    // Hooks the check only to observe it; the status returned is the one the base class gives, so
    // decoding is not altered.
    eQvStatus CheckSliceDecodable(const CH264Picture& picture, const CH264Slice& slice) const override {
        return HighFrameIntraDecodable(*this, picture, slice, indices);
    }
};

// The same over the decoder's own conversion unit.
class HighConvertingCore : public CH264FusionCore {
public:
    explicit HighConvertingCore(uint32_t workers) : CH264FusionCore(workers) {}
    mutable std::vector<uint32_t> indices;

    // Delegates to the same helper as HighCore, so both cores record indices by the same rule
    // although their base classes differ.
    eQvStatus CheckSliceDecodable(const CH264Picture& picture, const CH264Slice& slice) const override {
        return HighFrameIntraDecodable(*this, picture, slice, indices);
    }
};

// Holds everything the test needs after the core is gone.
struct Decoded {
    std::vector<Picture> pictures;
    std::vector<uint32_t> indices;
    eQvStatus firstError = QV_STATUS_OK;
};

// Creates a new core for each call, so no state passes from one worker count to the next. The same
// count goes to the core and to DecodePackets.
Decoded DecodeAll(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets, uint32_t workers) {
    HighCore core(workers);
    Decoded out;
    out.firstError = h264test::DecodePackets(core, stream, packets, workers);
    // The vectors are moved out only after DecodePackets has returned, and before the core is
    // destroyed at the end of the function.
    out.pictures = std::move(core.pictures);
    out.indices = std::move(core.indices);
    return out;
}

// One encoder setting and the processor it must lead to. The test derives the pixel format and
// frame size from the text of options, so the spelling there matters.
struct HighCase {
    const char* name;
    int width;
    int height;
    const char* options;
    uint32_t index;  // the processor the stream must select
    // Selects the entropy coder passed to x264, and must agree with index, whose CABAC processors
    // have their own values.
    bool cabac = false;
};

}  // namespace

class H264HighIntra : public ::testing::TestWithParam<HighCase> {};

TEST_P(H264HighIntra, FramesEqualFfmpeg) {
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const HighCase& c = GetParam();
    const std::string options = c.options;
    const bool c422 = options.find("i422") != std::string::npos;
    // Matches this exact text, with one space; another spelling of the option would make the test
    // expect 8-bit frames.
    const bool deep = options.find("--output-depth 10") != std::string::npos;
    // The format is the stream's own, so ffmpeg writes its decoded samples without converting
    // them.
    const char* pixFmt = c422 ? (deep ? "yuv422p10le" : "yuv422p") : (deep ? "yuv420p10le" : "yuv420p");
    const size_t luma = size_t(c.width) * size_t(c.height);
    // Each chroma plane is a half of luma in 4:2:2 and a quarter in 4:2:0, and 10-bit samples take
    // two bytes. For 176x144 luma is 25344, so 8-bit 4:2:0 gives 25344 + 2 * 6336 = 38016 bytes,
    // and 10-bit 4:2:2 gives (25344 + 2 * 12672) * 2 = 101376.
    const size_t frameBytes = (luma + 2 * (luma / (c422 ? 2 : 4))) * (deep ? 2 : 1);

    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = 3;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(
        dir, c.name, src, std::string(c.cabac ? "--no-8x8dct --keyint 1 " : "--no-cabac --no-8x8dct --keyint 1 ") + c.options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, pixFmt, frameBytes);
    ASSERT_EQ(peer.size(), 3u);
    // One worker gives the sequential result; the larger counts check that sharing the work out
    // does not change it.
    for (uint32_t workers : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const Decoded ours = DecodeAll(fx.stream, fx.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ASSERT_FALSE(ours.indices.empty());
        // Matching pixels alone would not show which processor ran, so the selection is checked
        // separately, on the first picture.
        EXPECT_EQ(ours.indices.front(), c.index);
        ASSERT_EQ(ours.pictures.size(), peer.size());
        for (size_t i = 0; i < peer.size(); ++i) {
            // Must be an assertion: std::mismatch below is given no end for the peer frame and
            // would read past it if ours were longer.
            ASSERT_EQ(ours.pictures[i].size(), peer[i].size()) << "frame " << i;
            // On a difference m.first points at the first unequal byte of our frame, and its
            // distance from the start is the offset reported.
            const auto m = std::mismatch(ours.pictures[i].begin(), ours.pictures[i].end(), peer[i].begin());
            EXPECT_TRUE(m.first == ours.pictures[i].end())
                << "frame " << i << " differs first at byte " << (m.first - ours.pictures[i].begin()) << " of "
                << peer[i].size();
        }
    }
}

// These cases leave cabac false and so run under CAVLC. The expected index follows from chroma
// format, sample depth and scaling matrices, while QP, deblocking and slice options vary the
// stream but keep the processor. For 10-bit samples the depth offset is 6 * 2 = 12, so QP'Y = QPY
// + 12 stays at or above zero for QPY down to -12.
INSTANTIATE_TEST_SUITE_P(
    X264, H264HighIntra,
    ::testing::Values(HighCase{"matrices", 176, 144, "--cqm jvt", HIGH_FRAME_420_SCALING},
                      HighCase{"c422", 176, 144, "--output-csp i422", HIGH_FRAME_422},
                      HighCase{"c422_matrices", 176, 144, "--output-csp i422 --cqm jvt", HIGH_FRAME_422_SCALING},
                      HighCase{"deep", 176, 144, "--output-depth 10", HIGH_FRAME_420_16BITS},
                      // QP'Y and QP'C reach below zero before the depth offset.
                      HighCase{"deep_low_qp", 176, 144, "--output-depth 10 --qp 4 --chroma-qp-offset -12",
                               HIGH_FRAME_420_16BITS},
                      HighCase{"deep_aq", 176, 144, "--output-depth 10 --aq-mode 2 --aq-strength 2.0 --chroma-qp-offset 12",
                               HIGH_FRAME_420_16BITS},
                      HighCase{"deep_matrices", 176, 144, "--output-depth 10 --cqm jvt", HIGH_FRAME_420_SCALING_16BITS},
                      HighCase{"deep_deblock_p6", 176, 144, "--output-depth 10 --deblock 6:6", HIGH_FRAME_420_16BITS},
                      HighCase{"c422_deblock_m3p3", 200, 120, "--output-csp i422 --deblock -3:3", HIGH_FRAME_422},
                      HighCase{"deep_unfiltered", 176, 144, "--output-depth 10 --no-deblock", HIGH_FRAME_420_16BITS},
                      HighCase{"deep_c422", 200, 120, "--output-csp i422 --output-depth 10 --slices 3",
                               HIGH_FRAME_422_16BITS},
                      // I_PCM with 10-bit 4:2:2 samples among coded macroblocks.
                      HighCase{"deep_c422_pcm", 176, 144, "--output-csp i422 --output-depth 10 --qp 1 --no-psy",
                               HIGH_FRAME_422_16BITS},
                      HighCase{"deep_c422_matrices", 176, 144, "--output-csp i422 --output-depth 10 --cqm jvt",
                               HIGH_FRAME_422_SCALING_16BITS},
                      // x264 writes flat 4:2:0 8-bit High streams only with the 8x8 transform.
                      HighCase{"dct8x8", 176, 144, "--8x8dct", HIGH_FRAME_420},
                      HighCase{"dct8x8_slices", 200, 120, "--8x8dct --slices 3 --qp 12", HIGH_FRAME_420},
                      HighCase{"dct8x8_matrices", 176, 144, "--8x8dct --cqm jvt", HIGH_FRAME_420_SCALING},
                      HighCase{"dct8x8_deep_c422_matrices", 176, 144,
                               "--8x8dct --output-csp i422 --output-depth 10 --cqm jvt", HIGH_FRAME_422_SCALING_16BITS}),
    [](const ::testing::TestParamInfo<HighCase>& i) { return std::string(i.param.name); });

// The same processors under CABAC: 4:2:2 chroma DC and AC contexts, 32-bit coefficient rows,
// 10-bit I_PCM, and a negative SliceQPY (10 bits at QP 4) that initialises as SliceQPY 0.
INSTANTIATE_TEST_SUITE_P(
    X264Cabac, H264HighIntra,
    ::testing::Values(HighCase{"matrices", 176, 144, "--cqm jvt", HIGH_FRAME_420_SCALING_CABAC, true},
                      HighCase{"c422", 176, 144, "--output-csp i422", HIGH_FRAME_422_CABAC, true},
                      HighCase{"c422_slices_qp20", 200, 120, "--output-csp i422 --qp 20 --slices 3", HIGH_FRAME_422_CABAC, true},
                      HighCase{"deep", 176, 144, "--output-depth 10", HIGH_FRAME_420_16BITS_CABAC, true},
                      HighCase{"deep_negative_slice_qp", 176, 144, "--output-depth 10 --qp 4 --chroma-qp-offset -12",
                               HIGH_FRAME_420_16BITS_CABAC, true},
                      HighCase{"deep_c422", 200, 120, "--output-csp i422 --output-depth 10 --slices 3",
                               HIGH_FRAME_422_16BITS_CABAC, true},
                      HighCase{"deep_c422_pcm", 176, 144, "--output-csp i422 --output-depth 10 --qp 1 --no-psy",
                               HIGH_FRAME_422_16BITS_CABAC, true},
                      HighCase{"deep_c422_matrices", 176, 144, "--output-csp i422 --output-depth 10 --cqm jvt",
                               HIGH_FRAME_422_SCALING_16BITS_CABAC, true},
                      HighCase{"dct8x8", 176, 144, "--8x8dct", HIGH_FRAME_420_CABAC, true},
                      HighCase{"dct8x8_slices", 200, 120, "--8x8dct --slices 3 --qp 12", HIGH_FRAME_420_CABAC, true},
                      HighCase{"dct8x8_matrices", 176, 144, "--8x8dct --cqm jvt", HIGH_FRAME_420_SCALING_CABAC, true},
                      HighCase{"dct8x8_deep_c422_matrices", 176, 144,
                               "--8x8dct --output-csp i422 --output-depth 10 --cqm jvt",
                               HIGH_FRAME_422_SCALING_16BITS_CABAC, true}),
    [](const ::testing::TestParamInfo<HighCase>& i) { return std::string(i.param.name); });

// The conversion unit on 4:2:2 frames: the decoded planes reach a planar 4:2:2 destination of
// the same size as ffmpeg decodes them, with nothing written past the destination.
TEST(H264HighIntraConversion, Frames422ReachAPlanarDestination) {
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    // Used for the source and for the destination, so the conversion involves no scaling.
    const qvSize size{176, 144};
    // 8-bit 4:2:2 takes two bytes per pixel: 25344 of luma and 2 * 12672 of chroma make 50688 for
    // 176x144.
    const size_t bytes = size_t(size.width) * size.height * 2;
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = int(size.width);
    src.height = int(size.height);
    src.frames = 3;
    const qvts::CodecFixture fx =
        qvts::MakeX264Fixture(dir, "c422_out", src, "--no-cabac --no-8x8dct --keyint 1 --output-csp i422");
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv422p", bytes);
    ASSERT_EQ(peer.size(), 3u);

    HighConvertingCore core(2);
    VIDEO_DECODER_PARAMETERS params{};
    // Kept equal to the worker count given to the constructor.
    params.numThreads = 2;
    ASSERT_EQ(core.Initialize(params), QV_STATUS_OK);
    const std::vector<Picture> got =
        h264test::ConvertedPictures(core, fx.stream, fx.packetSizes, QV_FORMAT_Y422, size, bytes);
    // Shows that the overridden check ran and saw the first slice of at least one picture.
    EXPECT_FALSE(core.indices.empty());
    ASSERT_EQ(got.size(), peer.size());
    // Vector equality compares the sizes first, so a frame of the wrong length fails here without
    // any read out of range.
    for (size_t i = 0; i < peer.size(); ++i)
        EXPECT_TRUE(got[i] == peer[i]) << "frame " << i << " differs from ffmpeg's";
}
