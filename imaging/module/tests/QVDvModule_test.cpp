// The DV rows of the built module's video codec, created by class
// identifier, on ffmpeg's frames judged by libavcodec: "QV50" into UYVY,
// "QVDV" and "QV25" by their luma; "QV25" and "QVH1" encoding, "QVH1" back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QVModuleTestSupport.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

constexpr uint32_t kUyvy = 'U' | 'Y' << 8 | 'V' << 16 | uint32_t('Y') << 24;

struct Row {
    const char* name;
    int index; // of the codec table: "QVDV", "QV25", "QV50"
    int height;
    const char* rate;
    const char* pixfmt;
    bool dv525; // ffmpeg's 525 4:1:1 frame made DV (APT 0)
    bool chroma;
};

const Row kRows[] = {
    {"QV50_625", 2, 576, "25", "yuv422p", false, true},
    {"QVDV_525", 0, 480, "30000/1001", "yuv411p", true, false},
    {"QV25_625", 1, 576, "25", "yuv411p", false, false},
};

class DvModule : public ::testing::TestWithParam<int> {
protected:
    qvcvi::IVideoDecoder* CreateDecoder()
    {
        qv::IQVClassFactory* factory = nullptr;
        qvcvitest::GetModuleClassFactory(QV_CONVERT_IMAGE_MODULE, qvcvi::CLSID_VideoCodec, factory);
        if (factory == nullptr)
            return nullptr;
        qvcvi::IVideoDecoder* object = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, qvcvi::IVideoDecoder::__uuid, reinterpret_cast<void**>(&object)),
                  S_OK);
        factory->Release();
        return object;
    }
};

TEST_P(DvModule, DecodesAnFfmpegFrameIntoUyvy)
{
    const Row& row = kRows[GetParam()];
    qvts::FfmpegFixtureRequest r;
    r.source = "mandelbrot";
    r.width = 720;
    r.height = row.height;
    r.rate = row.rate;
    r.pixelFormat = row.pixfmt;
    r.encoderOptions = "-c:v dvvideo -f dv";
    r.extension = "dv";
    const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
    ASSERT_TRUE(f.ok()) << f.error;
    std::vector<uint8_t> sample = f.stream;
    if (row.dv525)
        sample[4] &= 0xF8;

    qvcvi::IVideoDecoder* dec = CreateDecoder();
    ASSERT_NE(dec, nullptr);
    ASSERT_EQ(dec->DecSetFormat(row.index, 720, row.height), S_OK);
    const int pitch = 720 * 2;
    std::vector<uint8_t> decoded(size_t(pitch) * row.height, 0);
    uint8_t* out[4] = {decoded.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {pitch, 0, 0, 0};
    ASSERT_EQ(dec->Decode(out, pitches, kUyvy, sample.data(), int(sample.size())), S_OK);
    dec->Release();

    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = {720u, uint32_t(row.height)};
    ASSERT_EQ(qvSetUpImageByPitch(&image, decoded.data(), pitch), QV_STATUS_OK);
    const qvts::OraclePicture ours = qvts::PlanesOfImage(image);
    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {f.stream});
    if (!lav.available)
        GTEST_SKIP() << lav.error;
    ASSERT_TRUE(lav.ok()) << lav.error;
    ASSERT_EQ(lav.pictures.size(), 1u);
    for (size_t i = 0; i < (row.chroma ? 3u : 1u); ++i) {
        const qvts::PlaneComparison cmp = qvts::ComparePlanes(ours.planes[i], lav.pictures[0].planes[i]);
        // The decoders' own oracle bound of these streams (55.5 and 53.5 dB).
        EXPECT_GE(cmp.psnr, i == 0 ? 55.5 : 53.5) << "plane " << i << " max " << cmp.maxAbsDiff;
    }
}

// ffmpeg's testsrc2 picture of that size (and filter chain) as UYVY.
qvts::CodecFixture uyvy_picture(int width, int height, const char* filters = "")
{
    qvts::FfmpegFixtureRequest r;
    r.source = "testsrc2";
    r.width = width;
    r.height = height;
    r.rate = "30000/1001";
    r.pixelFormat = "uyvy422";
    r.filters = filters;
    r.encoderOptions = "-f rawvideo";
    r.extension = "uyvy";
    return qvts::MakeFfmpegFixture(r);
}

// The built module's video codec as an encoder; null when it cannot be had.
qvcvi::IVideoEncoder* module_encoder()
{
    qv::IQVClassFactory* factory = nullptr;
    qvcvitest::GetModuleClassFactory(QV_CONVERT_IMAGE_MODULE, qvcvi::CLSID_VideoCodec, factory);
    if (!factory)
        return nullptr;
    qvcvi::IVideoEncoder* enc = nullptr;
    if (factory->CreateInstance(nullptr, qvcvi::IVideoEncoder::__uuid, reinterpret_cast<void**>(&enc)) != S_OK)
        enc = nullptr;
    factory->Release();
    return enc;
}

// "QV25" encodes a UYVY picture into a 525 frame, the same for one and
// four threads, which libavcodec decodes silently close to the picture.
TEST(DvModuleEncoder, Qv25EncodesAUyvyPicture)
{
    const qvts::CodecFixture f = uyvy_picture(720, 480);
    ASSERT_TRUE(f.ok()) << f.error;
    std::vector<uint8_t> picture = f.stream;
    ASSERT_EQ(picture.size(), size_t{1440} * 480);

    std::vector<uint8_t> frames[2];
    const int threads[2] = {1, 4};
    for (int t = 0; t < 2; ++t) {
        qvcvi::IVideoEncoder* enc = module_encoder();
        ASSERT_NE(enc, nullptr);
        ASSERT_EQ(enc->EncSetNumThreads(threads[t]), S_OK);
        // Interlaced 1 asks for QV_INTERLACED, which these encoders refuse
        // (they write bottom field first): callers pass -1.
        EXPECT_EQ(enc->EncSetFormat2(1, 720, 480, 1, -1), E_INVALIDARG);
        ASSERT_EQ(enc->EncSetFormat2(1, 720, 480, -1, -1), S_OK);
        frames[t].assign(200000, 0);
        int written = 0;
        uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
        const int pitches[4] = {1440, 0, 0, 0};
        ASSERT_EQ(enc->Encode(frames[t].data(), int(frames[t].size()), &written, planes, pitches, kUyvy), S_OK);
        enc->Release();
        ASSERT_EQ(written, 120000);
        frames[t].resize(size_t(written));
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {frames[0]});
    if (!lav.available)
        GTEST_SKIP() << lav.error;
    ASSERT_TRUE(lav.ok()) << lav.error;
    EXPECT_TRUE(lav.messages.empty());
    ASSERT_EQ(lav.pictures.size(), 1u);
    const qvts::OraclePicture source = qvts::PlanesOfUyvy(picture.data(), 1440, 720, 480);
    // ffmpeg's own encode of this picture measures about 50.9 dB.
    EXPECT_GE(qvts::ComparePlanes(lav.pictures[0].planes[0], source.planes[0]).psnr, 49.4);
}

// The 60 Hz "QVH1" row encodes a 1920 x 1080 UYVY picture into a 1080/60
// DVCPRO HD frame (scaled to its coded 1280 samples), which libavcodec
// decodes silently close to ffmpeg's own scaling of the picture; the same
// object decodes the frame back into 1920 x 1080 UYVY as the decoder called
// directly does.
TEST(DvModuleEncoder, Qvh1EncodesAUyvyPicture)
{
    const qvts::CodecFixture f = uyvy_picture(1920, 1080);
    ASSERT_TRUE(f.ok()) << f.error;
    std::vector<uint8_t> picture = f.stream;
    ASSERT_EQ(picture.size(), size_t{3840} * 1080);
    const qvts::CodecFixture scaled = uyvy_picture(1920, 1080, "scale=1280:1080:flags=bicubic");

    qvcvi::IVideoEncoder* enc = module_encoder();
    ASSERT_NE(enc, nullptr);
    ASSERT_EQ(enc->EncSetNumThreads(2), S_OK);
    ASSERT_EQ(enc->EncSetFormat2(4, 1920, 1080, -1, -1), S_OK);
    std::vector<uint8_t> frame(600000, 0);
    int written = 0;
    uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {3840, 0, 0, 0};
    ASSERT_EQ(enc->Encode(frame.data(), int(frame.size()), &written, planes, pitches, kUyvy), S_OK);
    ASSERT_EQ(written, 480000);
    frame.resize(size_t(written));

    qvcvi::IVideoDecoder* dec = nullptr;
    ASSERT_EQ(enc->QueryInterface(qvcvi::IVideoDecoder::__uuid, reinterpret_cast<void**>(&dec)), S_OK);
    enc->Release();
    ASSERT_EQ(dec->DecSetFormat(4, 1920, 1080), S_OK);
    std::vector<uint8_t> decoded(size_t{3840} * 1080, 0);
    uint8_t* out[4] = {decoded.data(), nullptr, nullptr, nullptr};
    EXPECT_EQ(dec->Decode(out, pitches, kUyvy, frame.data(), int(frame.size())), S_OK);
    dec->Release();
    QuovantSoftware::CDVCPRO100Decoder direct;
    QV_VIDEO_STREAM_INFO info{};
    info.nativeFormat.dimension = {1920, 1080};
    info.compression = QV_VIDEO_DVCPRO100;
    ASSERT_EQ(direct.Initialize(info, nullptr), QV_STATUS_OK);
    std::vector<uint8_t> expected(decoded.size(), 0);
    QuovantSoftware::CVideoSample dst;
    dst.GetImage().format.colorFormat = QV_FORMAT_UYVY;
    dst.GetImage().format.dimension = {1920, 1080};
    dst.SetBufferPointer(expected.data(), expected.size());
    std::vector<uint8_t> copy = frame;
    QuovantSoftware::CMediaSample src;
    src.SetBufferPointer(copy.data(), copy.size());
    src.IncreaseDataSize(copy.size());
    ASSERT_EQ(direct.Decode(&dst, &src), QV_STATUS_OK);
    EXPECT_TRUE(decoded == expected);
    // And the picture is back, bar what the scaling down and up again loses.
    const double back = qvts::ComparePlanes(qvts::PlanesOfUyvy(decoded.data(), 3840, 1920, 1080).planes[0],
                                            qvts::PlanesOfUyvy(picture.data(), 3840, 1920, 1080).planes[0])
                            .psnr;
    RecordProperty("psnr_y_back", std::to_string(back));
    EXPECT_GE(back, 37.0); // 39.6 measured

    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {frame}, true);
    if (!lav.available)
        GTEST_SKIP() << lav.error;
    ASSERT_TRUE(lav.ok()) << lav.error;
    EXPECT_TRUE(lav.messages.empty());
    ASSERT_EQ(lav.pictures.size(), 1u);
    ASSERT_TRUE(scaled.ok()) << scaled.error;
    const qvts::OraclePicture reference = qvts::PlanesOfUyvy(scaled.stream.data(), 2560, 1280, 1080);
    const double psnr = qvts::ComparePlanes(lav.pictures[0].planes[0], reference.planes[0]).psnr;
    RecordProperty("psnr_y", std::to_string(psnr));
    EXPECT_GE(psnr, 46.0);
}

INSTANTIATE_TEST_SUITE_P(Rows, DvModule, ::testing::Range(0, int(std::size(kRows))),
                         [](const auto& info) { return std::string(kRows[info.param].name); });

} // namespace
