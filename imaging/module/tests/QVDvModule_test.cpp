// The DV rows of the built module's video codec, created by class
// identifier, on ffmpeg's frames judged by libavcodec: "QV50" into UYVY,
// "QVDV" and "QV25" by their luma.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVModuleTestSupport.h"
#include "qv_basic/qv_basic_image.h"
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

INSTANTIATE_TEST_SUITE_P(Rows, DvModule, ::testing::Range(0, int(std::size(kRows))),
                         [](const auto& info) { return std::string(kRows[info.param].name); });

} // namespace
