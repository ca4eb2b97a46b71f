// Stretching in the built module: the stretch component created by class
// identifier, its resize and image converter both real. A UYVY stretch the
// resize refuses in one pass comes out as the converter's two passes for a
// lower destination, height first, composed here from the entry points of
// the resize linked into the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "QVModuleTestSupport.h"
#include "qv/IQVUnknown.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_services/qv_image_resize.h"
#include "qvcvi/IStretchImage.h"
#include "qvcvi/QVConvertImage.h"

namespace {

class StretchImageModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::IQVClassFactory* factory = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            qvcvitest::GetModuleClassFactory(QV_CONVERT_IMAGE_MODULE, qvcvi::CLSID_StretchImage, factory));
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory->CreateInstance(nullptr, qvcvi::IStretchImage::__uuid, reinterpret_cast<void**>(&m_stretch)),
                  S_OK);
        factory->Release();
        ASSERT_NE(m_stretch, nullptr);
    }
    void TearDown() override
    {
        if (m_stretch)
            m_stretch->Release();
    }

    qvcvi::IStretchImage* m_stretch = nullptr;
};

IMAGE Uyvy(uint8_t* data, uint32_t width, uint32_t height, ptrdiff_t pitch)
{
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = {width, height};
    image.pvPlane[0] = data;
    image.planeStride[0] = pitch;
    EXPECT_EQ(qvFixUpImage(&image), QV_STATUS_OK);
    return image;
}

// A smooth picture over the left half of each row and noise over the right,
// so both the averaging and every lane of the kernels carry weight.
std::vector<uint8_t> Picture(uint32_t width, uint32_t height, ptrdiff_t pitch, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<uint8_t> bytes(static_cast<size_t>(pitch) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (ptrdiff_t x = 0; x < pitch; ++x) {
            const bool smooth = x < ptrdiff_t{width};
            bytes[y * pitch + x] =
                smooth ? static_cast<uint8_t>((x % 2 ? 40 + (x / 2 + y) % 180 : 128 + (x / 4 + 2 * y) % 90))
                       : static_cast<uint8_t>(rng());
        }
    return bytes;
}

struct Case {
    uint32_t sw, sh, dw, dh;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
}

class StretchImageUyvy : public StretchImageModule, public ::testing::WithParamInterface<Case> {};

TEST_P(StretchImageUyvy, IsTheHeightPassThenTheWidthPass)
{
    const Case c = GetParam();
    // Both pitches carry padding, which the component must neither read
    // into the picture nor write.
    const ptrdiff_t srcPitch = ptrdiff_t{c.sw} * 2 + 32, dstPitch = ptrdiff_t{c.dw} * 2 + 64;
    std::vector<uint8_t> src = Picture(c.sw, c.sh, srcPitch, c.sw + c.dw);
    const IMAGE source = Uyvy(src.data(), c.sw, c.sh, srcPitch);

    // The resize has no one-pass form of either size change.
    std::vector<uint8_t> refused(static_cast<size_t>(dstPitch) * c.dh, 0x5A);
    IMAGE refusedImage = Uyvy(refused.data(), c.dw, c.dh, dstPitch);
    EXPECT_EQ(qvResizeImage(&refusedImage, &source), QV_ERROR_NOT_IMPLEMENTED);

    std::vector<uint8_t> mid(size_t{c.sw} * 2 * c.dh), want(static_cast<size_t>(dstPitch) * c.dh, 0xEE);
    IMAGE midImage = Uyvy(mid.data(), c.sw, c.dh, ptrdiff_t{c.sw} * 2);
    IMAGE wantImage = Uyvy(want.data(), c.dw, c.dh, dstPitch);
    ASSERT_EQ(qvResizeImageHeight(&midImage, &source), QV_STATUS_OK);
    ASSERT_EQ(qvResizeImageWidth(&wantImage, &midImage), QV_STATUS_OK);

    // The other order gives other bytes here, so the comparison below tells
    // the two apart.
    std::vector<uint8_t> across(size_t{c.dw} * 2 * c.sh), other(want.size(), 0xEE);
    IMAGE acrossImage = Uyvy(across.data(), c.dw, c.sh, ptrdiff_t{c.dw} * 2);
    IMAGE otherImage = Uyvy(other.data(), c.dw, c.dh, dstPitch);
    ASSERT_EQ(qvResizeImageWidth(&acrossImage, &source), QV_STATUS_OK);
    ASSERT_EQ(qvResizeImageHeight(&otherImage, &acrossImage), QV_STATUS_OK);
    ASSERT_NE(other, want);

    std::vector<uint8_t> got(want.size(), 0xEE);
    const std::vector<uint8_t> before = src;
    ASSERT_EQ(m_stretch->StretchImage(got.data(), src.data(), c.dw, c.dh, c.sw, c.sh, static_cast<int32_t>(dstPitch),
                                      static_cast<int32_t>(srcPitch), static_cast<int32_t>(qvFourcc("UYVY"))),
              S_OK);
    EXPECT_TRUE(src == before) << "the source changed";
    for (uint32_t y = 0; y < c.dh; ++y)
        for (ptrdiff_t x = 0; x < dstPitch; ++x)
            ASSERT_EQ(got[y * dstPitch + x], want[y * dstPitch + x])
                << (x < ptrdiff_t{c.dw} * 2 ? "pixel byte " : "padding byte ") << x << " of row " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchImageUyvy,
                         ::testing::Values(Case{720, 576, 360, 288}, Case{1920, 1080, 1280, 720}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return std::to_string(c.sw) + "x" + std::to_string(c.sh) + "_to_" +
                                    std::to_string(c.dw) + "x" + std::to_string(c.dh);
                         });

}  // namespace
