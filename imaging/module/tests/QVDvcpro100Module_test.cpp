// The "QVH1" rows of the built module's video codec, created by class
// identifier, decoding ffmpeg's DVCPRO HD frames: at the coded size within
// the oracle bound of libavcodec, and at the coded and the full width the
// same bytes as the decoder called directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVModuleTestSupport.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/tests/dv_ffmpeg_frames.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

using namespace QuovantSoftware;

// Sends frames made by ffmpeg down two paths, a codec object that CreateDecoder gets from the
// module's class factory and a decoder that DirectDecode builds on the stack, and compares the two
// results. Both paths fill UYVY buffers of two bytes a pixel with no padding between lines, so
// whole vectors can be compared. libavcodec is the outside judge, asked at the coded width alone.
constexpr uint32_t kUyvy = 'U' | 'Y' << 8 | 'V' << 16 | uint32_t('Y') << 24;
// Rows of the codec table: "QVH1" 50 Hz and 60 Hz.
constexpr int kQvh1At50Hz = 3, kQvh1At60Hz = 4;

// The caller owns the returned object and must Release it; the factory reference is given up here.
// A failed CreateInstance marks the test as failed but does not stop it, so callers check for
// null.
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

// `size` is the wanted output: {1280, 1080} gives 1280 * 2 * 1080 = 2764800 bytes. The checks are
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<uint8_t> DirectDecode(const std::vector<uint8_t>& frame, qvSize size)
{
    CDVCPRO100Decoder dec;
    QV_VIDEO_STREAM_INFO info{};
    info.nativeFormat.dimension = size;
    info.compression = QV_VIDEO_DVCPRO100;
    EXPECT_EQ(dec.Initialize(info, nullptr), QV_STATUS_OK);
    std::vector<uint8_t> out(size_t{size.width} * 2 * size.height, 0);
    CVideoSample dst;
    dst.GetImage().format.colorFormat = QV_FORMAT_UYVY;
    dst.GetImage().format.dimension = size;
    dst.SetBufferPointer(out.data(), out.size());
    // The sample works on a writable copy, which must outlive the Decode call.
    std::vector<uint8_t> copy = frame;
    CMediaSample src;
    src.SetBufferPointer(copy.data(), copy.size());
    src.IncreaseDataSize(copy.size());
    EXPECT_EQ(dec.Decode(&dst, &src), QV_STATUS_OK);
    return out;
}

TEST(Dvcpro100Module, Qvh1DecodesLikeTheDecoderCalledDirectly)
{
    // Rows and layouts count in opposite order: 60 Hz is row 4 but layout 0, 50 Hz row 3 but
    // layout 1.
    const struct {
        int row;
        int layout; // of qv_dv_test::kDv100Layouts
        uint32_t codedWidth;
    } cases[] = {{kQvh1At60Hz, 0, 1280}, {kQvh1At50Hz, 1, 1440}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qv_dv_test::kDv100Layouts[c.layout].name);
        const qvts::CodecFixture f =
            qv_dv_test::ffmpeg_dv100_frame(qv_dv_test::kDv100Layouts[c.layout], "mandelbrot", true);
        ASSERT_TRUE(f.ok()) << f.error;
        for (uint32_t width : {c.codedWidth, 1920u}) {
            qvcvi::IVideoDecoder* dec = CreateDecoder();
            ASSERT_NE(dec, nullptr);
            ASSERT_EQ(dec->DecSetFormat(c.row, int(width), 1080), S_OK) << width;
            const int pitch = int(width) * 2;
            std::vector<uint8_t> decoded(size_t(pitch) * 1080, 0);
            uint8_t* out[4] = {decoded.data(), nullptr, nullptr, nullptr};
            const int pitches[4] = {pitch, 0, 0, 0};
            ASSERT_EQ(dec->Decode(out, pitches, kUyvy, f.stream.data(), int(f.stream.size())), S_OK) << width;
            dec->Release();
            EXPECT_TRUE(decoded == DirectDecode(f.stream, {width, 1080})) << width;
            // At 1920 the picture is wider than the coded 1280 or 1440 samples, so its planes
            // cannot be set against libavcodec's; there the byte comparison is the whole check.
            if (width != c.codedWidth)
                continue;
            const qvts::OraclePicture ours = qvts::PlanesOfUyvy(decoded.data(), pitch, width, 1080);
            const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {f.stream});
            if (!lav.available)
                GTEST_SKIP() << lav.error;
            ASSERT_TRUE(lav.ok()) << lav.error;
            ASSERT_EQ(lav.pictures.size(), 1u);
            for (size_t i = 0; i < 3; ++i) {
                const qvts::PlaneComparison cmp = qvts::ComparePlanes(ours.planes[i], lav.pictures[0].planes[i]);
                // The decoder's own oracle bound of these layouts.
                EXPECT_GE(cmp.psnr, i == 0 ? 55.5 : 55) << "plane " << i << " max " << cmp.maxAbsDiff;
            }
        }
    }
}

} // namespace
