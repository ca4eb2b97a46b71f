// Our MMES samples decoded by libavcodec and libmpeg2 (and by ours), the
// headers read back by ffmpeg's trace_headers, thread-count independence,
// refusals and output buffers of every size.
#include "qv_mpeg2/CMMESDecoder.h"
#include "qv_mpeg2/CMMESEncoder.h"
#include "qv_mpeg2_test_util.h"

#include <gtest/gtest.h>

#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace QuovantSoftware;
using namespace qv_mpeg2_test;

uint8_t Pattern(uint32_t x, uint32_t y, uint32_t c)
{
    // Smooth ramps, a sharp diagonal edge and fine stripes.
    const uint32_t v = (x * 3 + y * 5 + c * 40) & 255;
    if ((x / 2 + y) % 97 < 6)
        return static_cast<uint8_t>(255 - v);
    return static_cast<uint8_t>(16 + v * 219 / 255);
}
uint8_t White(uint32_t, uint32_t, uint32_t) { return 255; }
uint8_t Checker(uint32_t x, uint32_t y, uint32_t) { return ((x / 2 + y) & 1) ? 255 : 0; }

struct EncodeCase {
    const char* name;
    uint32_t width, height;
    eChromaFormat chroma;
    eStreamStructure structure;
    uint32_t flags;
    uint8_t (*pixel)(uint32_t, uint32_t, uint32_t);
    uint32_t quality;
};

const EncodeCase kEncodeCases[] = {
    {"qves_422_interlaced", 720, 576, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, 0, Pattern, 8000},
    {"qvif_422_interlaced", 720, 576, QV_CHROMA_FORMAT_422, QV_INTERLACED_TFF, QV_VIDEO_ENCODE_COMPATIBLE, Pattern,
     8000},
    {"qvif_420_progressive", 720, 480, QV_CHROMA_FORMAT_420, QV_PROGRESSIVE, QV_VIDEO_ENCODE_COMPATIBLE, Pattern,
     3000},
    {"qves_420_progressive", 1000, 486, QV_CHROMA_FORMAT_420, QV_PROGRESSIVE, 0, Pattern, 9000},
    {"qves_white", 352, 288, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, 0, White, 10000},
    {"qvif_checker", 352, 288, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, QV_VIDEO_ENCODE_COMPATIBLE, Checker, 1},
    {"qves_checker_best", 352, 288, QV_CHROMA_FORMAT_DEFAULT, QV_PROGRESSIVE, 0, Checker, 10000},
};

class MmesEncoderOracle : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(MmesEncoderOracle, PeersDecodeOurSamples)
{
    const EncodeCase& c = GetParam();
    const SourcePicture src = MakeSource(c.width, c.height, QV_FORMAT_UYVY, c.pixel);
    const QV_VIDEO_STREAM_INFO info = EncoderStream(c.width, c.height, c.chroma, c.structure);
    const EncodedSample one = EncodeOurs(src, info, c.flags, 1, c.quality);
    ASSERT_EQ(one.status, QV_STATUS_OK);
    ASSERT_GE(one.bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(one.bytes.end() - 4, one.bytes.end()), (std::vector<uint8_t>{0, 0, 1, 0xB7}));

    const EncodedSample four = EncodeOurs(src, info, c.flags, 4, c.quality);
    ASSERT_EQ(four.status, QV_STATUS_OK);
    EXPECT_TRUE(four.bytes == one.bytes) << "4 threads";
    EXPECT_TRUE(EncodeOurs(src, info, c.flags, 1, c.quality).bytes == one.bytes) << "the same picture twice";

    const qvts::GuardedSample sample(one.bytes);
    const DecodedPicture ours = DecodeOurs(sample.data(), sample.size(), c.width, c.height, 2);
    ASSERT_EQ(ours.status, QV_STATUS_OK);
    qvts::OraclePicture mine = qvts::PlanesOfImage(ours.image);
    const bool is420 = c.chroma == QV_CHROMA_FORMAT_420;
    if (is420)
        mine = To420Grid(mine);

    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("mpeg2video", {one.bytes});
    if (!lav.available)
        GTEST_SKIP() << lav.error;
    ASSERT_TRUE(lav.ok()) << lav.error;
    ASSERT_EQ(lav.pictures.size(), 1u);
    for (size_t i = 0; i < mine.planes.size(); ++i) {
        const qvts::PlaneComparison cmp = qvts::ComparePlanes(mine.planes[i], lav.pictures[0].planes[i]);
        EXPECT_LE(cmp.maxAbsDiff, 3) << c.name << " plane " << i;
        EXPECT_GE(cmp.psnr, 45.0) << c.name << " plane " << i;
    }
    // The picture itself comes back: luma against the source's.
    const qvts::OraclePicture source = qvts::PlanesOfImage(src.image);
    const qvts::PlaneComparison y = qvts::ComparePlanes(source.planes[0], mine.planes[0]);
    EXPECT_GE(y.psnr, c.quality >= 8000 ? 38.0 : 25.0) << c.name;
    const qvts::PeerOutput m2 = qvts::DecodeWithLibmpeg2(one.bytes);
    if (m2.available) {
        EXPECT_TRUE(m2.ok()) << m2.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, MmesEncoderOracle, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MmesEncoder, HdPictureSameForOneAndFourThreads)
{
    const SourcePicture src = MakeSource(1920, 1080, QV_FORMAT_UYVY, Pattern);
    const QV_VIDEO_STREAM_INFO info = EncoderStream(1920, 1080, QV_CHROMA_FORMAT_422, QV_INTERLACED_TFF);
    const EncodedSample one = EncodeOurs(src, info, 0, 1);
    const EncodedSample four = EncodeOurs(src, info, 0, 4);
    ASSERT_EQ(one.status, QV_STATUS_OK);
    ASSERT_EQ(four.status, QV_STATUS_OK);
    EXPECT_TRUE(one.bytes == four.bytes);
    int slices = 0;
    for (size_t i = 0; i + 3 < one.bytes.size(); ++i)
        if (one.bytes[i] == 0 && one.bytes[i + 1] == 0 && one.bytes[i + 2] == 1 && one.bytes[i + 3] >= 1 &&
            one.bytes[i + 3] <= 0xAF) {
            EXPECT_EQ(one.bytes[i + 3], ++slices);
        }
    EXPECT_EQ(slices, 68);
}

// --- trace_headers ---------------------------------------------------------------

std::multimap<std::string, long> TraceHeaders(const std::vector<uint8_t>& sample, std::string* error)
{
    std::multimap<std::string, long> fields;
    if (!qvts::HaveProgram("ffmpeg")) {
        *error = "ffmpeg is not installed";
        return fields;
    }
    qvts::TempDir dir;
    const auto file = dir.path() / "sample.m2v";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(sample.data()), sample.size());
    const qvts::CommandResult r = qvts::CachedPeerRun({"ffmpeg", "-nostdin", "-hide_banner", "-f", "mpegvideo", "-i",
                                                       "{in0}", "-c", "copy", "-bsf:v", "trace_headers", "-f", "null",
                                                       "-"},
                                                      file, true);
    std::istringstream in(r.output);
    std::string line;
    bool inPacket = false;
    while (std::getline(in, line)) {
        if (line.find("Packet:") != std::string::npos)
            inPacket = true;
        const size_t eq = line.rfind(" = ");
        if (!inPacket || eq == std::string::npos || line.find("[trace_headers") == std::string::npos)
            continue;
        std::istringstream words(line.substr(line.find(']') + 1));
        long position;
        std::string name;
        words >> position >> name;
        fields.emplace(name, std::stol(line.substr(eq + 3)));
    }
    if (r.exitCode != 0 || fields.empty())
        *error = "ffmpeg failed: " + r.output;
    return fields;
}

long Field(const std::multimap<std::string, long>& f, const std::string& name, size_t index = 0)
{
    auto range = f.equal_range(name);
    for (auto it = range.first; it != range.second; ++it, --index)
        if (index == 0)
            return it->second;
    ADD_FAILURE() << "no field " << name;
    return -1;
}

TEST(MmesSyntax, TraceHeadersShowOurValues)
{
    const SourcePicture src = MakeSource(720, 576, QV_FORMAT_UYVY, Pattern);
    const EncodedSample qves =
        EncodeOurs(src, EncoderStream(720, 576, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT), 0, 2);
    ASSERT_EQ(qves.status, QV_STATUS_OK);
    std::string error;
    const auto f = TraceHeaders(qves.bytes, &error);
    if (!error.empty())
        GTEST_SKIP() << error;
    EXPECT_EQ(Field(f, "horizontal_size_value"), 720);
    EXPECT_EQ(Field(f, "vertical_size_value"), 576);
    EXPECT_EQ(Field(f, "aspect_ratio_information"), 2);
    EXPECT_EQ(Field(f, "frame_rate_code"), 3);
    EXPECT_EQ(Field(f, "bit_rate_value"), 50000);
    EXPECT_EQ(Field(f, "vbv_buffer_size_value"), 373);
    EXPECT_EQ(Field(f, "constrained_parameters_flag"), 0);
    EXPECT_EQ(Field(f, "load_intra_quantiser_matrix"), 1);
    EXPECT_EQ(Field(f, "load_non_intra_quantiser_matrix"), 0);
    EXPECT_EQ(Field(f, "profile_and_level_indication"), 0x85);
    EXPECT_EQ(Field(f, "progressive_sequence"), 0);
    EXPECT_EQ(Field(f, "chroma_format"), 2);
    EXPECT_EQ(Field(f, "video_format"), 1);
    EXPECT_EQ(Field(f, "colour_primaries"), 5);
    EXPECT_EQ(Field(f, "transfer_characteristics"), 5);
    EXPECT_EQ(Field(f, "matrix_coefficients"), 4);
    EXPECT_EQ(Field(f, "display_horizontal_size"), 720);
    EXPECT_EQ(Field(f, "display_vertical_size"), 576);
    EXPECT_EQ(Field(f, "closed_gop"), 1);
    EXPECT_EQ(Field(f, "broken_link"), 0);
    EXPECT_EQ(Field(f, "temporal_reference"), 1);
    EXPECT_EQ(Field(f, "picture_coding_type"), 1);
    EXPECT_EQ(Field(f, "vbv_delay"), 0x6C0D);
    EXPECT_EQ(Field(f, "intra_dc_precision"), 3);
    EXPECT_EQ(Field(f, "picture_structure"), 3);
    EXPECT_EQ(Field(f, "top_field_first"), 0);
    EXPECT_EQ(Field(f, "frame_pred_frame_dct"), 0);
    EXPECT_EQ(Field(f, "q_scale_type"), 1);
    EXPECT_EQ(Field(f, "intra_vlc_format"), 1);
    EXPECT_EQ(Field(f, "alternate_scan"), 0);
    EXPECT_EQ(Field(f, "chroma_420_type"), 0);
    EXPECT_EQ(Field(f, "progressive_frame"), 0);
    EXPECT_EQ(Field(f, "quantiser_scale_code"), 12);
    EXPECT_EQ(f.count("quantiser_scale_code"), 36u);
    EXPECT_EQ(Field(f, "slice_extension_flag"), 1); // intra_slice_flag
    EXPECT_EQ(Field(f, "intra_slice"), 1);

    // QVIF, progressive 4:2:0: the other profile, precision and quantiser.
    const SourcePicture hd = MakeSource(1280, 720, QV_FORMAT_UYVY, Pattern);
    const EncodedSample qvif = EncodeOurs(hd, EncoderStream(1280, 720, QV_CHROMA_FORMAT_420, QV_PROGRESSIVE),
                                          QV_VIDEO_ENCODE_COMPATIBLE, 2);
    ASSERT_EQ(qvif.status, QV_STATUS_OK);
    const auto g = TraceHeaders(qvif.bytes, &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(Field(g, "aspect_ratio_information"), 3);
    EXPECT_EQ(Field(g, "load_intra_quantiser_matrix"), 0);
    EXPECT_EQ(Field(g, "profile_and_level_indication"), 0x44);
    EXPECT_EQ(Field(g, "progressive_sequence"), 1);
    EXPECT_EQ(Field(g, "chroma_format"), 1);
    EXPECT_EQ(Field(g, "intra_dc_precision"), 2);
    EXPECT_EQ(Field(g, "frame_pred_frame_dct"), 1);
    EXPECT_EQ(Field(g, "q_scale_type"), 1);
    EXPECT_EQ(Field(g, "quantiser_scale_code"), 2);
    EXPECT_EQ(Field(g, "chroma_420_type"), 1);
    EXPECT_EQ(Field(g, "progressive_frame"), 1);
    EXPECT_EQ(g.count("quantiser_scale_code"), 45u);
}

// --- refusals and output sizes -----------------------------------------------------

TEST(MmesEncoder, RefusesWhatItCannotCode)
{
    std::unique_ptr<IBasicInterface, void (*)(IBasicInterface*)> object(qvCreateMMESEncoder(),
                                                                       IBasicInterface::Deleter);
    ASSERT_TRUE(object);
    IVideoEncoder* enc = nullptr;
    ASSERT_EQ(object->QueryInterface(IVideoEncoder::GetGuid(), reinterpret_cast<void**>(&enc)), QV_STATUS_OK);
    EXPECT_EQ(object->QueryInterface(IVideoDecoder::GetGuid(), reinterpret_cast<void**>(&enc)),
              QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(enc, nullptr);
    ASSERT_EQ(object->QueryInterface(IVideoEncoder::GetGuid(), reinterpret_cast<void**>(&enc)), QV_STATUS_OK);
    EXPECT_EQ(enc->SetQuality(5000), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(enc->IsEncodingPossible(EncoderStream(720, 576, QV_CHROMA_FORMAT_420, QV_INTERLACED_TFF)),
              QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(enc->IsEncodingPossible(EncoderStream(720, 576, QV_CHROMA_FORMAT_422, QV_PROGRESSIVE)),
              QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(enc->IsEncodingPossible(EncoderStream(720, 576, QV_CHROMA_FORMAT_DEFAULT, QV_PROGRESSIVE)),
              QV_STATUS_OK);
    EXPECT_EQ(enc->IsEncodingPossible(EncoderStream(0, 576, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT)),
              QV_ERROR_BAD_SIZE);
    EXPECT_EQ(enc->IsEncodingPossible(EncoderStream(720, 0, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT)),
              QV_ERROR_BAD_SIZE);
    EXPECT_EQ(enc->IsEncodingPossible(EncoderStream(4098, 576, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT)),
              QV_ERROR_BAD_SIZE);
    EXPECT_EQ(enc->SetBitRate(1000000), QV_ERROR_UNSUPPORTED);
    IMAGE_FORMAT bgr{};
    bgr.colorFormat = QV_FORMAT_BGR;
    bgr.dimension = {720, 576};
    QV_VIDEO_STREAM_INFO out{};
    ASSERT_EQ(enc->GetStreamFormat(out, bgr), QV_STATUS_OK);
    EXPECT_EQ(out.nativeFormat.colorFormat, QV_FORMAT_UYVY);
    EXPECT_EQ(out.streamStructure, QV_INTERLACED_TFF);
    EXPECT_EQ(out.chromaFormat, QV_CHROMA_FORMAT_422);
    EXPECT_EQ(out.compression, QV_VIDEO_MMES);
}

// Outputs from 0 bytes up: a status, nothing past the end, and data only
// for a complete sample.
TEST(MmesEncoder, OutputBuffersOfEverySize)
{
    const SourcePicture src = MakeSource(64, 48, QV_FORMAT_UYVY, Pattern);
    const QV_VIDEO_STREAM_INFO info = EncoderStream(64, 48, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT);
    const EncodedSample full = EncodeOurs(src, info, 0, 1);
    ASSERT_EQ(full.status, QV_STATUS_OK);
    for (uint32_t threads : {1u, 3u}) {
        for (size_t room = 1; room < full.bytes.size() + 4096; room += room < 64 ? 1 : 37) {
            const EncodedSample s = EncodeOurs(src, info, 0, threads, 8000, room);
            if (s.status == QV_STATUS_OK) {
                EXPECT_TRUE(s.bytes == full.bytes) << room;
            } else {
                EXPECT_EQ(s.status, QV_STATUS_BUFFER_ISNT_ENOUGH) << room;
                EXPECT_TRUE(s.bytes.empty()) << room;
            }
            if (room >= full.bytes.size() + 3000) {
                EXPECT_EQ(s.status, QV_STATUS_OK) << room;
            }
        }
    }
}

} // namespace
