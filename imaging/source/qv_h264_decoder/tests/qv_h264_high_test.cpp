// High-profile frame pictures through the decoder's own set-up check: the 8x8 transform under
// CAVLC and CABAC, scaling matrices, 4:2:2 chroma and samples above 8 bits, in I and P
// pictures; every frame equal to ffmpeg's decode of the same x264 stream, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>

#include "h264_cavlc_encoder.h"
#include "h264_header_rewriter.h"
#include "h264_header_writer.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Decoded;
using h264test::DecodeAll;
using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct HighCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;           // x264's, after the coder and the loop filter choice
    const char* filter = nullptr;  // a -vf chain over testsrc2
};

void PrintTo(const HighCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.options; }

struct Format {
    const char* pixFmt;
    size_t frameBytes;
};

Format FormatOf(const std::string& options, int width, int height) {
    const bool c422 = options.find("i422") != std::string::npos;
    const bool deep = options.find("--output-depth 10") != std::string::npos ||
                      options.find("--avcintra-class") != std::string::npos;
    const size_t luma = size_t(width) * size_t(height);
    const size_t bytes = (luma + 2 * (luma / (c422 ? 2 : 4))) * (deep ? 2 : 1);
    return {c422 ? (deep ? "yuv422p10le" : "yuv422p") : (deep ? "yuv420p10le" : "yuv420p"), bytes};
}

void ExpectSamePictures(const std::vector<Picture>& ours, const std::vector<Picture>& peer) {
    ASSERT_EQ(ours.size(), peer.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), peer[i].size()) << "frame " << i;
        const auto m = std::mismatch(ours[i].begin(), ours[i].end(), peer[i].begin());
        EXPECT_TRUE(m.first == ours[i].end()) << "frame " << i << " differs first at byte "
                                              << (m.first - ours[i].begin()) << " of " << peer[i].size();
    }
}

// Our decode of the stream at each worker count: no error, and peer's pictures.
void ExpectDecodesAs(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                     const std::vector<Picture>& peer, std::initializer_list<uint32_t> workers) {
    for (uint32_t w : workers) {
        SCOPED_TRACE("workers " + std::to_string(w));
        const Decoded ours = DecodeAll(stream, packets, w);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ExpectSamePictures(ours.pictures, peer);
    }
}

struct Fixture {
    qvts::CodecFixture fx;
    std::vector<Picture> peer;
};

// A file the test writes for --cqmfile: six distinct lists (x264 has one chroma list per
// prediction kind), none flat.
std::string WriteCqmFile(const qvts::TempDir& dir) {
    const std::string path = (dir.path() / "lists.cfg").string();
    std::ofstream out(path);
    const char* names[] = {"INTRA4X4_LUMA", "INTRA4X4_CHROMA", "INTER4X4_LUMA",
                           "INTER4X4_CHROMA", "INTRA8X8_LUMA", "INTER8X8_LUMA"};
    for (int k = 0; k < 6; ++k) {
        const int n = k < 4 ? 16 : 64;
        out << names[k] << " =\n";
        for (int i = 0; i < n; ++i)
            out << 6 + (i * (3 + k) + 5 * k) % 40 << (i + 1 < n ? "," : "\n");
    }
    return path;
}

Fixture MakeFixture(const qvts::TempDir& dir, const HighCase& c, bool cabac, bool filtered) {
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    std::string options = std::string(cabac ? "" : "--no-cabac ") + (filtered ? "" : "--no-deblock ") + c.options;
    // The list file is an input of the encoder: the fixture cache keys it by its contents.
    std::vector<std::filesystem::path> inputs;
    if (const size_t at = options.find("@cqmfile"); at != std::string::npos) {
        options.replace(at, 8, "--cqmfile {in0}");
        inputs.push_back(WriteCqmFile(dir));
    }
    const std::string name = std::string(c.name) + (cabac ? "_cabac" : "") + (filtered ? "_filtered" : "");
    qvts::FixtureCommand command = qvts::X264FixtureCommand(src, c.filter ? c.filter : "", options);
    command.inputs = inputs;
    Fixture f;
    f.fx = qvts::CachedStreamFixture(dir, name, command);
    if (f.fx.ok()) {
        const Format fmt = FormatOf(options, c.width, c.height);
        f.peer = h264test::FfmpegRawFrames(dir, f.fx.file, fmt.pixFmt, fmt.frameBytes);
    }
    return f;
}

void RunGate(const HighCase& c, bool cabac, bool filtered, std::initializer_list<uint32_t> workers) {
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, c, cabac, filtered);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(c.frames));
    ExpectDecodesAs(f.fx.stream, f.fx.packetSizes, f.peer, workers);
}

std::string CaseName(const HighCase& c, bool filtered) { return std::string(c.name) + (filtered ? "_filtered" : ""); }

// x264 with --bframes 0: I and P pictures. Noise content for the busy residuals.
constexpr const char* kNoise = "noise=alls=40:allf=t";
const HighCase kPCases[] = {
    {"defaults", 176, 144, 6, "--bframes 0"},
    {"defaults_cif", 352, 288, 4, "--bframes 0"},
    {"defaults_cropped", 200, 120, 4, "--bframes 0"},
    {"noise", 176, 144, 4, "--bframes 0", kNoise},
    {"intra_only", 176, 144, 3, "--bframes 0 --keyint 1"},
    {"partitions", 176, 144, 8, "--bframes 0 --partitions all --subme 9 --ref 16"},
    {"weightp", 176, 144, 8, "--bframes 0 --weightp 2 --ref 3", "fade=in:0:10"},
    {"slices", 176, 144, 4, "--bframes 0 --slices 4"},
    {"cqm_jvt", 176, 144, 5, "--bframes 0 --cqm jvt"},
    {"cqm_jvt_4x4", 176, 144, 5, "--bframes 0 --cqm jvt --no-8x8dct"},
    {"cqmfile", 176, 144, 5, "--bframes 0 @cqmfile"},
    {"cqmfile_4x4", 176, 144, 5, "--bframes 0 @cqmfile --no-8x8dct", kNoise},
    {"c422", 176, 144, 5, "--bframes 0 --output-csp i422"},
    {"c422_cqm", 200, 120, 5, "--bframes 0 --output-csp i422 --cqm jvt"},
    {"deep", 176, 144, 5, "--bframes 0 --output-depth 10"},
    {"deep_cqm", 176, 144, 5, "--bframes 0 --output-depth 10 --cqm jvt", kNoise},
    {"deep_c422", 176, 144, 5, "--bframes 0 --output-csp i422 --output-depth 10 --partitions all"},
    {"deep_c422_cqm", 200, 120, 5, "--bframes 0 --output-csp i422 --output-depth 10 --cqm jvt"},
    {"deep_negative_qp", 176, 144, 4, "--bframes 0 --output-depth 10 --qp 4 --chroma-qp-offset -12"},
    {"deep_weightp", 176, 144, 8, "--bframes 0 --output-depth 10 --weightp 2 --ref 3", "fade=in:0:10"},
    {"deep_c422_weightp", 176, 144, 8, "--bframes 0 --output-csp i422 --output-depth 10 --weightp 1", "fade=out:2:6"},
    {"deep_c422_pcm", 176, 144, 3, "--bframes 0 --output-csp i422 --output-depth 10 --qp 1 --no-psy", kNoise},
};

// B pictures of the High processors: x264's defaults (8x8 transform, spatial direct) with a
// pyramid of three B pictures, then each tool that changes the B macroblocks' residual or
// samples. With direct_8x8_inference_flag 1 the transform flag follows B_Direct_16x16 and
// direct sub-macroblocks; sub-partitions below 8x8 keep it out.
const HighCase kBCases[] = {
    {"b_defaults", 176, 144, 14, "--bframes 3 --b-pyramid normal --ref 4"},
    {"b_no_8x8dct", 176, 144, 14, "--bframes 3 --b-pyramid normal --ref 4 --no-8x8dct"},
    {"b_cif", 352, 288, 12, "--bframes 3 --b-pyramid normal --ref 4 --direct auto"},
    {"b_temporal_sub8x8", 176, 144, 14,
     "--bframes 3 --b-pyramid normal --ref 4 --direct temporal --partitions all --subme 9"},
    {"b_spatial_sub8x8", 176, 144, 14,
     "--bframes 3 --b-pyramid normal --ref 4 --direct spatial --partitions all --subme 9"},
    {"b_weightb", 176, 144, 14, "--bframes 3 --b-pyramid normal --ref 4 --weightb --direct temporal", "fade=in:0:14"},
    {"b_noise", 176, 144, 12, "--bframes 3 --b-pyramid normal --ref 4 --qp 20", kNoise},
    {"b_cqm_jvt", 176, 144, 14, "--bframes 3 --b-pyramid normal --ref 4 --cqm jvt"},
    {"b_c422", 176, 144, 14, "--bframes 3 --b-pyramid normal --ref 4 --output-csp i422"},
    {"b_deep", 176, 144, 14, "--bframes 3 --b-pyramid normal --ref 4 --output-depth 10 --weightb", "fade=out:4:10"},
    {"b_deep_c422_cqm", 200, 120, 12,
     "--bframes 3 --b-pyramid normal --ref 4 --output-csp i422 --output-depth 10 --cqm jvt --partitions all"},
    {"b_deep_c422_slices", 176, 144, 12,
     "--bframes 3 --b-pyramid normal --ref 4 --output-csp i422 --output-depth 10 --slice-max-mbs 30 --direct auto"},
};

}  // namespace

// CAVLC (--no-cabac), each case with the loop filter off and on.
class H264HighCavlc : public ::testing::TestWithParam<std::tuple<HighCase, bool>> {};

TEST_P(H264HighCavlc, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    RunGate(std::get<0>(GetParam()), false, std::get<1>(GetParam()), {1u, 3u});
}

INSTANTIATE_TEST_SUITE_P(X264, H264HighCavlc, ::testing::Combine(::testing::ValuesIn(kPCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<HighCase, bool>>& i) {
                             return CaseName(std::get<0>(i.param), std::get<1>(i.param));
                         });

// The same cases under CABAC, x264's default.
class H264HighCabac : public ::testing::TestWithParam<std::tuple<HighCase, bool>> {};

TEST_P(H264HighCabac, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    RunGate(std::get<0>(GetParam()), true, std::get<1>(GetParam()), {1u, 3u});
}

INSTANTIATE_TEST_SUITE_P(X264, H264HighCabac, ::testing::Combine(::testing::ValuesIn(kPCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<HighCase, bool>>& i) {
                             return CaseName(std::get<0>(i.param), std::get<1>(i.param));
                         });

// B pictures under each coder, with the loop filter off and on.
class H264HighB : public ::testing::TestWithParam<std::tuple<HighCase, bool, bool>> {};

TEST_P(H264HighB, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    RunGate(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()), {1u, 3u});
}

INSTANTIATE_TEST_SUITE_P(X264, H264HighB,
                         ::testing::Combine(::testing::ValuesIn(kBCases), ::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<HighCase, bool, bool>>& i) {
                             return std::string(std::get<1>(i.param) ? "cabac_" : "cavlc_") +
                                    CaseName(std::get<0>(i.param), std::get<2>(i.param));
                         });

// Constrained intra prediction above 8 bits under CABAC, the coder where it once went wrong:
// the intra macroblocks of P and B pictures take no samples or modes from inter neighbours.
// 4:2:0 and 4:2:2, x264's B pyramid, busy residuals over every partition and I_PCM, with the
// loop filter off and on, at the worker counts that split the rows differently.
TEST(H264HighCabacConstrainedIntra, DeepFramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const HighCase cases[] = {
        {"deep_constrained", 64, 64, 10, "--output-depth 10 --constrained-intra"},
        {"deep_c422_constrained", 64, 64, 10, "--output-depth 10 --output-csp i422 --constrained-intra"},
        {"deep_constrained_noise", 176, 144, 4,
         "--bframes 0 --output-depth 10 --constrained-intra --qp 20 --partitions all", kNoise},
        {"deep_c422_constrained_pcm", 176, 144, 3,
         "--bframes 0 --output-csp i422 --output-depth 10 --constrained-intra --qp 1 --no-psy", kNoise},
    };
    for (const HighCase& c : cases)
        for (const bool filtered : {false, true}) {
            SCOPED_TRACE(CaseName(c, filtered));
            RunGate(c, true, filtered, {1u, 2u, 3u, 8u});
        }
}

namespace {

// A slice unit of the test-side writers: the header, then the macroblocks write() adds.
template <typename Body>
std::vector<uint8_t> SliceUnit(const h264test::SliceFields& f, const h264test::SpsFields& sps,
                               const h264test::PpsFields& pps, Body body) {
    size_t headerBits = 0;
    const std::vector<uint8_t> header = h264test::WriteSliceHeader(f, sps, pps, &headerBits);
    h264test::BitWriter w;
    for (size_t i = 0; i < headerBits; ++i)
        w.Bits((header[4 + i / 8] >> (7 - i % 8)) & 1, 1);
    body(w);
    w.TrailingBits();
    std::vector<uint8_t> unit(header.begin(), header.begin() + 4);
    unit.insert(unit.end(), w.Bytes().begin(), w.Bytes().end());
    return h264test::JoinUnits({unit});
}

}  // namespace

// An 8x8 block sent under CAVLC as four parts without coefficients has no coefficients for the
// loop filter: beside a skipped macroblock with the same vector its edge gets bS 0, not 2. The
// reference is smooth I_PCM with steps at the macroblock edges, which bS 2 at QP 40 would
// smooth away; a block with one coefficient beside another skipped macroblock keeps bS 2.
TEST(H264HighCavlcCrafted, EmptyEightByEightBlocksAreNotCodedForTheFilter) {
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed";
    std::string why;
    const h264test::CavlcCodeTables* t = h264test::LibavcodecCavlcTables(&why);
    if (t == nullptr)
        GTEST_SKIP() << why;
    constexpr uint32_t kMbW = 4, kMbH = 2;
    h264test::SpsFields sps;
    sps.profile_idc = 100;
    sps.pic_width_in_mbs_minus1 = kMbW - 1;
    sps.pic_height_in_map_units_minus1 = kMbH - 1;
    sps.log2_max_frame_num_minus4 = 4;
    sps.pic_order_cnt_type = 2;
    h264test::PpsFields pps;
    pps.entropy_coding_mode_flag = false;
    pps.extension = true;  // transform_8x8_mode_flag

    h264test::SliceFields idr;
    idr.disable_deblocking_filter_idc = 1;
    idr.slice_data = false;
    const std::vector<uint8_t> idrUnit = SliceUnit(idr, sps, pps, [&](h264test::BitWriter& w) {
        for (uint32_t mb = 0; mb < kMbW * kMbH; ++mb) {
            w.UE(25);  // I_PCM
            w.AlignZero();
            const uint32_t level = 90 + 12 * (mb % kMbW);
            for (int i = 0; i < 256; ++i)
                w.Bits(level + (i % 16) / 4, 8);
            for (int i = 0; i < 128; ++i)
                w.Bits(128, 8);
        }
    });

    h264test::SliceFields p;
    p.nal_unit_type = 1;
    p.slice_type = 5;
    p.frame_num = 1;
    p.slice_qp_delta = 14;
    p.slice_data = false;
    const std::vector<uint8_t> pUnit = SliceUnit(p, sps, pps, [&](h264test::BitWriter& w) {
        const int32_t none[16] = {};
        const int32_t one[16] = {3};
        for (const int32_t* part0 : {none, one}) {
            w.UE(1);                               // mb_skip_run: a P_Skip on the left
            w.UE(0);                               // P_L0_16x16, its one reference implied
            w.SE(0);                               // mvd: the skipped neighbour's zero vector
            w.SE(0);
            w.UE(h264test::InterCbpCodeNum(1));    // 8x8 block 0 only
            w.Flag(true);                          // transform_size_8x8_flag
            w.SE(0);                               // mb_qp_delta
            h264test::WriteCavlcBlock(w, *t, part0, 16, 0);
            for (int k = 1; k < 4; ++k)            // nC below 2 for every part
                h264test::WriteCavlcBlock(w, *t, none, 16, part0 == one && k != 3 ? 1 : 0);
        }
        w.UE(kMbW * kMbH - 4);
    });

    std::vector<uint8_t> stream = h264test::JoinUnits({h264test::WriteSps(sps), h264test::WritePps(pps)});
    const std::vector<size_t> packets = {stream.size() + idrUnit.size(), pUnit.size()};
    stream.insert(stream.end(), idrUnit.begin(), idrUnit.end());
    stream.insert(stream.end(), pUnit.begin(), pUnit.end());
    qvts::TempDir dir;
    const std::filesystem::path file = dir.path() / "empty8x8.264";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    const size_t luma = 16 * kMbW * 16 * kMbH;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, file, "yuv420p", luma * 3 / 2, "-xerror");
    ASSERT_EQ(peer.size(), 2u);
    // The edge of the empty block stays a step; the coded one is filtered.
    const size_t row = 16 * 16 * kMbW / 16 * 3;  // luma row 3
    for (size_t x : {14u, 15u, 16u, 17u})
        EXPECT_EQ(peer[1][row + x], peer[0][row + x]) << "x " << x;
    EXPECT_NE(peer[1][row + 47], peer[0][row + 47]);
    ExpectDecodesAs(stream, packets, peer, {1u, 2u});
}

namespace {

int64_t FieldValue(const h264test::TraceSection& s, const std::string& name, int64_t otherwise = -1) {
    for (const h264test::TraceField& f : s.fields)
        if (f.name == name)
            return f.value;
    return otherwise;
}

// The first section of a kind in file's trace.
h264test::TraceSection FirstSection(const std::filesystem::path& file, const std::string& kind) {
    std::string error;
    for (const h264test::TraceSection& s : h264test::TraceHeaders(file, &error))
        if (s.kind == kind)
            return s;
    ADD_FAILURE() << "no " << kind << " in " << file << " " << error;
    return {};
}

std::filesystem::path WriteStream(const qvts::TempDir& dir, const std::string& name, const std::vector<uint8_t>& stream) {
    const std::filesystem::path file = dir.path() / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    return file;
}

}  // namespace

// x264's AVC-Intra streams: 10-bit CAVLC intra with the 8x8 transform and SPS matrices, 4:2:2
// at class 100 (profile_idc 122), 4:2:0 at class 50 (110).
TEST(H264HighAvcIntra, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    struct Case {
        const char* name;
        int width, height;
        const char* options;
        int64_t profile;
    };
    for (const Case& c : {Case{"avci100", 1920, 1080, "--avcintra-class 100 --output-csp i422 --output-depth 10", 122},
                          Case{"avci50", 1440, 1080, "--avcintra-class 50 --output-depth 10", 110}}) {
        SCOPED_TRACE(c.name);
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.width = c.width;
        src.height = c.height;
        src.frames = 2;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, c.name, src, c.options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const h264test::TraceSection sps = FirstSection(fx.file, "Sequence Parameter Set");
        const h264test::TraceSection pps = FirstSection(fx.file, "Picture Parameter Set");
        EXPECT_EQ(FieldValue(sps, "profile_idc"), c.profile);
        EXPECT_EQ(FieldValue(sps, "seq_scaling_matrix_present_flag"), 1);
        EXPECT_EQ(FieldValue(pps, "entropy_coding_mode_flag"), c.profile == 110 ? 1 : 0);
        EXPECT_EQ(FieldValue(pps, "transform_8x8_mode_flag"), 1);
        const Format fmt = FormatOf(c.options, c.width, c.height);
        const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, fmt.pixFmt, fmt.frameBytes);
        ASSERT_EQ(peer.size(), 2u);
        ExpectDecodesAs(fx.stream, fx.packetSizes, peer, {1u, 8u});
    }
}

// A Main SPS (profile_idc 77, without the High fields) over a PPS with High tools: the 8x8
// transform, and the PPS matrix of --cqm jvt with every list sent as its default. The High processors take it and decode it as ffmpeg decodes the
// original stream.
TEST(H264HighRewritten, MainStreamsWithHighToolsEqualFfmpegOfTheOriginal) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const char* kHighSpsFields[] = {"chroma_format_idc", "bit_depth_luma_minus8", "bit_depth_chroma_minus8",
                                    "qpprime_y_zero_transform_bypass_flag", "seq_scaling_matrix_present_flag",
                                    "seq_scaling_list_present_flag"};
    for (const char* options : {"--no-cabac --bframes 0 --8x8dct", "--no-cabac --bframes 0 --8x8dct --cqm jvt",
                                "--keyint 1 --8x8dct --cqm jvt", "--bframes 0 --8x8dct --cqm jvt"}) {
        SCOPED_TRACE(options);
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.frames = 4;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "main_high", src, options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", 176 * 144 * 3 / 2);
        ASSERT_EQ(peer.size(), 4u);
        const bool lists = std::string(options).find("cqm") != std::string::npos;
        const h264test::RewrittenStream r = h264test::RewriteParameterSets(
            fx.file, fx.stream, fx.packetSizes, [&](const h264test::TraceSection& s) {
                std::vector<h264test::BitEdit> edits;
                if (s.kind == "Sequence Parameter Set") {
                    edits = h264test::ReplaceField(s, "profile_idc", {false, true, false, false, true, true, false, true});
                    for (const h264test::TraceField& f : s.fields)
                        for (const char* name : kHighSpsFields)
                            if (f.name == name)
                                edits.push_back({f.position, f.length, {}});
                } else if (lists) {
                    // x264 leaves out every list of its PPS matrix; each is sent instead, with a
                    // delta_scale of -8: its default list, the same as the fall-back.
                    std::vector<bool> bits = {true};
                    for (bool b : h264test::SEBits(-8))
                        bits.push_back(b);
                    for (const h264test::TraceField& f : s.fields)
                        if (f.name == "pic_scaling_list_present_flag" && f.value == 0)
                            edits.push_back({f.position, f.length, bits});
                }
                return edits;
            });
        ASSERT_TRUE(r.error.empty()) << r.error;
        const std::filesystem::path rewritten = WriteStream(dir, "main_high_rewritten.264", r.stream);
        const h264test::TraceSection sps = FirstSection(rewritten, "Sequence Parameter Set");
        EXPECT_EQ(FieldValue(sps, "profile_idc"), 77);
        EXPECT_EQ(FieldValue(sps, "chroma_format_idc"), -1);
        EXPECT_EQ(FieldValue(FirstSection(rewritten, "Picture Parameter Set"), "pic_scaling_matrix_present_flag"),
                  lists ? 1 : 0);
        // ffmpeg reads the rewrite as the original: the rewriter changed no picture.
        EXPECT_EQ(h264test::FfmpegRawFrames(dir, rewritten, "yuv420p", 176 * 144 * 3 / 2), peer);
        ExpectDecodesAs(r.stream, r.packetSizes, peer, {1u, 3u});
    }
}

// Depths 9, 12 and 14, which x264 does not write: the bit depths of 10-bit streams rewritten
// in the SPS (no I_PCM, and a fixed QP that stays inside every depth's range), decoded as
// ffmpeg decodes the rewrite.
TEST(H264HighRewritten, OtherDepthsEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    struct Case {
        unsigned depth;
        const char* options;
    };
    for (const Case& c : {Case{9, "--no-cabac --bframes 0 --qp 20"}, Case{12, "--no-cabac --bframes 0 --qp 20 --output-csp i422"},
                          Case{14, "--no-cabac --bframes 0 --qp 20 --cqm jvt"}, Case{12, "--keyint 1 --qp 20"},
                          Case{14, "--keyint 1 --qp 20 --output-csp i422 --cqm jvt"},
                          Case{9, "--bframes 0 --qp 20 --output-csp i422 --cqm jvt"}}) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, " + c.options);
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.frames = 4;
        const std::string options = std::string(c.options) + " --output-depth 10";
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "depth", src, options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const h264test::RewrittenStream r =
            h264test::RewriteParameterSets(fx.file, fx.stream, fx.packetSizes, [&](const h264test::TraceSection& s) {
                std::vector<h264test::BitEdit> edits;
                if (s.kind == "Sequence Parameter Set")
                    for (const char* name : {"bit_depth_luma_minus8", "bit_depth_chroma_minus8"})
                        for (const h264test::BitEdit& e : h264test::ReplaceField(s, name, h264test::UEBits(c.depth - 8)))
                            edits.push_back(e);
                return edits;
            });
        ASSERT_TRUE(r.error.empty()) << r.error;
        const std::filesystem::path rewritten = WriteStream(dir, "depth_rewritten.264", r.stream);
        EXPECT_EQ(FieldValue(FirstSection(rewritten, "Sequence Parameter Set"), "bit_depth_chroma_minus8"),
                  int64_t(c.depth - 8));
        const bool c422 = options.find("i422") != std::string::npos;
        const std::string pixFmt = std::string(c422 ? "yuv422p" : "yuv420p") + std::to_string(c.depth) + "le";
        const std::vector<Picture> peer =
            h264test::FfmpegRawFrames(dir, rewritten, pixFmt, FormatOf(options, 176, 144).frameBytes, "-xerror");
        ASSERT_EQ(peer.size(), 4u);
        ExpectDecodesAs(r.stream, r.packetSizes, peer, {1u, 3u});
    }
}

// One 1920x1080 stream (coded 1088 rows) of x264's High defaults, filtered, under each coder.
TEST(H264HighGateLarge, FullHdEqualsFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    for (bool cabac : {false, true}) {
        SCOPED_TRACE(cabac ? "CABAC" : "CAVLC");
        RunGate(HighCase{"full_hd", 1920, 1080, 3, "--bframes 0 --ref 2 --subme 2", "scroll=h=0.01:v=0.007"}, cabac,
                true, {1u, 8u});
    }
}

// Slices and rows of High pictures go to different workers: the pictures must not depend on how
// many there are, nor on the run.
TEST(H264HighWorkers, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const uint32_t machine = std::max(1u, std::thread::hardware_concurrency());  // every processor, asked for
    const HighCase slices{"workers_slices", 352, 288, 5, "--bframes 0 --slices 4 --ref 3 --partitions all"};
    const HighCase deep{"workers_deep", 176, 144, 6, "--bframes 0 --output-csp i422 --output-depth 10 --cqm jvt",
                        "scroll=h=0.01:v=0.007"};
    for (const auto& [c, cabac] : {std::pair{slices, false}, std::pair{deep, false}, std::pair{slices, true},
                                   std::pair{deep, true}}) {
        SCOPED_TRACE(std::string(c.name) + (cabac ? ", CABAC" : ", CAVLC"));
        qvts::TempDir dir;
        const Fixture f = MakeFixture(dir, c, cabac, true);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        ASSERT_EQ(f.peer.size(), size_t(c.frames));
        // 0: the count the decoder chooses from the processors it may use and the picture.
        for (uint32_t workers : {1u, 2u, 3u, 8u, machine, 0u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            for (int run = 0; run < (workers != 1 ? 3 : 1); ++run) {
                const Decoded ours = DecodeAll(f.fx.stream, f.fx.packetSizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                ExpectSamePictures(ours.pictures, f.peer);
            }
        }
    }
}

namespace {

// Damaged High data (the 8x8 transform, 10-bit 4:2:2, matrices): every cut of the first P
// picture's packet and random bit flips in its slices decode without a crash or a hang,
// identically at every worker count, and the next IDR picture is ffmpeg's again.
void RunDamage(bool cabac) {
    const HighCase c{"damage", 64, 48, 6,
                     "--bframes 0 --keyint 3 --ref 2 --partitions all --slices 2 --output-csp i422 --output-depth 10 "
                     "--cqm jvt"};
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, c, cabac, true);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 6u);
    const std::vector<size_t>& sizes = f.fx.packetSizes;
    ASSERT_EQ(sizes.size(), 6u);
    h264test::ExpectSecondPacketCutsDecodeSafely(f.fx.stream, sizes, f.peer.back());
    std::mt19937 rng(13);
    for (int trial = 0; trial < 150; ++trial) {
        std::vector<uint8_t> s = f.fx.stream;
        for (int k = 0; k < 1 + trial % 4; ++k) {
            const size_t packet = rng() % 3;  // the IDR picture or one of the two P pictures after it
            size_t start = 0;
            for (size_t i = 0; i < packet; ++i)
                start += sizes[i];
            const size_t from = packet == 0 ? sizes[0] / 2 : 8;  // behind the headers
            const size_t at = start + from + rng() % (sizes[packet] - from);
            s[at] ^= uint8_t(1u << (rng() % 8));
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        h264test::ExpectDamagedStreamDecodesSafely(s, sizes, 1 + trial % 8, f.peer.back());
    }
}

}  // namespace

TEST(H264HighDamage, TruncationsAndBitFlipsDecodeSafelyUnderCavlc) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    RunDamage(false);
}

TEST(H264HighDamage, TruncationsAndBitFlipsDecodeSafelyUnderCabac) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    RunDamage(true);
}

// A luma depth unlike the chroma depth, which libavcodec refuses: each plane is decoded at its
// own depth and owes nothing to the other's. So the luma plane of a 10-bit stream rewritten to
// 8-bit luma equals ffmpeg's luma of the stream rewritten to 8 bits in both, and its chroma
// planes ffmpeg's chroma of the 10-bit stream; and the other way round. A fixed QP keeps every
// macroblock inside both depths' ranges; no I_PCM. The P stream's weights are checked in its
// trace.
TEST(H264HighRewritten, MixedDepthsDecodeEachPlaneAtItsOwnDepth) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    constexpr size_t kLuma = 176 * 144, kChroma = kLuma / 4;
    for (const char* options : {"--no-cabac --bframes 0 --qp 20 --output-depth 10 --weightp 2",
                                "--bframes 0 --qp 20 --output-depth 10 --weightp 2",
                                "--keyint 1 --qp 20 --output-depth 10 --cqm jvt"}) {
        SCOPED_TRACE(options);
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.frames = 4;
        // A fade, so that the weights' offsets meet each plane's depth.
        const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(dir, "mixed", src, "fade=in:0:6", options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        if (std::string(options).find("weightp") != std::string::npos) {
            std::string error;
            bool weighted = false;
            for (const h264test::TraceSection& t : h264test::TraceHeaders(fx.file, &error))
                weighted = weighted || FieldValue(t, "luma_weight_l0_flag", 0) == 1;
            EXPECT_TRUE(weighted) << error;
        }
        auto rewrite = [&](unsigned luma, unsigned chroma) {
            return h264test::RewriteParameterSets(fx.file, fx.stream, fx.packetSizes, [&](const h264test::TraceSection& t) {
                std::vector<h264test::BitEdit> edits;
                if (t.kind == "Sequence Parameter Set") {
                    edits = h264test::ReplaceField(t, "bit_depth_luma_minus8", h264test::UEBits(luma - 8));
                    for (const h264test::BitEdit& e : h264test::ReplaceField(t, "bit_depth_chroma_minus8", h264test::UEBits(chroma - 8)))
                        edits.push_back(e);
                }
                return edits;
            });
        };
        const h264test::RewrittenStream eight = rewrite(8, 8);
        ASSERT_TRUE(eight.error.empty()) << eight.error;
        const std::vector<Picture> peer10 = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p10le", 2 * (kLuma + 2 * kChroma), "-xerror");
        const std::vector<Picture> peer8 = h264test::FfmpegRawFrames(
            dir, WriteStream(dir, "mixed_8.264", eight.stream), "yuv420p", kLuma + 2 * kChroma, "-xerror");
        ASSERT_EQ(peer10.size(), 4u);
        ASSERT_EQ(peer8.size(), 4u);
        // A picture of 16-bit samples from ffmpeg's luma of one decode and chroma of the other.
        auto combine = [&](const Picture& lumaFrom, bool lumaWide, const Picture& chromaFrom, bool chromaWide) {
            Picture out;
            auto put = [&](const Picture& p, bool wide, size_t first, size_t n) {
                for (size_t i = first; i < first + n; ++i) {
                    const unsigned v = wide ? p[2 * i] | p[2 * i + 1] << 8 : p[i];
                    out.push_back(uint8_t(v));
                    out.push_back(uint8_t(v >> 8));
                }
            };
            put(lumaFrom, lumaWide, 0, kLuma);
            put(chromaFrom, chromaWide, kLuma, 2 * kChroma);
            return out;
        };
        for (const auto& [luma, chroma] : {std::pair{8u, 10u}, std::pair{10u, 8u}}) {
            SCOPED_TRACE("luma " + std::to_string(luma) + ", chroma " + std::to_string(chroma));
            const h264test::RewrittenStream mixed = rewrite(luma, chroma);
            ASSERT_TRUE(mixed.error.empty()) << mixed.error;
            std::vector<Picture> want;
            for (size_t i = 0; i < 4; ++i)
                want.push_back(luma == 8 ? combine(peer8[i], false, peer10[i], true) : combine(peer10[i], true, peer8[i], false));
            for (uint32_t workers : {1u, 3u}) {
                const Decoded ours = DecodeAll(mixed.stream, mixed.packetSizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                ExpectSamePictures(ours.pictures, want);
            }
        }
    }
}
