// The stretch component over recording fakes of the resize and the image
// converter: the descriptors it builds, which of the two does the work, and
// how their statuses reach the caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CStretchImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_service_fakes.h"

namespace {

using qvfakes::FakeServices;

const char kResize[] = "qvResizeImage";
const char kConvert[] = "qvCreateImageConverter.ConvertImage";

void ExpectImage(const IMAGE& image, eColorFormat format, eColorSpace space, uint32_t width, uint32_t height,
                 std::vector<const void*> planes, std::vector<ptrdiff_t> strides)
{
    EXPECT_EQ(image.format.colorFormat, format);
    EXPECT_EQ(image.format.colorSpace, space);
    EXPECT_EQ(image.format.dimension.width, width);
    EXPECT_EQ(image.format.dimension.height, height);
    EXPECT_EQ(image.format.bitDepthMinus8, 0);
    EXPECT_EQ(image.format.bitDepthChromaMinus8, 0);
    planes.resize(4, nullptr);
    strides.resize(4, 0);
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_EQ(image.pvPlane[plane], planes[plane]) << "plane " << plane;
        EXPECT_EQ(image.planeStride[plane], strides[plane]) << "plane " << plane;
    }
}

class StretchImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::Get().Reset();
        qvcvitest::CreateInProcess<qvcvi::IStretchImage>(&qvcvi::CreateStretchImageFactory, m_stretch);
        ASSERT_TRUE(m_stretch.get() != nullptr);
        ASSERT_EQ(m_stretch->QueryInterface(qvcvi::IResizeImage::__uuid, reinterpret_cast<void**>(&m_resize)), S_OK);
        FakeServices::Get().Reset();
    }
    void TearDown() override
    {
        if (m_resize)
            m_resize->Release();
        m_stretch.Release();
        EXPECT_EQ(FakeServices::Get().LiveObjects(), 0) << "the converter outlived its component";
        FakeServices::Get().Reset();
    }

    qv::QVSmartPtr<qvcvi::IStretchImage> m_stretch;
    qvcvi::IResizeImage* m_resize = nullptr;
    uint8_t m_src[16] = {}, m_dst[16] = {};
};

// A fresh object straight from the factory, with what it answered.
HRESULT Create(qvcvi::IStretchImage** out)
{
    qv::IQVClassFactory* factory = nullptr;
    EXPECT_EQ(qvcvi::CreateStretchImageFactory(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    if (!factory)
        return E_FAIL;
    const HRESULT hr = factory->CreateInstance(nullptr, qvcvi::IStretchImage::__uuid, reinterpret_cast<void**>(out));
    factory->Release();
    return hr;
}

TEST(StretchImageCreation, TheConverterTakesTheLibrarysConversion)
{
    FakeServices::Get().Reset();
    qvcvi::IStretchImage* object = nullptr;
    ASSERT_EQ(Create(&object), S_OK);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(FakeServices::Get().Count("qvCreateImageConverter.Initialize"), 1u);
    QuovantSoftware::conversion_function_t expected = &qvConvertImage;
    EXPECT_EQ(FakeServices::Get().Last("qvCreateImageConverter.Initialize").values,
              std::vector<int64_t>{static_cast<int64_t>(reinterpret_cast<uintptr_t>(expected))});
    EXPECT_EQ(FakeServices::Get().LiveObjects(), 1);
    object->Release();
    EXPECT_EQ(FakeServices::Get().LiveObjects(), 0);
    FakeServices::Get().Reset();
}

TEST(StretchImageCreation, FailsWithoutAWorkingConverter)
{
    struct Case {
        const char* service;
        int32_t status;
        HRESULT expected;
    };
    for (const Case& c : {Case{"qvCreateImageConverter", -7, E_OUTOFMEMORY},
                          Case{"qvCreateImageConverter.QueryInterface", -13, E_OUTOFMEMORY},
                          Case{"qvCreateImageConverter.Initialize", -6, E_FAIL}}) {
        FakeServices::Get().Reset();
        FakeServices::Get().SetStatus(c.service, c.status);
        qvcvi::IStretchImage* object = nullptr;
        EXPECT_EQ(Create(&object), c.expected) << c.service;
        EXPECT_EQ(object, nullptr) << c.service;
        EXPECT_EQ(FakeServices::Get().LiveObjects(), 0) << c.service << ": the converter is released";
    }
    FakeServices::Get().Reset();
}

TEST_F(StretchImage, TheResizeAloneWhenItCan)
{
    uint8_t src[4], dst[4];
    ASSERT_EQ(m_stretch->StretchImage(dst, src, 360, 288, 720, 576, -720, 1440, qvFourcc("UYVY")), S_OK);
    ASSERT_EQ(FakeServices::Get().Count(kResize), 1u);
    EXPECT_EQ(FakeServices::Get().Count(kConvert), 0u);
    const qvfakes::Call call = FakeServices::Get().Last(kResize);
    ASSERT_EQ(call.images.size(), 2u);
    ExpectImage(call.images[0], QV_FORMAT_UYVY, ITUR_BT601_5, 360, 288, {dst}, {-720});
    ExpectImage(call.images[1], QV_FORMAT_UYVY, ITUR_BT601_5, 720, 576, {src}, {1440});
}

TEST_F(StretchImage, TheConverterWhenTheResizeCannotAndItsResultDecides)
{
    FakeServices::Get().SetStatus(kResize, -13);
    uint8_t* src = m_src;
    uint8_t* dst = m_dst;
    for (int32_t status : {0, -3}) {
        FakeServices::Get().SetStatus(kConvert, status);
        EXPECT_EQ(m_stretch->StretchImage(dst, src, 32, 4, 16, 2, 64, 32, qvFourcc("Y16")), status ? E_FAIL : S_OK);
        const qvfakes::Call call = FakeServices::Get().Last(kConvert);
        ASSERT_EQ(call.images.size(), 2u);
        ExpectImage(call.images[0], QV_FORMAT_Y16, ITUR_BT601_5, 32, 4, {dst}, {64});
        ExpectImage(call.images[1], QV_FORMAT_Y16, ITUR_BT601_5, 16, 2, {src}, {32});
    }
}

TEST_F(StretchImage, PlanarBuffersKeepTheirPlanesAfterPlaneZeroAndTopDownIdsAreNotTurned)
{
    std::vector<uint8_t> src(64 * 48 * 3 / 2), dst(32 * 24 * 3 / 2);
    ASSERT_EQ(m_stretch->StretchImage(dst.data(), src.data(), 32, 24, 64, 48, 32, 64, qvFourcc("IYUV")), S_OK);
    qvfakes::Call call = FakeServices::Get().Last(kResize);
    ExpectImage(call.images[1], QV_FORMAT_I420, ITUR_BT601_5, 64, 48,
                {src.data(), src.data() + 64 * 48, src.data() + 64 * 48 + 32 * 24}, {64, 32, 32});

    // Id 17 is BGR stored top-down, yet described here as given.
    ASSERT_EQ(m_stretch->StretchImage(m_dst, m_src, 2, 2, 2, 2, 8, 8, 17), S_OK);
    call = FakeServices::Get().Last(kResize);
    ExpectImage(call.images[1], QV_FORMAT_BGR, DEFAULT, 2, 2, {m_src}, {8});
}

TEST_F(StretchImage, AnUnknownFormatReachesNothing)
{
    EXPECT_EQ(m_stretch->StretchImage(m_dst, m_src, 2, 2, 2, 2, 8, 8, qvFourcc("ZZZZ")), E_FAIL);
    EXPECT_TRUE(FakeServices::Get().Calls().empty());
}

TEST_F(StretchImage, ResizeConvertDescribesEveryPlaneWithItsOwnPitch)
{
    uint8_t y[1], v[1], u[1], a[1], d0[1], d3[1];
    uint8_t* dstPlanes[4] = {d0, nullptr, nullptr, d3};
    const int32_t dstPitches[4] = {-1440, 0, 0, 720};
    const uint8_t* srcPlanes[4] = {y, v, u, a};
    const int32_t ownPitches[4] = {720, 368, 360, 720};
    ASSERT_EQ(m_resize->ResizeConvertImage(dstPlanes, dstPitches, srcPlanes, ownPitches, 720, 576, 720, 576,
                                           qvFourcc("UYVY"), qvFourcc("YV12")),
              S_OK);
    qvfakes::Call call = FakeServices::Get().Last(kConvert);
    ASSERT_EQ(call.images.size(), 2u);
    ExpectImage(call.images[0], QV_FORMAT_UYVY, ITUR_BT601_5, 720, 576, {d0, nullptr, nullptr, d3},
                {-1440, 0, 0, 720});
    ExpectImage(call.images[1], QV_FORMAT_YV12, ITUR_BT601_5, 720, 576, {y, v, u, a}, {720, 368, 360, 720});

    // A pitch of 0 is derived from plane 0.
    const int32_t lumaOnly[4] = {720, 0, 0, 0};
    ASSERT_EQ(m_resize->ResizeConvertImage(dstPlanes, dstPitches, srcPlanes, lumaOnly, 720, 576, 720, 576,
                                           qvFourcc("UYVY"), qvFourcc("YV12")),
              S_OK);
    call = FakeServices::Get().Last(kConvert);
    ExpectImage(call.images[1], QV_FORMAT_YV12, ITUR_BT601_5, 720, 576, {y, v, u, a}, {720, 360, 360, 720});
}

TEST_F(StretchImage, ASingleplaneSourceNeedsOnlyOnePitch)
{
    // Heap-allocated alone, so that a read of a second entry is caught.
    const auto pitch = std::make_unique<int32_t>(32);
    uint8_t* dstPlanes[4] = {m_dst};
    const int32_t dstPitches[4] = {64};
    const uint8_t* srcPlanes[4] = {m_src};
    ASSERT_EQ(m_resize->ResizeConvertImage(dstPlanes, dstPitches, srcPlanes, pitch.get(), 16, 2, 16, 2,
                                           qvFourcc("BGRA"), qvFourcc("UYVY")),
              S_OK);
    const qvfakes::Call call = FakeServices::Get().Last(kConvert);
    ExpectImage(call.images[1], QV_FORMAT_UYVY, ITUR_BT601_5, 16, 2, {m_src}, {32, 32, 32, 32});
}

TEST_F(StretchImage, TopDownIdsAreTurnedOnBothSides)
{
    uint8_t src[3 * 4 * 4], dst[4 * 2 * 2];
    uint8_t* dstPlanes[4] = {dst};
    const int32_t dstPitches[4] = {8};
    const uint8_t* srcPlanes[4] = {src};
    const int32_t srcPitches[4] = {12};
    ASSERT_EQ(m_resize->ResizeConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, 2, 2, 4, 4, 18, 17), S_OK);
    const qvfakes::Call call = FakeServices::Get().Last(kConvert);
    EXPECT_EQ(call.images[0].format.colorFormat, QV_FORMAT_BGRA);
    EXPECT_EQ(call.images[0].pvPlane[0], dst + 8);
    EXPECT_EQ(call.images[0].planeStride[0], -8);
    EXPECT_EQ(call.images[1].format.colorFormat, QV_FORMAT_BGR);
    EXPECT_EQ(call.images[1].pvPlane[0], src + 3 * 12);
    EXPECT_EQ(call.images[1].planeStride[0], -12);

    // Ids 7 and 8 are bottom-up already.
    ASSERT_EQ(m_resize->ResizeConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, 2, 2, 4, 4, 8, 7), S_OK);
    EXPECT_EQ(FakeServices::Get().Last(kConvert).images[1].pvPlane[0], src);
}

TEST_F(StretchImage, ResizeIsResizeConvertWithOneFormatAndStatusesMap)
{
    uint8_t* dstPlanes[4] = {m_dst};
    const int32_t dstPitches[4] = {32};
    const uint8_t* srcPlanes[4] = {m_src};
    const int32_t srcPitches[4] = {64};
    ASSERT_EQ(m_resize->ResizeImage(dstPlanes, dstPitches, srcPlanes, srcPitches, 8, 2, 16, 4, 43), S_OK);
    const qvfakes::Call call = FakeServices::Get().Last(kConvert);
    EXPECT_EQ(call.images[0].format.colorFormat, QV_FORMAT_I420);
    EXPECT_EQ(call.images[0].format.colorSpace, ITUR_BT709_5);
    EXPECT_EQ(call.images[1].format.colorFormat, QV_FORMAT_I420);
    EXPECT_EQ(call.images[1].format.colorSpace, ITUR_BT709_5);
    EXPECT_EQ(FakeServices::Get().Count(kResize), 0u) << "the converter decides how to resize";

    FakeServices::Get().SetStatus(kConvert, -7);
    EXPECT_EQ(m_resize->ResizeImage(dstPlanes, dstPitches, srcPlanes, srcPitches, 8, 2, 16, 4, 43), E_FAIL);

    // An unknown destination is refused rather than answered as done.
    const size_t before = FakeServices::Get().Count(kConvert);
    EXPECT_EQ(m_resize->ResizeConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, 8, 2, 16, 4, 250, 0),
              E_INVALIDARG);
    EXPECT_EQ(FakeServices::Get().Count(kConvert), before);
}

}  // namespace
