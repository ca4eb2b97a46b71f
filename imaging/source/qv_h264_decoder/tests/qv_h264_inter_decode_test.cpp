// CAVLC P pictures decoded by the core with its decoding unit, every frame equal to ffmpeg's
// decode of the same x264 stream, byte for byte, at every worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

using h264test::Decoded;
using h264test::DecodeAll;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct GateCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;
    const char* filter = nullptr;  // a -vf chain over testsrc2
    // Slice-header fields that must be 1 somewhere in the stream, so that the row covers what
    // it names (trace_headers spelling, without subscripts).
    std::vector<std::string> traced = {};
};

// gtest names the case by its options instead of dumping its bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " " << c.options;
}

// Whether ffmpeg's trace of the stream holds each field with the value 1 in a slice header.
void ExpectTracedFields(const std::filesystem::path& file, const std::vector<std::string>& names) {
    if (names.empty())
        return;
    std::string error;
    const std::vector<h264test::TraceSection> sections = h264test::TraceHeaders(file, &error);
    ASSERT_FALSE(sections.empty()) << error;
    for (const std::string& name : names) {
        bool seen = false;
        for (const h264test::TraceSection& s : sections)
            for (const h264test::TraceField& f : s.fields)
                seen = seen || (f.name == name && f.value == 1);
        EXPECT_TRUE(seen) << name;
    }
}

const char* const kInter = "--no-cabac --no-8x8dct --bframes 0 --profile main ";
const char* const kCabacInter = "--no-8x8dct --bframes 0 --profile main ";

using Fixture = h264test::PeerFixture;
using h264test::ExpectPeersPictures;

// The I_PCM macroblocks ffmpeg reports in the P pictures of a stream (-debug mb_type: a 'P' of
// its own in a row of a P frame).
size_t PcmMacroBlocksInPPictures(const std::filesystem::path& file) {
    const qvts::CommandResult r = qvts::CachedPeerRun(
        {"ffmpeg", "-threads", "1", "-debug", "mb_type", "-i", "{in0}", "-f", "null", "-"}, file, true);
    size_t count = 0;
    bool inP = false;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("New frame, type: ") != std::string::npos) {
            inP = line.find("type: P") != std::string::npos;
            continue;
        }
        const size_t close = line.find("] ");
        if (!inP || line.rfind("[h264", 0) != 0 || close == std::string::npos)
            continue;
        std::istringstream words(line.substr(close + 2));
        for (std::string w; words >> w;)
            count += w == "P";
    }
    return count;
}

// x264's stream of the case (CAVLC unless base says otherwise), with the loop filter when
// asked, and ffmpeg's decode of it.
Fixture MakeFixture(const qvts::TempDir& dir, const GateCase& c, bool filtered = false, const char* base = kInter) {
    return h264test::MakeGateFixture(dir, c, filtered, base, base != kInter);
}

// One gate case of a coder: its stream holds what it names, and our pictures are ffmpeg's.
void ExpectGateCase(const GateCase& c, bool filtered, const char* base) {
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, c, filtered, base);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(c.frames));
    ASSERT_NO_FATAL_FAILURE(ExpectTracedFields(f.fx.file, c.traced));
    for (uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        ExpectPeersPictures(f, f.fx.stream, workers, c.width, c.height);
    }
}

}  // namespace

// Each case with the loop filter off (--no-deblock) and on.
class H264InterGate : public ::testing::TestWithParam<std::tuple<GateCase, bool>> {};

TEST_P(H264InterGate, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    ExpectGateCase(std::get<0>(GetParam()), std::get<1>(GetParam()), kInter);
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264InterGate,
    ::testing::Combine(::testing::Values(
        GateCase{"ref1", 176, 144, 8, "--ref 1"}, GateCase{"ref1_cif", 352, 288, 6, "--ref 1"},
        GateCase{"ref1_cropped", 200, 120, 6, "--ref 1"},
        GateCase{"fade_in", 176, 144, 12, "--ref 4 --partitions all --weightp 2", "fade=in:0:20",
                 {"luma_weight_l0_flag", "chroma_weight_l0_flag", "ref_pic_list_modification_flag_l0"}},
        GateCase{"fade_out", 352, 288, 8, "--ref 4 --partitions all --weightp 2", "fade=out:2:8",
                 {"luma_weight_l0_flag", "chroma_weight_l0_flag"}},
        GateCase{"fade_cropped", 200, 120, 8, "--ref 4 --partitions all --weightp 1", "fade=in:0:10"},
        GateCase{"ref16", 176, 144, 20, "--ref 16"},
        GateCase{"sub8x8", 176, 144, 8, "--partitions all --subme 9 --ref 3"},
        GateCase{"scroll", 176, 144, 10, "--me esa --merange 64 --ref 2", "scroll=h=0.01:v=0.007"},
        GateCase{"scroll_64x48", 64, 48, 10, "--me esa --merange 64 --partitions all", "scroll=h=0.01:v=0.007"},
        GateCase{"scroll_80x64", 80, 64, 10, "--me esa --merange 64 --partitions all", "scroll=h=0.01:v=0.007"},
        GateCase{"slices", 176, 144, 6, "--slices 4 --ref 2"},
        GateCase{"slice_mbs", 176, 144, 6, "--slice-max-mbs 37 --partitions all"},
        GateCase{"constrained", 176, 144, 6, "--constrained-intra --partitions all"},
        GateCase{"intra_refresh", 176, 144, 12, "--intra-refresh --keyint 8"},
        GateCase{"keyint", 176, 144, 26, "--keyint 12 --ref 2"},
        GateCase{"noise_pcm", 176, 144, 6, "--qp 14 --no-psy --keyint 8 --partitions all", "noise=alls=100:allf=t+u"}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<GateCase, bool>>& i) {
        return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "_filtered" : "");
    });

// The same under CABAC: the P contexts, ref_idx and mvd, the skip state at slice ends.
class H264CabacInterGate : public ::testing::TestWithParam<std::tuple<GateCase, bool>> {};

TEST_P(H264CabacInterGate, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    ExpectGateCase(std::get<0>(GetParam()), std::get<1>(GetParam()), kCabacInter);
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264CabacInterGate,
    ::testing::Combine(::testing::Values(
        GateCase{"plain", 176, 144, 8, ""}, GateCase{"plain_cif", 352, 288, 6, ""},
        GateCase{"cropped", 200, 120, 6, "--ref 2"},
        GateCase{"noise", 176, 144, 6, "--ref 2", "noise=alls=40:allf=t+u"},
        GateCase{"keyint1", 176, 144, 4, "--keyint 1"},
        GateCase{"slices", 176, 144, 6, "--slices 4 --ref 2"},
        GateCase{"slice_mbs", 176, 144, 6, "--slice-max-mbs 37 --partitions all"},
        GateCase{"qp1", 176, 144, 4, "--qp 1"}, GateCase{"qp51", 176, 144, 6, "--qp 51"},
        GateCase{"chroma_minus", 176, 144, 6, "--chroma-qp-offset -12"},
        GateCase{"chroma_plus", 176, 144, 6, "--chroma-qp-offset 12"},
        GateCase{"aq", 176, 144, 6, "--aq-mode 2 --aq-strength 2.0"},
        GateCase{"pcm_all", 176, 144, 3, "--qp 1 --no-psy", "noise=alls=100:allf=t+u"},
        GateCase{"pcm_mixed", 176, 144, 6, "--qp 14 --no-psy --keyint 8 --partitions all", "noise=alls=100:allf=t+u"},
        GateCase{"partitions", 176, 144, 8, "--partitions all --subme 9 --ref 16"},
        GateCase{"ref16", 176, 144, 20, "--ref 16"},
        GateCase{"esa", 176, 144, 10, "--me esa --merange 64 --ref 2", "scroll=h=0.01:v=0.007"},
        GateCase{"fade", 176, 144, 12, "--ref 4 --partitions all --weightp 2", "fade=in:0:20",
                 {"luma_weight_l0_flag", "chroma_weight_l0_flag"}},
        GateCase{"fade_cif", 352, 288, 8, "--ref 4 --partitions all --weightp 2", "fade=out:2:8"}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<GateCase, bool>>& i) {
        return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "_filtered" : "");
    });

// cabac_init_idc 1 and 2, which the x264 command line cannot ask for, through ffmpeg's libx264.
TEST(H264CabacInter, InitIdcOneAndTwoEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (uint32_t idc : {1u, 2u}) {
        for (const auto& [w, h] : {std::pair{176, 144}, std::pair{200, 120}}) {
            SCOPED_TRACE("cabac_init_idc " + std::to_string(idc) + ", " + std::to_string(w) + "x" + std::to_string(h));
            qvts::FixtureSource src;
            src.width = w;
            src.height = h;
            src.frames = 6;
            Fixture f;
            f.fx = qvts::MakeFfmpegX264Fixture(dir, "idc" + std::to_string(idc), src,
                                               "cabac-idc=" + std::to_string(idc) +
                                                   ":8x8dct=0:bframes=0:ref=3:partitions=all:slices=2");
            ASSERT_TRUE(f.fx.ok()) << f.fx.error;
            std::string error;
            const std::vector<h264test::TraceSection> sections = h264test::TraceHeaders(f.fx.file, &error);
            ASSERT_FALSE(sections.empty()) << error;
            size_t withIdc = 0;
            for (const h264test::TraceSection& sec : sections)
                for (const h264test::TraceField& field : sec.fields)
                    withIdc += field.name == "cabac_init_idc" && field.value == int64_t(idc);
            EXPECT_GT(withIdc, 0u);
            f.peer = h264test::FfmpegRawFrames(dir, f.fx.file, "yuv420p", size_t(w) * h * 3 / 2);
            ASSERT_EQ(f.peer.size(), 6u);
            for (uint32_t workers : {1u, 3u})
                ExpectPeersPictures(f, f.fx.stream, workers, w, h);
        }
    }
}

// Parsing to the end: in x264's CABAC P streams every slice reads end_of_slice_flag 1 right after
// its last macroblock, and the arithmetic decoder stops in the slice data's last byte.
TEST(H264CabacInter, EverySliceEndsWithItsLastMacroblock) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* options : {"--ref 3 --partitions all", "--slices 4", "--slice-max-mbs 37 --partitions all",
                                "--qp 14 --no-psy --keyint 8"}) {
        SCOPED_TRACE(options);
        const GateCase c{"ends", 176, 144, 5, options};
        const Fixture f = MakeFixture(dir, c, true, kCabacInter);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        h264test::ExpectEverySliceEndsWithItsLastMacroblock(f.fx.stream, f.fx.packetSizes, f.peer, true);
    }
}

// The I_PCM gates hold I_PCM macroblocks in P pictures, handed over from and back to the engine.
TEST(H264CabacInter, PcmInPPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const GateCase c{"pcm_in_p", 176, 144, 4, "--qp 14 --no-psy --keyint 8 --partitions all", "noise=alls=100:allf=t+u"};
    const Fixture f = MakeFixture(dir, c, true, kCabacInter);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    EXPECT_GT(PcmMacroBlocksInPPictures(f.fx.file), 0u);
    ExpectPeersPictures(f, f.fx.stream, 1, c.width, c.height);
}

// Rows of P pictures wait for their reference rows, filtered or not; slices and rows go to
// different workers: the pictures must not depend on how many there are, nor on the run.
TEST(H264InterWorkers, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const uint32_t machine = std::max(1u, std::thread::hardware_concurrency());  // every processor, asked for
    const GateCase slices{"workers_slices", 352, 288, 6, "--slices 4 --ref 4 --partitions all"};
    const GateCase scroll{"workers_scroll", 176, 144, 8, "--me esa --merange 64 --ref 3 --partitions all",
                          "scroll=h=0.01:v=0.007"};
    struct Run {
        GateCase c;
        bool filtered;
        const char* base;
    };
    for (const auto& [c, filtered, base] :
         {Run{slices, false, kInter}, Run{slices, true, kInter}, Run{scroll, false, kInter}, Run{scroll, true, kInter},
          Run{slices, true, kCabacInter}, Run{scroll, true, kCabacInter}}) {
        SCOPED_TRACE(std::string(c.name) + (filtered ? ", filtered" : "") + (base == kInter ? "" : ", CABAC"));
        const Fixture f = MakeFixture(dir, c, filtered, base);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        ASSERT_EQ(f.peer.size(), size_t(c.frames));
        // 0: the count the decoder chooses from the processors it may use and the picture.
        for (uint32_t workers : {1u, 2u, 3u, 8u, machine, 0u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            for (int run = 0; run < (workers != 1 ? 3 : 1); ++run)
                ExpectPeersPictures(f, f.fx.stream, workers, c.width, c.height);
        }
    }
}

// The loop filter's offsets on P pictures.
TEST(H264InterWorkers, FilterOffsetsEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* options : {"--deblock 0:0 --ref 2", "--deblock -3:3 --partitions all"}) {
        SCOPED_TRACE(options);
        const GateCase c{"offsets", 176, 144, 6, options};
        const Fixture f = MakeFixture(dir, c, true);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        ASSERT_EQ(f.peer.size(), 6u);
        for (uint32_t workers : {1u, 3u})
            ExpectPeersPictures(f, f.fx.stream, workers, 176, 144);
    }
}

// One filtered 1920x1080 stream (coded 1088 rows) with long vectors: rows wait for reference
// rows far below their own, whatever level the stream claims.
TEST(H264InterGateLarge, FullHdEqualsFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const GateCase c{"full_hd", 1920, 1080, 3, "--me esa --merange 64 --ref 2 --partitions all --subme 2",
                     "scroll=h=0.01:v=0.007"};
    const Fixture f = MakeFixture(dir, c, true);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 3u);
    // level_idc 10 in the SPS allows vectors of a quarter of the range the stream uses: the
    // rows must wait as for any level and decode the same.
    std::vector<uint8_t> level10 = f.fx.stream;
    ASSERT_TRUE(h264test::ClaimLevel(level10, 10));
    const std::vector<uint8_t>* const streams[] = {&f.fx.stream, &level10};
    for (const std::vector<uint8_t>* stream : streams)
        for (uint32_t workers : {1u, 8u}) {
            SCOPED_TRACE(std::string(stream == &level10 ? "level 10, " : "") + "workers " + std::to_string(workers));
            ExpectPeersPictures(f, *stream, workers, c.width, c.height);
        }
}

// The same under CABAC, few frames.
TEST(H264InterGateLarge, FullHdCabacEqualsFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const GateCase c{"full_hd", 1920, 1080, 3, "--me esa --merange 64 --ref 2 --partitions all --subme 2 --slices 4",
                     "scroll=h=0.01:v=0.007"};
    const Fixture f = MakeFixture(dir, c, true, kCabacInter);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 3u);
    for (uint32_t workers : {1u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        ExpectPeersPictures(f, f.fx.stream, workers, c.width, c.height);
    }
}

namespace {
void ExpectDamageDecodesSafely(const qvts::TempDir& dir, const char* base);
}  // namespace

// Damaged P data, under CAVLC and CABAC: every cut of a P picture's packet and random bit flips
// in P slices decode without a crash or a hang, identically at every worker count, and the next
// IDR picture is ffmpeg's again.
TEST(H264InterDamage, TruncationsAndBitFlipsDecodeSafely) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* base : {kInter, kCabacInter}) {
        SCOPED_TRACE(base);
        ExpectDamageDecodesSafely(dir, base);
    }
}

namespace {

// Under CABAC every later macroblock of a damaged P slice is P_Skip (the skip state), under CAVLC
// through the skip run; either way the output cannot depend on the workers.
void ExpectDamageDecodesSafely(const qvts::TempDir& dir, const char* base) {
    const GateCase c{"damage", 64, 48, 6, "--keyint 3 --ref 2 --partitions all --slices 2 --weightp 2",
                     "fade=in:0:6"};
    const Fixture f = MakeFixture(dir, c, false, base);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 6u);
    const std::vector<size_t>& sizes = f.fx.packetSizes;
    ASSERT_EQ(sizes.size(), 6u);
    // Cuts at every byte of the first P packet; the IDR at packet 3 ends the damage.
    h264test::ExpectSecondPacketCutsDecodeSafely(f.fx.stream, sizes, f.peer.back());
    std::mt19937 rng(11);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<uint8_t> s = f.fx.stream;
        // Flips in the two P packets of the first group, behind their slice headers.
        for (int k = 0; k < 1 + trial % 4; ++k) {
            const size_t packet = 1 + rng() % 2;
            size_t start = 0;
            for (size_t i = 0; i < packet; ++i)
                start += sizes[i];
            const size_t at = start + 8 + rng() % (sizes[packet] - 8);
            s[at] ^= uint8_t(1u << (rng() % 8));
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        h264test::ExpectDamagedStreamDecodesSafely(s, sizes, 1 + trial % 8, f.peer.back());
    }
}

}  // namespace
