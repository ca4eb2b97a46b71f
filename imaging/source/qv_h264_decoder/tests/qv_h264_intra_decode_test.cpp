// CAVLC I pictures decoded by the core with its decoding unit, every frame equal to ffmpeg's
// decode of the same x264 stream, byte for byte; damaged streams decode without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "h264_cavlc_encoder.h"
#include "h264_header_rewriter.h"
#include "h264_header_writer.h"
#include "h264_trace_headers.h"
#include "h264_intra_support.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;  // cropped Y, then Cb, then Cr: ffmpeg's yuv420p frame

using h264test::Decoded;
using h264test::DecodeAll;  // every packet as one sample, then the drain

// ffmpeg's decode of a stream as yuv420p frames of the cropped size.
std::vector<Picture> FfmpegFrames(const qvts::TempDir& dir, const std::filesystem::path& file, int width, int height,
                                  const std::string& inputOptions = "") {
    return h264test::FfmpegRawFrames(dir, file, "yuv420p", size_t(width) * height * 3 / 2, inputOptions);
}

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

void ExpectSamePictures(const std::vector<Picture>& ours, const std::vector<Picture>& peer, int width) {
    ASSERT_EQ(ours.size(), peer.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), peer[i].size()) << "frame " << i;
        const auto mismatch = std::mismatch(ours[i].begin(), ours[i].end(), peer[i].begin());
        if (mismatch.first != ours[i].end()) {
            const size_t at = size_t(mismatch.first - ours[i].begin());
            ADD_FAILURE() << "frame " << i << " differs first at byte " << at << " (luma x " << at % size_t(width)
                          << ", y " << at / size_t(width) << "): ours " << int(*mismatch.first) << ", ffmpeg "
                          << int(*mismatch.second);
            return;
        }
    }
}

struct GateCase {
    const char* name;
    int width;
    int height;
    const char* options;
    bool noise = false;  // testsrc2 under strong noise instead of the plain pattern
    char pcm = 0;        // 'a': every macroblock I_PCM, 'm': I_PCM beside coded ones
    bool cabac = false;  // CABAC instead of CAVLC
};

// Strong temporal and uniform noise: the content no prediction helps, where x264 turns to
// I_PCM at low QPs.
const char* const kNoiseFilter = "noise=alls=100:allf=t+u";

// An x264 stream of testsrc2, or of testsrc2 under kNoiseFilter, cut at ffmpeg's packets.
qvts::CodecFixture MakeX264Stream(const qvts::TempDir& dir, const std::string& name, const qvts::FixtureSource& src,
                                  const std::string& options, bool noise) {
    if (!noise)
        return qvts::MakeX264Fixture(dir, name, src, options);
    return h264test::MakeFilteredX264Stream(dir, name, src, kNoiseFilter, options);
}

// The macroblock classes ffmpeg reports for a stream (-debug mb_type): 'P' I_PCM, 'I' I_16x16,
// 'i' I_4x4, one letter per macroblock.
std::string MbTypeLetters(const std::filesystem::path& file) {
    const qvts::CommandResult r = qvts::CachedPeerRun(
        {"ffmpeg", "-threads", "1", "-debug", "mb_type", "-i", "{in0}", "-f", "null", "-"}, file, true);
    std::string letters;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        const size_t close = line.find("] ");
        if (line.rfind("[h264", 0) != 0 || close == std::string::npos)
            continue;
        std::istringstream words(line.substr(close + 2));
        std::string row;
        for (std::string w; words >> w;) {
            if (w.size() != 1 || std::string("PIi").find(w[0]) == std::string::npos) {
                row.clear();
                break;
            }
            row += w;
        }
        letters += row;
    }
    return letters;
}

const char* const kIntraOnly = "--no-cabac --no-8x8dct --keyint 1 --profile main ";
const char* const kCabacIntraOnly = "--no-8x8dct --keyint 1 --profile main ";

}  // namespace

class H264IntraGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(H264IntraGate, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const GateCase& c = GetParam();
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = 3;
    const qvts::CodecFixture fx =
        MakeX264Stream(dir, c.name, src, std::string(c.cabac ? kCabacIntraOnly : kIntraOnly) + c.options, c.noise);
    ASSERT_TRUE(fx.ok()) << fx.error;
    if (c.pcm) {
        // The row is there for its I_PCM macroblocks: the stream must hold them as named.
        const std::string letters = MbTypeLetters(fx.file);
        ASSERT_FALSE(letters.empty());
        const size_t pcm = size_t(std::count(letters.begin(), letters.end(), 'P'));
        if (c.pcm == 'a')
            EXPECT_EQ(pcm, letters.size()) << letters;
        else
            EXPECT_TRUE(pcm > 0 && pcm < letters.size()) << letters;
    }
    const std::vector<Picture> peer = FfmpegFrames(dir, fx.file, c.width, c.height);
    ASSERT_EQ(peer.size(), 3u);
    // Deblocking lags reconstruction by rows and slices; the workers must not change a sample.
    for (uint32_t workers : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const Decoded ours = DecodeAll(fx.stream, fx.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ExpectSamePictures(ours.pictures, peer, c.width);
    }
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264IntraGate,
    ::testing::Values(GateCase{"plain", 176, 144, ""}, GateCase{"cif", 352, 288, ""},
                      GateCase{"cropped", 200, 120, ""}, GateCase{"narrow", 16, 64, ""},
                      GateCase{"qp10", 176, 144, "--qp 10"}, GateCase{"qp51", 176, 144, "--qp 51"},
                      GateCase{"aq", 176, 144, "--aq-mode 2 --aq-strength 2.0"},
                      GateCase{"chroma_minus", 176, 144, "--chroma-qp-offset -12"},
                      GateCase{"chroma_plus", 176, 144, "--chroma-qp-offset 12"},
                      GateCase{"i16", 176, 144, "--partitions none"}, GateCase{"i4", 176, 144, "--partitions i4x4"},
                      GateCase{"slices", 176, 144, "--slices 4"}, GateCase{"slice_mbs", 176, 144, "--slice-max-mbs 7"},
                      // The loop filter: offsets at both ends, and idc 1 (no filter) on every slice.
                      GateCase{"deblock_m3p3", 176, 144, "--deblock -3:3"}, GateCase{"deblock_p6", 176, 144, "--deblock 6:6"},
                      GateCase{"deblock_m6", 176, 144, "--deblock -6:-6"},
                      GateCase{"unfiltered", 176, 144, "--no-deblock"},
                      GateCase{"unfiltered_slices", 176, 144, "--slices 4 --no-deblock"},
                      GateCase{"noise_deblock_p6", 176, 144, "--deblock 6:6", true},
                      GateCase{"noise_chroma_minus", 200, 120, "--chroma-qp-offset -12", true},
                      GateCase{"pcm", 176, 144, "--qp 1 --no-psy"}, GateCase{"pcm_mixed", 176, 144, "--qp 14 --no-psy"},
                      GateCase{"fake_interlaced", 176, 144, "--fake-interlaced"},
                      GateCase{"noise_plain", 176, 144, "", true}, GateCase{"noise_cif", 352, 288, "", true},
                      GateCase{"noise_cropped", 200, 120, "", true}, GateCase{"noise_narrow", 16, 64, "", true},
                      GateCase{"noise_pcm_alone", 176, 144, "--qp 1 --no-psy", true, 'a'},
                      GateCase{"noise_pcm_mixed", 176, 144, "--qp 14 --no-psy --subme 7", true, 'm'}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// The same under CABAC: sizes, QPs at both ends, chroma offsets, adaptive quantisation, slices,
// both intra partitions, the filter off and I_PCM alone and mixed.
INSTANTIATE_TEST_SUITE_P(
    X264Cabac, H264IntraGate,
    ::testing::Values(GateCase{"plain", 176, 144, "", false, 0, true}, GateCase{"cif", 352, 288, "", false, 0, true},
                      GateCase{"hd", 1920, 1080, "--slices 4", false, 0, true},
                      GateCase{"cropped", 200, 120, "", false, 0, true},
                      GateCase{"narrow", 16, 64, "", false, 0, true},
                      GateCase{"qp1", 176, 144, "--qp 1", false, 0, true},
                      GateCase{"qp51", 176, 144, "--qp 51", false, 0, true},
                      GateCase{"aq", 176, 144, "--aq-mode 2 --aq-strength 2.0", false, 0, true},
                      GateCase{"chroma_minus", 176, 144, "--chroma-qp-offset -12", false, 0, true},
                      GateCase{"chroma_plus", 176, 144, "--chroma-qp-offset 12", false, 0, true},
                      GateCase{"i16", 176, 144, "--partitions none", false, 0, true},
                      GateCase{"i4", 176, 144, "--partitions i4x4", false, 0, true},
                      GateCase{"slices", 176, 144, "--slices 4", false, 0, true},
                      GateCase{"slice_mbs", 176, 144, "--slice-max-mbs 37", false, 0, true},
                      GateCase{"unfiltered", 176, 144, "--no-deblock", false, 0, true},
                      GateCase{"noise_plain", 176, 144, "", true, 0, true},
                      GateCase{"noise_cropped", 200, 120, "", true, 0, true},
                      GateCase{"noise_chroma_plus", 200, 120, "--chroma-qp-offset 12", true, 0, true},
                      GateCase{"noise_pcm_alone", 176, 144, "--qp 1 --no-psy", true, 'a', true},
                      GateCase{"noise_pcm_mixed", 176, 144, "--qp 14 --no-psy --subme 7", true, 'm', true}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

namespace {

struct Fixture {
    qvts::CodecFixture fx;
    std::vector<Picture> peer;
};

Fixture MakeFixture(const qvts::TempDir& dir, const char* name, int width, int height, int frames,
                    const std::string& options, const std::string& ffmpegInput = "", bool noise = false) {
    qvts::FixtureSource src;
    src.width = width;
    src.height = height;
    src.frames = frames;
    Fixture f;
    f.fx = MakeX264Stream(dir, name, src, options, noise);
    if (f.fx.ok())
        f.peer = FfmpegFrames(dir, f.fx.file, width, height, ffmpegInput);
    return f;
}

// The first picture's packet cut short at every length, the second whole: a picture comes out,
// and the last one is ffmpeg's.
void ExpectEveryCutOfTheFirstPacketDecodes(const Fixture& f) {
    const size_t first = f.fx.packetSizes.front();
    for (size_t cut = 0; cut < first; ++cut) {
        std::vector<uint8_t> s(f.fx.stream.begin(), f.fx.stream.begin() + ptrdiff_t(cut));
        s.insert(s.end(), f.fx.stream.begin() + ptrdiff_t(first), f.fx.stream.end());
        const Decoded ours = DecodeAll(s, {cut, f.fx.stream.size() - first});
        ASSERT_FALSE(ours.pictures.empty()) << "cut at " << cut;
        ASSERT_EQ(ours.pictures.back(), f.peer.back()) << "cut at " << cut;
    }
}

}  // namespace

// Rows of one picture and slices of one picture go to different workers, under CAVLC and CABAC:
// the pictures must not depend on how many there are.
TEST(H264IntraWorkers, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    struct Layout {
        const char* coder;
        const char* options;
    };
    for (const Layout l : {Layout{kIntraOnly, "--slices 4"}, Layout{kIntraOnly, "--slice-max-mbs 7"}, Layout{kIntraOnly, ""},
                           Layout{kCabacIntraOnly, "--slices 4"}, Layout{kCabacIntraOnly, "--slice-max-mbs 37"}}) {
        SCOPED_TRACE(std::string(l.coder) + l.options);
        const Fixture f = MakeFixture(dir, "workers", 352, 288, 4, std::string(l.coder) + l.options);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        ASSERT_EQ(f.peer.size(), 4u);
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            for (int run = 0; run < (workers > 1 ? 3 : 1); ++run) {
                const Decoded ours = DecodeAll(f.fx.stream, f.fx.packetSizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                ExpectSamePictures(ours.pictures, f.peer, 352);
            }
        }
    }
}

// Parsing to the end: in x264's CABAC streams every slice reads end_of_slice_flag 1 right
// after its last macroblock, and the arithmetic decoder stops in the slice data's last byte
// (x264's flush leaves the stop bit within or just behind the decoder's register).
TEST(H264CabacIntra, EverySliceEndsWithItsLastMacroblock) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* options : {"", "--slices 4", "--slice-max-mbs 37", "--qp 14 --no-psy"}) {
        SCOPED_TRACE(options);
        const Fixture f = MakeFixture(dir, "ends", 176, 144, 2, std::string(kCabacIntraOnly) + options, "",
                                      std::string(options).find("no-psy") != std::string::npos);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        h264test::ExpectEverySliceEndsWithItsLastMacroblock(f.fx.stream, f.fx.packetSizes, f.peer, false);
    }
}

// disable_deblocking_filter_idc 2, which x264 cannot write: the slice headers of x264 streams
// written again with idc 2 on every slice or on alternate ones, checked with trace_headers and
// decoded by ffmpeg as the oracle.
TEST(H264IntraFilter, Idc2SlicesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    struct Layout {
        const char* options;
        bool alternate;
    };
    for (const Layout l : {Layout{"--slices 4", false}, Layout{"--slices 4", true}, Layout{"--slice-max-mbs 7", false},
                           Layout{"--slice-max-mbs 7", true}}) {
        SCOPED_TRACE(std::string(l.options) + (l.alternate ? ", alternate" : ", all"));
        const Fixture f = MakeFixture(dir, "idc2_source", 176, 144, 3, std::string(kIntraOnly) + l.options);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        auto choose = [&](size_t slice) {
            h264test::FilterChoice c;
            c.idc = l.alternate && slice % 2 ? 0 : 2;
            c.alphaDiv2 = l.alternate && slice % 2 ? -1 : 3;
            c.betaDiv2 = l.alternate && slice % 2 ? 2 : -2;
            return c;
        };
        const h264test::RewrittenStream r = h264test::RewriteSliceFilters(f.fx.file, f.fx.stream, f.fx.packetSizes, choose);
        ASSERT_TRUE(r.error.empty()) << r.error;
        const std::filesystem::path file = dir.path() / "idc2.264";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(r.stream.data()), std::streamsize(r.stream.size()));
        ASSERT_GT(h264test::ExpectSliceFilters(file, choose), 3u * 3u);
        const std::vector<Picture> peer = FfmpegFrames(dir, file, 176, 144);
        ASSERT_EQ(peer.size(), 3u);
        EXPECT_NE(peer, f.peer) << "the rewritten filter fields change nothing";
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            const Decoded ours = DecodeAll(r.stream, r.packetSizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            ExpectSamePictures(ours.pictures, peer, 176);
        }
    }
}

// Pictures no processor decodes yet are refused with -8 rather than decoded wrong.
TEST(H264IntraWorkers, OtherPicturesAreRefused) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    // 4:4:4 (profile_idc 244), 4:0:0 and lossless (also 244) High pictures.
    for (const char* options : {"--no-cabac --keyint 1 --output-csp i444", "--no-cabac --keyint 1 --output-csp i400",
                                "--no-cabac --keyint 1 --qp 0"}) {
        SCOPED_TRACE(options);
        const Fixture f = MakeFixture(dir, "refused", 64, 48, 2, options);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        const Decoded ours = DecodeAll(f.fx.stream, f.fx.packetSizes);
        EXPECT_EQ(ours.firstError, QV_ERROR_UNSUPPORTED);
    }
    // CABAC P slices, once refused here, decode as ffmpeg does.
    const Fixture f = MakeFixture(dir, "cabac_p", 64, 48, 2, "--bframes 0 --keyint 10 --no-8x8dct --profile main");
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    const Decoded ours = DecodeAll(f.fx.stream, f.fx.packetSizes);
    EXPECT_EQ(ours.firstError, QV_STATUS_OK);
    ExpectSamePictures(ours.pictures, f.peer, 64);
}

// Damaged data, under CAVLC and under CABAC: every truncation of a small stream and random bit
// flips in its slices decode without a crash or a hang, the same at every worker count, and the
// pictures after the damage are ffmpeg's again.
TEST(H264IntraDamage, TruncationsAndBitFlipsDecodeSafely) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* coder : {kIntraOnly, kCabacIntraOnly}) {
        SCOPED_TRACE(coder);
        const Fixture f = MakeFixture(dir, "damage", 64, 48, 2, std::string(coder) + "--slices 2");
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        ASSERT_EQ(f.peer.size(), 2u);
        ASSERT_NO_FATAL_FAILURE(ExpectEveryCutOfTheFirstPacketDecodes(f));
        const size_t first = f.fx.packetSizes.front();
        std::mt19937 rng(7);
        for (int trial = 0; trial < 300; ++trial) {
            std::vector<uint8_t> s = f.fx.stream;
            // Flip bits well behind the first packet's headers (SPS, PPS, slice header).
            for (int k = 0; k < 1 + trial % 4; ++k) {
                const size_t at = first / 2 + rng() % (first - first / 2);
                s[at] ^= uint8_t(1u << (rng() % 8));
            }
            const Decoded ours = DecodeAll(s, f.fx.packetSizes, 1 + trial % 3);
            if (!ours.pictures.empty()) {
                EXPECT_EQ(ours.pictures.back(), f.peer.back()) << "trial " << trial;
            }
            if (trial % 10 == 0) {
                // Concealment depends on the data alone, not on which worker ran which row.
                const Decoded again = DecodeAll(s, f.fx.packetSizes, 3 - trial % 3);
                EXPECT_EQ(again.pictures, ours.pictures) << "trial " << trial;
            }
        }
    }
}

// I_PCM samples cut short, under CAVLC and under CABAC: every truncation of a picture of I_PCM
// macroblocks reads its samples from the padding at the most, and the next picture is exact.
TEST(H264IntraDamage, TruncatedPcmSamplesDecodeSafely) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* coder : {kIntraOnly, kCabacIntraOnly}) {
        SCOPED_TRACE(coder);
        const Fixture f = MakeFixture(dir, "pcm_damage", 32, 16, 2, std::string(coder) + "--qp 14 --no-psy", "", true);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        ASSERT_EQ(f.peer.size(), 2u);
        const std::string letters = MbTypeLetters(f.fx.file);
        ASSERT_NE(letters.find('P'), std::string::npos) << "no I_PCM macroblock: " << letters;
        ASSERT_NO_FATAL_FAILURE(ExpectEveryCutOfTheFirstPacketDecodes(f));
    }
}

// The core's own units: the conversion unit writes the cropped picture into an I420
// destination of its size, as ffmpeg decodes it; a destination of another size is filled by
// resizing, within its planes.
TEST(H264IntraOutput, ConversionUnitGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, "output", 200, 120, 3, std::string(kIntraOnly));
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 3u);
    for (const qvSize size : {qvSize{200, 120}, qvSize{96, 64}}) {
        CH264FusionCore core(2);
        VIDEO_DECODER_PARAMETERS params{};
        params.numThreads = 2;
        ASSERT_EQ(core.Initialize(params), QV_STATUS_OK);
        const size_t bytes = size_t(size.width) * size.height * 3 / 2;
        const std::vector<Picture> got =
            h264test::ConvertedPictures(core, f.fx.stream, f.fx.packetSizes, QV_FORMAT_I420, size, bytes);
        ASSERT_EQ(got.size(), 3u);
        if (size.width == 200)
            ExpectSamePictures(got, f.peer, 200);
    }
}

// ---------------------------------------------------------------------------------------------
// Crafted CAVLC I pictures: macroblocks of chosen types and codes, written from the standard's
// macroblock layer (7.3.5) with residual blocks through the test-side block writer over
// libavcodec's code tables. Valid pictures must decode as ffmpeg decodes them; an invalid code
// must leave the macroblocks before it as ffmpeg decodes the valid picture, the rest of its
// slice concealed (the frame's mid-grey), the next slice and the next picture exact.
// ---------------------------------------------------------------------------------------------

namespace {

// One macroblock as written. kind: 'N' I_NxN, 'I' I_16x16, 'P' I_PCM (code 25, or another code
// the decoder reads as I_PCM).
struct CraftedMb {
    char kind;
    uint32_t code;            // mb_type as written
    uint32_t chromaMode = 0;  // intra_chroma_pred_mode as written
    uint32_t cbpCodeNum = 3;  // I_NxN: coded_block_pattern codeNum as written
    uint32_t cbp = 0;         // I_NxN: the pattern that codeNum stands for (Table 9-4)
    bool firstBlockVertical = false;  // I_NxN: block 0 takes rem_intra4x4_pred_mode 0 (vertical)
};

// The pattern of an I_16x16 mb_type (Table 7-11): chroma (m / 4) % 3, luma 15 from code 13 on.
uint32_t Intra16x16Cbp(uint32_t code) { return 16 * (((code - 1) / 4) % 3) + (code >= 13 ? 15 : 0); }

constexpr uint8_t kBlkIdxToRaster[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};

class CraftedPictureWriter {
public:
    CraftedPictureWriter(const h264test::CavlcCodeTables& t, uint32_t mbWidth, uint32_t mbHeight, uint32_t seed)
        : m_t(t), m_mbWidth(mbWidth), m_totals(mbWidth, mbHeight), m_seed(seed) {
        m_sps.profile_idc = 77;
        m_sps.pic_width_in_mbs_minus1 = mbWidth - 1;
        m_sps.pic_height_in_map_units_minus1 = mbHeight - 1;
        m_pps.entropy_coding_mode_flag = false;
    }

    // One IDR picture of slices, each a list of macroblocks from its first_mb_in_slice.
    std::vector<uint8_t> Picture(const std::vector<std::pair<uint32_t, std::vector<CraftedMb>>>& slices,
                                 uint32_t idrPicId) {
        std::vector<uint8_t> out = h264test::JoinUnits({h264test::WriteSps(m_sps), h264test::WritePps(m_pps)});
        for (const auto& [first, mbs] : slices) {
            h264test::SliceFields f;
            f.first_mb_in_slice = first;
            f.idr_pic_id = idrPicId;
            f.disable_deblocking_filter_idc = 1;
            f.slice_qp_delta = -10;  // SliceQPY 16
            f.slice_data = false;
            size_t headerBits = 0;
            const std::vector<uint8_t> header = h264test::WriteSliceHeader(f, m_sps, m_pps, &headerBits);
            h264test::BitWriter w;
            for (size_t i = 0; i < headerBits; ++i)
                w.Bits((header[4 + i / 8] >> (7 - i % 8)) & 1, 1);
            // Each slice draws its own values, so a change in one slice leaves the others alone.
            m_rng.seed(m_seed + first);
            m_totals.StartSlice(first);
            m_qp = 16;
            for (size_t i = 0; i < mbs.size(); ++i)
                Macroblock(w, first + uint32_t(i), mbs[i]);
            w.TrailingBits();
            std::vector<uint8_t> unit(header.begin(), header.begin() + 4);
            unit.insert(unit.end(), w.Bytes().begin(), w.Bytes().end());
            const std::vector<uint8_t> joined = h264test::JoinUnits({unit});
            out.insert(out.end(), joined.begin(), joined.end());
        }
        return out;
    }

private:
    using Totals = h264test::CoeffTotals::Macroblock;

    // A block of random levels, mostly small, now and then one that needs the level escape.
    // With the QPs below they keep every intermediate value within the 16 bits a conforming
    // stream keeps to, where decoders agree.
    uint8_t Block(h264test::BitWriter& w, unsigned maxNumCoeff, int nC) {
        std::vector<int32_t> c(maxNumCoeff, 0);
        const unsigned count = m_rng() % (maxNumCoeff + 1);
        uint8_t total = 0;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned at = m_rng() % maxNumCoeff;
            const int32_t v = int32_t(i == 0 && m_rng() % 4 == 0 ? 14 + m_rng() % 8 : 1 + m_rng() % 3);
            c[at] = (m_rng() & 1) ? v : -v;
        }
        for (int32_t v : c)
            total = uint8_t(total + (v != 0));
        h264test::WriteCavlcBlock(w, m_t, c.data(), maxNumCoeff, nC);
        return total;
    }

    void Chroma(h264test::BitWriter& w, uint32_t addr, Totals& cur, uint32_t chromaCbp) {
        if (chromaCbp == 0)
            return;
        for (int c = 0; c < 2; ++c)
            Block(w, 4, -1);
        if (chromaCbp != 2)
            return;
        for (int c = 0; c < 2; ++c)
            for (uint32_t blk = 0; blk < 4; ++blk)
                cur.chroma[c][blk] = Block(w, 15, m_totals.ChromaNc(addr, c, blk));
    }

    void QpDelta(h264test::BitWriter& w) {
        const int32_t d = int32_t(m_rng() % 7) - 3;
        const int32_t qp = std::clamp(m_qp + d, 10, 22);
        w.SE(qp - m_qp);
        m_qp = qp;
    }

    void Macroblock(h264test::BitWriter& w, uint32_t addr, const CraftedMb& mb) {
        Totals& cur = m_totals[addr];
        cur = {};
        w.UE(mb.code);
        if (mb.kind == 'P') {
            w.AlignZero();
            for (int i = 0; i < 384; ++i)
                w.Bits(1 + m_rng() % 255, 8);
            std::memset(cur.luma, 16, sizeof(cur.luma));
            std::memset(cur.chroma, 16, sizeof(cur.chroma));
            return;
        }
        if (mb.kind == 'N') {
            for (int b = 0; b < 16; ++b) {
                // The predicted mode, or for block 0 rem_intra4x4_pred_mode 0 (below the
                // predicted DC, so vertical).
                const bool vertical = b == 0 && mb.firstBlockVertical;
                w.Flag(!vertical);
                if (vertical)
                    w.Bits(0, 3);
            }
        }
        w.UE(mb.chromaMode);
        if (mb.kind == 'N') {
            w.UE(mb.cbpCodeNum);
            if (mb.cbp == 0)
                return;
            QpDelta(w);
            for (uint32_t blkIdx = 0; blkIdx < 16; ++blkIdx) {
                const uint32_t raster = kBlkIdxToRaster[blkIdx];
                if (mb.cbp & (1u << (blkIdx / 4)))
                    cur.luma[raster] = Block(w, 16, m_totals.LumaNc(addr, raster));
            }
            Chroma(w, addr, cur, mb.cbp >> 4);
            return;
        }
        const uint32_t cbp = Intra16x16Cbp(mb.code);
        QpDelta(w);
        Block(w, 16, m_totals.LumaNc(addr, 0));  // Intra16x16DCLevel
        if (cbp & 15)
            for (uint32_t blkIdx = 0; blkIdx < 16; ++blkIdx) {
                const uint32_t raster = kBlkIdxToRaster[blkIdx];
                cur.luma[raster] = Block(w, 15, m_totals.LumaNc(addr, raster));
            }
        Chroma(w, addr, cur, cbp >> 4);
    }

    const h264test::CavlcCodeTables& m_t;
    h264test::SpsFields m_sps;
    h264test::PpsFields m_pps;
    uint32_t m_mbWidth;
    h264test::CoeffTotals m_totals;
    uint32_t m_seed;
    std::mt19937 m_rng;
    int32_t m_qp = 16;
};

// 4 x 3 macroblocks: slice A rows 0 and 1, slice B row 2. Every mb_type code class of an I
// slice (0, 1, 12, 13, 24, 25) and the I_NxN patterns 47, 16, 15, 32 and 0; modes that read only
// neighbours the slice has.
constexpr uint32_t kCraftedMbWidth = 4, kCraftedMbHeight = 3, kSliceB = 8;
std::vector<CraftedMb> CraftedSliceA() {
    return {
        {'N', 0, 0, 0, 47},  {'P', 25},       {'N', 0, 1, 16, 16}, {'P', 25},
        {'I', 13, 2},        {'I', 12, 3},    {'I', 24, 3},        {'I', 1, 0},
    };
}
std::vector<CraftedMb> CraftedSliceB() {
    return {{'N', 0, 0, 41, 32}, {'I', 2, 1}, {'N', 0, 1, 2, 15}, {'N', 0, 0, 3, 0}};
}

using SliceList = std::vector<std::pair<uint32_t, std::vector<CraftedMb>>>;

// ffmpeg's decode of a crafted stream.
std::vector<Picture> FfmpegFramesOf(const qvts::TempDir& dir, const std::vector<uint8_t>& stream, const char* name) {
    const std::filesystem::path file = dir.path() / (std::string(name) + ".264");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    return FfmpegFrames(dir, file, 16 * kCraftedMbWidth, 16 * kCraftedMbHeight);
}

// The samples of macroblock addr in a yuv420p picture, Y then Cb then Cr.
std::vector<uint8_t> MacroblockSamples(const Picture& p, uint32_t addr) {
    const uint32_t w = 16 * kCraftedMbWidth, h = 16 * kCraftedMbHeight;
    const uint32_t x = 16 * (addr % kCraftedMbWidth), y = 16 * (addr / kCraftedMbWidth);
    std::vector<uint8_t> s;
    for (uint32_t r = 0; r < 16; ++r)
        s.insert(s.end(), p.begin() + (y + r) * w + x, p.begin() + (y + r) * w + x + 16);
    for (uint32_t c = 0; c < 2; ++c) {
        const size_t base = size_t(w) * h + c * size_t(w / 2) * (h / 2);
        for (uint32_t r = 0; r < 8; ++r) {
            const size_t o = base + (y / 2 + r) * (w / 2) + x / 2;
            s.insert(s.end(), p.begin() + ptrdiff_t(o), p.begin() + ptrdiff_t(o + 8));
        }
    }
    return s;
}

}  // namespace

TEST(H264IntraCrafted, MbTypeCodesDecodeAsFfmpegDecodesThem) {
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed";
    std::string why;
    const h264test::CavlcCodeTables* tables = h264test::LibavcodecCavlcTables(&why);
    if (tables == nullptr)
        GTEST_SKIP() << why;
    qvts::TempDir dir;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<CraftedMb> a = CraftedSliceA();
        const SliceList slices = {{0, a}, {kSliceB, CraftedSliceB()}};
        const std::vector<uint8_t> stream = CraftedPictureWriter(*tables, kCraftedMbWidth, kCraftedMbHeight, seed)
                                                .Picture(slices, 0);
        const std::vector<Picture> peer = FfmpegFramesOf(dir, stream, "crafted");
        ASSERT_EQ(peer.size(), 1u);
        for (uint32_t workers : {1u, 3u}) {
            const Decoded ours = DecodeAll(stream, {stream.size()}, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            ExpectSamePictures(ours.pictures, peer, 16 * kCraftedMbWidth);
        }
        // mb_type 40 names no I-slice type; it reads as I_PCM, as ffmpeg reads code 25 there.
        a[3].code = 40;
        const std::vector<uint8_t> code40 = CraftedPictureWriter(*tables, kCraftedMbWidth, kCraftedMbHeight, seed)
                                                .Picture({{0, a}, {kSliceB, CraftedSliceB()}}, 0);
        const Decoded ours = DecodeAll(code40, {code40.size()});
        ExpectSamePictures(ours.pictures, peer, 16 * kCraftedMbWidth);
    }
}

TEST(H264IntraCrafted, AnInvalidCodeConcealsTheRestOfItsSlice) {
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed";
    std::string why;
    const h264test::CavlcCodeTables* tables = h264test::LibavcodecCavlcTables(&why);
    if (tables == nullptr)
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        uint32_t at;  // the macroblock of slice A replaced
        CraftedMb mb;
    };
    const Case cases[] = {
        {"cbp_codenum_48", 5, {'N', 0, 0, 48, 0}},
        {"chroma_mode_4", 5, {'I', 12, 4}},
        {"chroma_mode_4_nxn", 2, {'N', 0, 4, 3, 0}},
        // Modes that read a neighbour row 0 lacks: 16x16 vertical, chroma vertical, and a 4x4
        // block's vertical.
        {"luma_16x16_vertical_no_above", 2, {'I', 1, 0}},
        {"chroma_vertical_no_above", 1, {'I', 3, 2}},
        {"luma_4x4_vertical_no_above", 1, {'N', 0, 0, 3, 0, true}},
        // Plane needs the left neighbour too: the first macroblock of row 1 has none.
        {"luma_16x16_plane_no_left", 4, {'I', 4, 0}},
    };
    qvts::TempDir dir;
    const uint32_t seed = 11;
    const SliceList good = {{0, CraftedSliceA()}, {kSliceB, CraftedSliceB()}};
    // Two pictures: the damage in the first, the second must be exact again.
    std::vector<uint8_t> goodStream = CraftedPictureWriter(*tables, kCraftedMbWidth, kCraftedMbHeight, seed).Picture(good, 0);
    const std::vector<uint8_t> second =
        CraftedPictureWriter(*tables, kCraftedMbWidth, kCraftedMbHeight, seed + 1).Picture(good, 1);
    goodStream.insert(goodStream.end(), second.begin(), second.end());
    const std::vector<Picture> peer = FfmpegFramesOf(dir, goodStream, "good");
    ASSERT_EQ(peer.size(), 2u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CraftedMb> a = CraftedSliceA();
        a[c.at] = c.mb;
        std::vector<uint8_t> bad = CraftedPictureWriter(*tables, kCraftedMbWidth, kCraftedMbHeight, seed)
                                       .Picture({{0, a}, {kSliceB, CraftedSliceB()}}, 0);
        const size_t firstSize = bad.size();
        bad.insert(bad.end(), second.begin(), second.end());
        for (uint32_t workers : {1u, 3u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            const Decoded ours = DecodeAll(bad, {firstSize, second.size()}, workers);
            ASSERT_EQ(ours.pictures.size(), 2u);
            const std::vector<uint8_t> grey(384, 128);
            for (uint32_t mb = 0; mb < kCraftedMbWidth * kCraftedMbHeight; ++mb) {
                const std::vector<uint8_t> got = MacroblockSamples(ours.pictures[0], mb);
                if (mb < c.at || mb >= kSliceB)
                    EXPECT_EQ(got, MacroblockSamples(peer[0], mb)) << "macroblock " << mb << " not as ffmpeg's";
                else
                    EXPECT_EQ(got, grey) << "macroblock " << mb << " not concealed";
            }
            EXPECT_EQ(ours.pictures[1], peer[1]) << "the next picture";
        }
    }
}
