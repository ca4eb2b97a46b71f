// The decoder object and the core's decode loop, through the core harness (test units in place
// of the row and conversion units). Output order is held against ffprobe's.
#include <gtest/gtest.h>

#include <sstream>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "h264_core_harness.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

// Only the compression is set; format and dimension stay zero, so the tests name no picture size
// to the decoder.
QV_VIDEO_STREAM_INFO AvcInfo() {
    QV_VIDEO_STREAM_INFO info{};
    info.compression = QV_VIDEO_AVC;
    return info;
}

// One object is taken through its states in order: calls before Initialize fail with
// QV_ERROR_NOT_INITIALIZED, a refused Initialize leaves it able to accept a later one, and an
// initialized decoder with no input has neither stream information nor pictures.
TEST(H264Decoder, InterfacesAndLifeCycle) {
    IBasicInterface* object = qvNewH264Decoder();
    ASSERT_NE(object, nullptr);
    // Starts as a non-null value, so the null check after the refused query proves that
    // QueryInterface cleared it.
    void* out = &out;
    EXPECT_EQ(object->QueryInterface(IVideoDecoder_GUID, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(object->QueryInterface(IMediaSample_GUID, &out), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(object->QueryInterface(IVideoDecoder_GUID, &out), QV_STATUS_OK);
    IVideoDecoder* decoder = static_cast<IVideoDecoder*>(out);
    QV_VIDEO_STREAM_INFO info{};
    CVideoSample destination;
    EXPECT_EQ(decoder->Decode(&destination, nullptr), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(decoder->GetInfo(info), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(decoder->Reset(true), QV_ERROR_NOT_INITIALIZED);
    info.compression = QV_VIDEO_DV;
    EXPECT_EQ(decoder->Initialize(info, nullptr), QV_ERROR_INVALID_FORMAT);
    EXPECT_EQ(decoder->IsDecodingPossible(info, nullptr), QV_STATUS_OK);
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = 1;
    ASSERT_EQ(decoder->Initialize(AvcInfo(), &params), QV_STATUS_OK);
    EXPECT_EQ(decoder->GetInfo(info), QV_STATUS_DATA_ISNT_ENOUGH);
    // A null source asks for held pictures; nothing was decoded, so the first such call already
    // reports the end.
    EXPECT_EQ(decoder->Decode(&destination, nullptr), QV_ERROR_END_OF_STREAM);
    EXPECT_EQ(decoder->Reset(false), QV_STATUS_OK);
    object->Destroy();
}

TEST(H264Decoder, OutputOrderEqualsFfprobeAndDrains) {
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("x264") || !qvts::HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg, ffprobe or x264 missing (scripts/install-deps.sh)";
    // The first set has B pictures, which are coded after a picture shown later, so output must be
    // reordered; the second has none and checks several references without that reordering.
    for (const char* options : {"--bframes 3 --b-pyramid normal --keyint 30", "--bframes 0 --ref 3"}) {
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.frames = 12;
        const qvts::CodecFixture f = qvts::MakeX264Fixture(dir, "s", src, options);
        ASSERT_TRUE(f.ok()) << f.error;
        // ffprobe lists frames in output order, each with its place in coding order: pictures
        // shown I B P but coded I P B give 0, 2, 1.
        const qvts::CommandResult probe = qvts::CachedPeerRun(
            {"ffprobe", "-v", "error", "-show_entries", "frame=coded_picture_number", "-of", "csv=p=0", "{in0}"}, f.file,
            false);
        ASSERT_EQ(probe.exitCode, 0);
        std::vector<size_t> expected;
        std::istringstream lines(probe.output);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                expected.push_back(std::stoul(line));

        CH264Decoder decoder;
        // Set before Initialize so that the decoder runs on the harness; the dynamic_cast below
        // throws if the core is of another type.
        decoder.SetCoreFactory([]() -> std::unique_ptr<CH264FusionCore> { return std::make_unique<h264test::CoreHarness>(); });
        VIDEO_DECODER_PARAMETERS params{};
        params.numThreads = 1;
        ASSERT_EQ(decoder.Initialize(AvcInfo(), &params), QV_STATUS_OK);
        CVideoSample destination;
        size_t offset = 0;
        for (size_t packet : f.packetSizes) {
            std::vector<uint8_t> bytes(f.stream.begin() + std::ptrdiff_t(offset), f.stream.begin() + std::ptrdiff_t(offset + packet));
            offset += packet;
            CMediaSample sample;
            sample.SetBufferPointer(bytes.data(), bytes.size());
            sample.IncreaseDataSize(bytes.size());
            // With every reference held, the core may ask for a sample again (result 2 inside)
            // after giving out a picture.
            eQvStatus r = QV_STATUS_OK;
            // The bound turns a sample that is never used up into a failed size check below
            // instead of an endless loop; r keeps the last call's status only.
            for (int call = 0; call < 8 && sample.GetDataSize() != 0; ++call)
                r = decoder.Decode(&destination, &sample);
            EXPECT_TRUE(r == QV_STATUS_OK || r == QV_STATUS_DATA_ISNT_ENOUGH) << options << ": " << r;
            EXPECT_EQ(sample.GetDataSize(), 0u) << options;
        }
        eQvStatus r;
        int drains = 0;
        // Pictures still held for reordering come out one a call, and the first other status must
        // be the end of the stream.
        while ((r = decoder.Decode(&destination, nullptr)) == QV_STATUS_OK)
            ++drains;
        EXPECT_EQ(r, QV_ERROR_END_OF_STREAM) << options;
        EXPECT_GT(drains, 0) << options;
        std::vector<size_t> converted;
        // The harness lists pictures as they are converted, so comparing whole vectors catches a
        // lost, repeated or swapped picture.
        for (const auto& c : dynamic_cast<h264test::CoreHarness&>(*decoder.Core()).converted)
            converted.push_back(size_t(c.decodeIndex));
        EXPECT_EQ(converted, expected) << options;
        // Reset(true) also drops the parameter sets, while the core object itself stays.
        EXPECT_EQ(decoder.Reset(true), QV_STATUS_OK);
        EXPECT_EQ(decoder.Core()->SeqParamSet(0), nullptr);
    }
}

}  // namespace
