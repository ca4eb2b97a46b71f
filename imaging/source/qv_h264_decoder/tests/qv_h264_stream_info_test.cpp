// The stream description: GetInfo on x264 streams against ffprobe's stream entries, and the
// cases no encoder writes (formats the decoder refuses, broken crops and timing) on filled sets.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <sstream>

#include "h264_core_harness.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_h264_decoder/headers/qv_h264_stream_info.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

// "a:b" or "a/b" reduced; {0, 0} for "N/A" or "0:1".
std::pair<uint64_t, uint64_t> Ratio(const std::string& s) {
    // Splits at the first separator, so the ratios with a colon and the rates with a slash share
    // one parser.
    const size_t sep = s.find_first_of(":/");
    if (sep == std::string::npos)
        return {0, 0};
    uint64_t a = std::stoull(s.substr(0, sep));
    uint64_t b = std::stoull(s.substr(sep + 1));
    // Leaving here turns "0:1" into {0, 0} instead of {0, 1}, and keeps "0/0" from reaching a
    // division by a gcd of 0.
    if (a == 0)
        return {0, 0};
    const uint64_t g = std::gcd(a, b);
    return {a / g, b / g};
}

// Puts a numeric pair in the same lowest terms as Ratio, so the two compare directly: 176 and 144
// share 16 and become {11, 9}. The gcd is 0 only when both values are 0, which gives {0, 0}.
std::pair<uint64_t, uint64_t> Reduced(uint64_t a, uint64_t b) {
    const uint64_t g = std::gcd(a, b);
    return g == 0 ? std::pair<uint64_t, uint64_t>{0, 0} : std::pair<uint64_t, uint64_t>{a / g, b / g};
}

// One x264 run: the size is that of the source picture, which may be smaller than the coded size,
// and options go to the encoder as they stand.
struct ProbeCase {
    const char* name;
    int width, height;
    const char* options;
};

// The decoder's description of the first picture not yet shown, through the core harness.
eQvStatus DescribeStream(const qvts::CodecFixture& f, QV_VIDEO_STREAM_INFO& info) {
    CH264Decoder decoder;
    decoder.SetCoreFactory([]() -> std::unique_ptr<CH264FusionCore> { return std::make_unique<h264test::CoreHarness>(); });
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = 1;
    QV_VIDEO_STREAM_INFO avc{};
    avc.compression = QV_VIDEO_AVC;
    if (const eQvStatus r = decoder.Initialize(avc, &params); r != QV_STATUS_OK)
        return r;
    CVideoSample destination;
    size_t offset = 0;
    // Starting from this status, a fixture without packets reports that no description was
    // reached.
    eQvStatus r = QV_STATUS_DATA_ISNT_ENOUGH;
    for (size_t packet : f.packetSizes) {
        // A copy of one packet, declared before the sample so that it is destroyed after it and
        // the buffer outlives its user.
        std::vector<uint8_t> bytes(f.stream.begin() + std::ptrdiff_t(offset), f.stream.begin() + std::ptrdiff_t(offset + packet));
        offset += packet;
        CMediaSample sample;
        sample.SetBufferPointer(bytes.data(), bytes.size());
        sample.IncreaseDataSize(bytes.size());
        // One packet may take several calls. The limit of 8 ends the loop even if the decoder
        // stops consuming data. The status of Decode is not looked at; GetInfo below decides the
        // outcome.
        for (int call = 0; call < 8 && sample.GetDataSize() != 0; ++call)
            decoder.Decode(&destination, &sample);
        // Asked after each packet, so the answer comes from the earliest packet that yields one.
        // Any other status, an error included, ends the walk and goes back to the caller.
        if ((r = decoder.GetInfo(info)) != QV_STATUS_DATA_ISNT_ENOUGH)
            return r;
    }
    return r;
}

// Encodes each case, lets ffprobe and the decoder describe the same stream, and compares field by
// field. Without the external programs the test is skipped, not failed.
TEST(H264StreamInfo, GetInfoEqualsFfprobe) {
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("x264") || !qvts::HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg, ffprobe or x264 missing (scripts/install-deps.sh)";
    const ProbeCase kCases[] = {
        {"plain", 176, 144, ""},
        {"cropped", 200, 120, "--bframes 2"},               // coded 208 x 128
        {"sar_ntsc", 176, 144, "--sar 16:11 --fps 30000/1001"},  // ticks of 1001 in 60000
        {"mbaff", 200, 120, "--tff --fps 60000/1001"},       // interlaced, crop units doubled
        {"depth10", 176, 144, "--output-depth 10 --sar 4:3"},
        {"i422_10", 200, 120, "--output-csp i422 --output-depth 10"},
        {"hd", 1920, 1080, "--preset ultrafast --sar 1:1"},  // coded 1920 x 1088, crop bottom 4
    };
    for (const ProbeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.width = c.width;
        src.height = c.height;
        src.frames = 3;
        const qvts::CodecFixture f = qvts::MakeX264Fixture(dir, "s", src, c.options);
        ASSERT_TRUE(f.ok()) << f.error;
        const qvts::CommandResult probe = qvts::CachedPeerRun(
            {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
             "stream=width,height,sample_aspect_ratio,display_aspect_ratio,pix_fmt,field_order,r_frame_rate,"
             "bits_per_raw_sample",
             "-of", "default=nw=1", "{in0}"},
            f.file, false);
        ASSERT_EQ(probe.exitCode, 0) << probe.output;
        std::map<std::string, std::string> p;
        std::istringstream lines(probe.output);
        // Each line is key=value, cut at its first equals sign; lines without one are dropped.
        for (std::string line; std::getline(lines, line);)
            if (const size_t eq = line.find('='); eq != std::string::npos)
                p[line.substr(0, eq)] = line.substr(eq + 1);

        QV_VIDEO_STREAM_INFO info;
        // The fill makes a field that GetInfo leaves unwritten show up as garbage, which gives the
        // checks for zero further down their meaning.
        std::memset(&info, 0xA5, sizeof(info));
        ASSERT_EQ(DescribeStream(f, info), QV_STATUS_OK);
        // A key ffprobe did not print reads as an empty string, on which stoul throws, so a
        // missing entry cannot pass as 0.
        EXPECT_EQ(info.nativeFormat.dimension.width, std::stoul(p["width"]));
        EXPECT_EQ(info.nativeFormat.dimension.height, std::stoul(p["height"]));
        EXPECT_EQ(info.compression, QV_VIDEO_AVC);
        // The decoder's pair need not be in lowest terms: 60000 over 2002 reduces to 30000/1001,
        // the form ffprobe prints.
        const std::pair<uint64_t, uint64_t> rate = Reduced(info.frameRate, info.frameRateScale);
        EXPECT_EQ(rate, Ratio(p["r_frame_rate"])) << info.frameRate << "/" << info.frameRateScale;
        // Without a sample aspect ratio in the stream the reader takes 1:1.
        const std::pair<uint64_t, uint64_t> dar =
            p["display_aspect_ratio"] == "N/A" ? Reduced(std::stoul(p["width"]), std::stoul(p["height"]))
                                               : Ratio(p["display_aspect_ratio"]);
        // The field holds the shape of the displayed picture, not of a sample: 176 x 144 at 16:11
        // gives 2816:1584, which reduces by 176 to 16:9.
        EXPECT_EQ(std::make_pair(uint64_t(info.aspectRatio.width), uint64_t(info.aspectRatio.height)), dar);
        // Only the exact word "progressive" counts as progressive; every other field order is
        // expected as interlaced.
        EXPECT_EQ(info.streamStructure, p["field_order"] == "progressive" ? QV_PROGRESSIVE : QV_INTERLACED);
        const std::string& fmt = p["pix_fmt"];
        const bool deep = fmt.find("10le") != std::string::npos;
        const bool is422 = fmt.rfind("yuv422p", 0) == 0;
        EXPECT_EQ(info.chromaFormat, is422 ? QV_CHROMA_FORMAT_422 : QV_CHROMA_FORMAT_420) << fmt;
        const eColorFormat expected =
            is422 ? (deep ? QV_FORMAT_S422 : QV_FORMAT_Y422) : (deep ? QV_FORMAT_S420 : QV_FORMAT_IMC4);
        EXPECT_EQ(info.nativeFormat.colorFormat, expected) << fmt;
        // The raw depth is parsed only for 10-bit formats, where it gives 10 - 8 = 2; for the
        // others 0 is expected without reading the entry.
        const unsigned depthMinus8 = deep ? std::stoul(p["bits_per_raw_sample"]) - 8 : 0;
        EXPECT_EQ(info.nativeFormat.bitDepthMinus8, depthMinus8);
        EXPECT_EQ(info.nativeFormat.bitDepthChromaMinus8, depthMinus8);
        // Everything else is cleared.
        EXPECT_EQ(info.nativeFormat.colorSpace, 0);
        EXPECT_EQ(info.fourcc, 0u);
        EXPECT_EQ(info.fixedSampleSize, 0u);
        EXPECT_EQ(info.pPrivateFormat, nullptr);
        EXPECT_EQ(info.privateFormatSize, 0u);
        EXPECT_EQ(info.bitRate, 0u);
        EXPECT_EQ(info.profile, QV_PROFILE_DEFAULT);
        EXPECT_EQ(info.level, QV_LEVEL_DEFAULT);
    }
}

TEST(H264StreamInfo, DisplayAspectRatio) {
    struct Case {
        qvSize size;
        qvAspectRatio sar, dar;
    };
    const Case kCases[] = {
        {{1920, 1080}, {1, 1}, {16, 9}},
        {{1440, 1080}, {4, 3}, {16, 9}},
        {{720, 576}, {16, 11}, {20, 11}},   // 11520 : 6336 reduced by 576
        {{720, 576}, {0, 0}, {0, 0}},       // no ratio: no divisor either
        {{720, 576}, {0, 1}, {0, 1}},       // one product 0: reduced by the other
        {{0, 0}, {1, 1}, {0, 0}},
        {{65535, 1}, {65535, 1}, {uint16_t(65535u * 65535u), 1}},  // products wider than 16 bits are cut
    };
    for (const Case& c : kCases) {
        // The expected ratio is width * sar.width to height * sar.height, reduced before it is cut
        // to 16 bits. 1440 x 1080 at 4:3 gives 5760:3240, divided by 360 that is 16:9. In the last
        // case 65535 * 65535 leaves 1 in its low 16 bits.
        const qvAspectRatio r = qvGetDisplayAspectRatio(c.size, c.sar);
        EXPECT_EQ(r.width, c.dar.width) << c.size.width << "x" << c.size.height << " " << c.sar.width << ":" << c.sar.height;
        EXPECT_EQ(r.height, c.dar.height) << c.size.width << "x" << c.size.height << " " << c.sar.width << ":" << c.sar.height;
    }
}

// Parameter sets the readers refuse or no encoder writes, filled by hand.
TEST(H264StreamInfo, FilledParameterSets) {
    // The common start is 120 x 68 macroblocks, (119 + 1) * 16 = 1920 by (67 + 1) * 16 = 1088,
    // with no cropping and no VUI because the rest is zero.
    H264_SEQ_PARAM_SET base{};
    base.pic_width_in_mbs_minus1 = 119;
    base.pic_height_in_map_units_minus1 = 67;
    base.frame_mbs_only_flag = 1;
    base.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
    const H264_PIC_PARAM_SET pps{};
    // Each edit changes a copy of the base set; the remaining members are the expected results. As
    // edit is a plain function pointer, its lambdas cannot capture anything.
    struct Case {
        const char* name;
        void (*edit)(H264_SEQ_PARAM_SET&);
        uint32_t width, height, rate, scale;
        eColorFormat format;
        eChromaFormat chroma;
        uint8_t depth;
        eStreamStructure structure;
    };
    // A progressive 4:2:0 crop unit is 2 samples each way, so a bottom offset of 4 removes 8
    // lines: 1088 - 8 = 1080. A top offset of 600 would remove 1200 lines, more than there are,
    // and the size is expected as 0 rather than wrapped. Monochrome expects depth 0 although its
    // luma field says 2.
    const Case kCases[] = {
        {"1088 lines, no VUI", [](H264_SEQ_PARAM_SET&) {}, 1920, 1088, 2500, 100, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0,
         QV_PROGRESSIVE},
        {"crop bottom 4", [](H264_SEQ_PARAM_SET& s) { s.frame_cropping_flag = 1; s.frame_crop_bottom_offset = 4; }, 1920,
         1080, 2500, 100, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0, QV_PROGRESSIVE},
        {"crop beyond the picture",
         [](H264_SEQ_PARAM_SET& s) { s.frame_cropping_flag = 1; s.frame_crop_left_offset = 0xFFFFFFFFu; s.frame_crop_top_offset = 600; },
         0, 0, 2500, 100, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0, QV_PROGRESSIVE},
        {"monochrome, 10 bits",
         [](H264_SEQ_PARAM_SET& s) { s.chroma_format_idc = H264_CHROMA_FORMAT_IDC_400; s.bit_depth_luma_minus8 = 2; }, 1920,
         1088, 2500, 100, QV_FORMAT_Y400, QV_CHROMA_FORMAT_400, 0, QV_PROGRESSIVE},
        {"4:4:4, interlaced, crop in whole lines of a field",
         [](H264_SEQ_PARAM_SET& s) {
             s.chroma_format_idc = H264_CHROMA_FORMAT_IDC_444;
             s.frame_mbs_only_flag = 0;
             // With frame_mbs_only_flag 0 a map unit covers two macroblock rows, so (33 + 1) * 2 *
             // 16 is again 1088 lines.
             s.pic_height_in_map_units_minus1 = 33;
             s.frame_cropping_flag = 1;
             // Chroma is not subsampled in 4:4:4, so the vertical unit is 2 lines from interlacing
             // alone: 4 * 2 = 8 gives 1080. The horizontal unit is 1, hence 1919.
             s.frame_crop_bottom_offset = 4;
             s.frame_crop_right_offset = 1;
         },
         1919, 1080, 2500, 100, QV_FORMAT_Y444, QV_CHROMA_FORMAT_444, 0, QV_INTERLACED},
        {"4:2:0 interlaced crop unit 4",
         [](H264_SEQ_PARAM_SET& s) {
             s.frame_mbs_only_flag = 0;
             s.pic_height_in_map_units_minus1 = 33;
             s.frame_cropping_flag = 1;
             // Subsampling and interlacing each double the vertical unit: 2 * 4 = 8 lines gives
             // 1080. Horizontally only subsampling counts, so one unit takes 2 columns and leaves
             // 1918.
             s.frame_crop_bottom_offset = 2;
             s.frame_crop_left_offset = 1;
         },
         1918, 1080, 2500, 100, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0, QV_INTERLACED},
        {"VUI timing 1001 / 60000",
         [](H264_SEQ_PARAM_SET& s) {
             s.vui_parameters_present_flag = 1;
             s.vuiParam.timing_info_present_flag = 1;
             // A frame lasts two ticks, so the tick count is doubled into the scale: 60000 over
             // 2002, about 29.97 per second.
             s.vuiParam.num_units_in_tick = 1001;
             s.vuiParam.time_scale = 60000;
         },
         1920, 1088, 60000, 2002, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0, QV_PROGRESSIVE},
        {"zero tick keeps 25 per second",
         [](H264_SEQ_PARAM_SET& s) {
             s.vui_parameters_present_flag = 1;
             s.vuiParam.timing_info_present_flag = 1;
             // Doubled, this would be a scale of 0, so the default 2500 over 100 is expected
             // instead.
             s.vuiParam.num_units_in_tick = 0;
             s.vuiParam.time_scale = 50;
         },
         1920, 1088, 2500, 100, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0, QV_PROGRESSIVE},
        {"tick whose double leaves 32 bits",
         [](H264_SEQ_PARAM_SET& s) {
             s.vui_parameters_present_flag = 1;
             s.vuiParam.timing_info_present_flag = 1;
             // Twice this value is 2 to the power 32, which a 32-bit scale cannot hold, so the
             // default rate is expected.
             s.vuiParam.num_units_in_tick = 0x80000000u;
             s.vuiParam.time_scale = 50;
         },
         1920, 1088, 2500, 100, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0, QV_PROGRESSIVE},
        {"timing not present",
         [](H264_SEQ_PARAM_SET& s) {
             s.vui_parameters_present_flag = 1;
             s.vuiParam.num_units_in_tick = 1;
             // Had these values been used, the result would be 50 over 2, also 25 per second; only
             // the unreduced comparison of rate and scale tells it from the default.
             s.vuiParam.time_scale = 50;
         },
         1920, 1088, 2500, 100, QV_FORMAT_IMC4, QV_CHROMA_FORMAT_420, 0, QV_PROGRESSIVE},
        {"4:2:2 12-bit luma, 10-bit chroma",
         [](H264_SEQ_PARAM_SET& s) {
             s.chroma_format_idc = H264_CHROMA_FORMAT_IDC_422;
             // The two depths differ on purpose: the expected 4 is the luma value, and the chroma
             // depth is not compared in this test.
             s.bit_depth_luma_minus8 = 4;
             s.bit_depth_chroma_minus8 = 2;
         },
         1920, 1088, 2500, 100, QV_FORMAT_S422, QV_CHROMA_FORMAT_422, 4, QV_PROGRESSIVE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one edit from leaking into the next.
        H264_SEQ_PARAM_SET sps = base;
        c.edit(sps);
        QV_VIDEO_STREAM_INFO info;
        std::memset(&info, 0xA5, sizeof(info));
        ASSERT_EQ(qvFillH264VideoStreamInfo(info, sps, pps), QV_STATUS_OK);
        EXPECT_EQ(info.nativeFormat.dimension.width, c.width);
        EXPECT_EQ(info.nativeFormat.dimension.height, c.height);
        // Compared without reducing, unlike the ffprobe test, so the exact pair matters and not
        // just its quotient.
        EXPECT_EQ(info.frameRate, c.rate);
        EXPECT_EQ(info.frameRateScale, c.scale);
        EXPECT_EQ(info.nativeFormat.colorFormat, c.format);
        EXPECT_EQ(info.chromaFormat, c.chroma);
        EXPECT_EQ(info.nativeFormat.bitDepthMinus8, c.depth);
        EXPECT_EQ(info.streamStructure, c.structure);
        EXPECT_EQ(info.compression, QV_VIDEO_AVC);
        // Without VUI the ratio stays cleared.
        if (!sps.vui_parameters_present_flag) {
            // The 0xA5 fill above means these zeros must have been written by the call.
            EXPECT_EQ(info.aspectRatio.width, 0);
            EXPECT_EQ(info.aspectRatio.height, 0);
        }
    }
}

}  // namespace
