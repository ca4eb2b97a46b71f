// Field pictures of x264 CAVLC streams: pictures of half height (the two fields of each frame of
// the source) coded by x264 as frames, I, P and B, Main and High (the 8x8 transform, scaling
// matrices, 4:2:2, 10 bits), then relabelled as the top and bottom fields of one frame each.
// The field scan and the field rules change the pictures, the stream stays valid, and ffmpeg's
// decode of it is the oracle, byte for byte, at every worker count; the core's own output says
// which field of each frame came first.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "h264_crafted_writer.h"
#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

struct FieldCase {
    const char* name;
    int width;
    int height;  // of the frame; x264 codes pictures of half this height
    int frames;  // of the source: twice as many fields
    const char* options;
    bool bottomFirst = false;
    const char* pixFmt = "yuv420p";  // of the peer's frames; others than 4:2:0 8-bit byte for byte
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

const char* const kBase = "--no-cabac --no-8x8dct --bframes 0 --weightp 0 --ref 1 --keyint infinite --no-scenecut "
                          "--profile main ";

class H264FieldDecode : public ::testing::TestWithParam<FieldCase> {
protected:
    qvts::TempDir dir;
};

TEST_P(H264FieldDecode, RelabelledFieldPairsEqualFfmpeg) {
    if (!qvts::HaveProgram("x264") || !qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "x264 or ffmpeg missing";
    const FieldCase& c = GetParam();
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = 2 * c.frames;
    // separatefields halves the height and doubles the picture count: top field first.
    const std::string filter = c.bottomFirst ? "setfield=bff,separatefields" : "setfield=tff,separatefields";
    const qvts::CodecFixture fx =
        h264test::MakeFilteredX264Stream(dir, c.name, src, filter, std::string(kBase) + c.options);
    ASSERT_TRUE(fx.error.empty()) << fx.error;
    const h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(fx.file, fx.stream, fx.packetSizes, c.bottomFirst);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const std::filesystem::path file = dir.path() / (std::string(c.name) + "_fields.264");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(r.stream.data()), std::streamsize(r.stream.size()));
    // The relabelling holds: every slice a field of the order asked for.
    std::string error;
    size_t fields = 0;
    for (const h264test::TraceSection& s : h264test::TraceHeaders(file, &error)) {
        if (s.kind != "Slice Header")
            continue;
        std::map<std::string, int64_t> v;
        for (const h264test::TraceField& f : s.fields)
            v[f.name] = f.value;
        EXPECT_EQ(v["field_pic_flag"], 1);
        if (v["first_mb_in_slice"] == 0) {
            EXPECT_EQ(v["bottom_field_flag"], int64_t(fields++ % 2 == 1) ^ int64_t(c.bottomFirst));
        }
    }
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(fields, size_t(2 * c.frames));
    const std::string pixFmt = c.pixFmt;
    const size_t luma = size_t(c.width) * size_t(c.height);
    const size_t frameBytes = (luma + 2 * (luma / (pixFmt.find("422") != std::string::npos ? 2 : 4))) *
                              (pixFmt.find("10le") != std::string::npos ? 2 : 1);
    // Above 8 bits libavcodec's x86 bi-weighting departs from its own C code (and the standard's
    // formula) at implicit weights of -64 and 128, which B fields predicted from two earlier fields
    // get: its C code is the peer there.
    const bool deep = pixFmt.find("10le") != std::string::npos;
    const std::vector<Picture> peer =
        h264test::FfmpegRawFrames(dir, file, pixFmt, frameBytes, deep ? "-cpuflags 0" : "");
    ASSERT_EQ(peer.size(), size_t(c.frames));
    for (uint32_t workers : {1u, 2u, 3u, 8u}) {
        const h264test::Decoded ours = h264test::DecodeAll(r.stream, r.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        if (pixFmt == "yuv420p")
            h264test::ExpectSameYuv420Pictures(ours.pictures, peer, c.width, c.height);
        else
            EXPECT_EQ(h264test::FirstDifference(ours.pictures, peer), "") << "workers " << workers;
    }
    // Through the core's own output: each frame says which field came first.
    if (pixFmt != "yuv420p")
        return;
    CH264FusionCore core(2);
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = 2;
    ASSERT_EQ(core.Initialize(params), QV_STATUS_OK);
    std::vector<ePictureStructure> structures;
    const qvSize size{uint32_t(c.width), uint32_t(c.height)};
    const std::vector<Picture> converted =
        h264test::ConvertedPictures(core, r.stream, r.packetSizes, QV_FORMAT_I420, size, luma * 3 / 2, &structures);
    EXPECT_EQ(converted, peer);
    ASSERT_EQ(structures.size(), peer.size());
    for (ePictureStructure s : structures)
        EXPECT_EQ(s, c.bottomFirst ? QV_PIC_INTERLACED_BFF : QV_PIC_INTERLACED_TFF);
}

const FieldCase kCases[] = {
    {"fields_unfiltered", 176, 288, 4, "--no-deblock"},
    {"fields_filtered", 176, 288, 4, ""},
    {"fields_bottom_first", 176, 288, 4, "", true},
    {"fields_i16_only", 176, 288, 3, "--analyse none --qp 30"},
    {"fields_qp_high", 352, 288, 3, "--qp 45 --deblock 2:2"},
    {"fields_slices", 176, 288, 3, "--slices 3"},
    // B pictures made reference fields, one between each two P pictures so that every B
    // picture is a first field: temporal direct over field pairs of both parities, spatial
    // direct, implicit weights of field distances. A second B field would meet a difference of
    // libavcodec's: when list 1 leads with the first field of the same frame, it reads the
    // colocated macroblock's field flag at the current field's own position in that frame.
    {"fields_b_temporal_unfiltered", 176, 288, 6, "--bframes 1 --b-adapt 0 --direct temporal --no-deblock --no-weightb"},
    {"fields_b_temporal", 176, 288, 6, "--bframes 1 --b-adapt 0 --direct temporal --ref 2"},
    {"fields_b_spatial", 176, 288, 6, "--bframes 1 --b-adapt 0 --direct spatial", true},
    {"fields_b_auto_weightb", 176, 288, 6, "--bframes 1 --b-adapt 0 --direct auto --weightb --ref 2 --slices 2"},
    // High: the 8x8 transform with the field scan, matrices, 4:2:2 and deep samples.
    {"high_fields_8x8", 176, 288, 3, "--profile high --8x8dct"},
    {"high_fields_8x8_cqm", 176, 288, 3, "--profile high --8x8dct --cqm jvt --qp 30", true},
    {"high_fields_422", 176, 288, 3, "--profile high422 --8x8dct --output-csp i422", false, "yuv422p"},
    {"high_fields_10bit", 176, 288, 3, "--profile high10 --8x8dct --output-depth 10", false, "yuv420p10le"},
    {"high_fields_422_10bit", 176, 288, 3, "--profile high422 --8x8dct --output-csp i422 --output-depth 10 --no-deblock",
     true, "yuv422p10le"},
    {"high_fields_b_cqm", 176, 288, 6, "--profile high --8x8dct --bframes 1 --b-adapt 0 --direct auto --cqm jvt", true},
    {"high_fields_422_10bit_b", 176, 288, 4,
     "--profile high422 --8x8dct --bframes 1 --b-adapt 0 --output-csp i422 --output-depth 10",
     false, "yuv422p10le"},
    {"high_fields_10bit_b_cqm", 176, 288, 4,
     "--profile high10 --8x8dct --bframes 1 --b-adapt 0 --output-depth 10 --cqm jvt",
     true, "yuv420p10le"},
};

INSTANTIATE_TEST_SUITE_P(X264, H264FieldDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
