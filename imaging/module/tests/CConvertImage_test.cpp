// The conversion component over recording fakes of the conversion entry
// points: the descriptors each operation builds, which entry point it calls,
// and how codes and statuses reach the caller.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "CConvertImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_service_fakes.h"

namespace {

using qvfakes::FakeServices;

void ExpectPlanes(const IMAGE& image, std::vector<const void*> planes, std::vector<ptrdiff_t> strides)
{
    planes.resize(4, nullptr);
    strides.resize(4, 0);
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_EQ(image.pvPlane[plane], planes[plane]) << "plane " << plane;
        EXPECT_EQ(image.planeStride[plane], strides[plane]) << "plane " << plane;
    }
}

void ExpectFormat(const IMAGE& image, eColorFormat format, eColorSpace space, uint32_t width, uint32_t height,
                  uint8_t depthMinus8 = 0, uint8_t chromaDepthMinus8 = 0)
{
    EXPECT_EQ(image.format.colorFormat, format);
    EXPECT_EQ(image.format.colorSpace, space);
    EXPECT_EQ(image.format.dimension.width, width);
    EXPECT_EQ(image.format.dimension.height, height);
    EXPECT_EQ(image.format.bitDepthMinus8, depthMinus8);
    EXPECT_EQ(image.format.bitDepthChromaMinus8, chromaDepthMinus8);
}

class ConvertImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::Get().Reset();
        qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, m_colour);
        ASSERT_TRUE(m_colour.get() != nullptr);
        Query(m_single);
        Query(m_planar);
        Query(m_gamma);
        Query(m_to420);
        Query(m_to420Old);
    }
    void TearDown() override { FakeServices::Get().Reset(); }

    template <class I>
    void Query(qv::QVSmartPtr<I>& into)
    {
        I* view = nullptr;
        ASSERT_EQ(m_colour->QueryInterface(I::__uuid, reinterpret_cast<void**>(&view)), S_OK);
        into.Attach(view);
    }

    qv::QVSmartPtr<qvcvi::IColorConversion> m_colour;
    qv::QVSmartPtr<qvcvi::IConvertImage> m_single;
    qv::QVSmartPtr<qvcvi::IConvertImageYUVPlanar> m_planar;
    qv::QVSmartPtr<qvcvi::IConvertImageGamma> m_gamma;
    qv::QVSmartPtr<qvcvi::IConvertImageToYUV420Planar> m_to420;
    qv::QVSmartPtr<qvcvi::IConvertImageToYUV420Planar_Old> m_to420Old;
    uint8_t m_a[64] = {}, m_b[64] = {}, m_c[64] = {}, m_d[64] = {};
};

TEST_F(ConvertImage, PlaneArraysDescribeEveryEntryWithTheFormatOfTheirCode)
{
    uint8_t* dstPlanes[4] = {m_a, m_b, m_c, m_d};
    const int32_t dstPitches[4] = {-64, 32, 32, 16};
    const uint8_t* srcPlanes[4] = {m_d, nullptr, nullptr, m_c};
    const int32_t srcPitches[4] = {128, 0, 0, 64};
    // "uyvy" in lower case is id 0; 29 is P420 at 10 bits.
    ASSERT_EQ(m_colour->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, 64, 48, 29, qvFourcc("uyvy")),
              S_OK);
    const qvfakes::Call call = FakeServices::Get().Last("qvConvertImage");
    ASSERT_EQ(call.images.size(), 2u);
    ExpectFormat(call.images[0], QV_FORMAT_P420, ITUR_BT601_5, 64, 48, 2, 2);
    ExpectPlanes(call.images[0], {m_a, m_b, m_c, m_d}, {-64, 32, 32, 16});
    ExpectFormat(call.images[1], QV_FORMAT_UYVY, ITUR_BT601_5, 64, 48);
    ExpectPlanes(call.images[1], {m_d, nullptr, nullptr, m_c}, {128, 0, 0, 64});
}

TEST_F(ConvertImage, TopDownIdsAreTurnedOnThePlaneArrayPathOnly)
{
    uint8_t* dstPlanes[4] = {m_a};
    const int32_t dstPitches[4] = {16};
    const uint8_t* srcPlanes[4] = {m_b};
    const int32_t srcPitches[4] = {12};
    ASSERT_EQ(m_colour->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, 4, 3, 18, 17), S_OK);
    qvfakes::Call call = FakeServices::Get().Last("qvConvertImage");
    ExpectFormat(call.images[0], QV_FORMAT_BGRA, DEFAULT, 4, 3);
    ExpectPlanes(call.images[0], {m_a + 2 * 16}, {-16});
    ExpectFormat(call.images[1], QV_FORMAT_BGR, DEFAULT, 4, 3);
    ExpectPlanes(call.images[1], {m_b + 2 * 12}, {-12});

    ASSERT_EQ(m_planar->ConvertYUVPlanarToImage(m_a, m_b, m_c, m_d, 4, 3, 16, 4, 2, 2, 18), S_OK);
    call = FakeServices::Get().Last("qvConvertImage");
    ExpectFormat(call.images[0], QV_FORMAT_BGRA, DEFAULT, 4, 3);
    ExpectPlanes(call.images[0], {m_a}, {16});
    ExpectFormat(call.images[1], QV_FORMAT_Y422, DEFAULT, 4, 3);
    ExpectPlanes(call.images[1], {m_b, m_c, m_d}, {4, 2, 2});

    ASSERT_EQ(m_planar->ConvertImageToYUVPlanar(m_a, m_b, m_c, m_d, 4, 3, 4, 2, 2, -12, 17), S_OK);
    call = FakeServices::Get().Last("qvConvertImage");
    ExpectFormat(call.images[0], QV_FORMAT_Y422, DEFAULT, 4, 3);
    ExpectPlanes(call.images[0], {m_a, m_b, m_c}, {4, 2, 2});
    ExpectFormat(call.images[1], QV_FORMAT_BGR, DEFAULT, 4, 3);
    ExpectPlanes(call.images[1], {m_d}, {-12});
}

TEST_F(ConvertImage, TheSinglePlaneFormIsThePlaneArrayForm)
{
    ASSERT_EQ(m_single->ConvertImage(m_a, m_b, 8, 2, -32, 16, qvFourcc("BGRA"), qvFourcc("YUY2")), S_OK);
    const qvfakes::Call call = FakeServices::Get().Last("qvConvertImage");
    ExpectFormat(call.images[0], QV_FORMAT_BGRA, DEFAULT, 8, 2);
    ExpectPlanes(call.images[0], {m_a}, {-32});
    ExpectFormat(call.images[1], QV_FORMAT_YUY2, ITUR_BT601_5, 8, 2);
    ExpectPlanes(call.images[1], {m_b}, {16});

    EXPECT_EQ(m_single->ConvertImage(m_a, m_b, -8, 2, 32, 16, qvFourcc("BGRA"), qvFourcc("YUY2")), E_INVALIDARG);
    EXPECT_EQ(FakeServices::Get().Count("qvConvertImage"), 1u);
}

TEST_F(ConvertImage, UnknownCodesAndFailedConversions)
{
    uint8_t* dstPlanes[4] = {m_a};
    const int32_t pitches[4] = {16};
    const uint8_t* srcPlanes[4] = {m_b};
    for (auto [dst, src] : {std::pair{qvFourcc("Y16R"), qvFourcc("UYVY")}, std::pair{qvFourcc("UYVY"), 9u},
                            std::pair{qvFourcc("UYVY"), qvFourcc("ZZZZ")}}) {
        EXPECT_EQ(m_colour->ConvertImage(dstPlanes, pitches, srcPlanes, pitches, 4, 2, dst, src), E_INVALIDARG);
        EXPECT_EQ(m_colour->CheckConversion(dst, src), E_INVALIDARG);
    }
    EXPECT_EQ(m_planar->ConvertYUVPlanarToImage(m_a, m_b, m_c, m_d, 4, 2, 16, 4, 2, 2, 9), E_FAIL);
    EXPECT_EQ(m_planar->ConvertImageToYUVPlanar(m_a, m_b, m_c, m_d, 4, 2, 4, 2, 2, 16, 250), E_FAIL);
    EXPECT_EQ(FakeServices::Get().Count("qvConvertImage"), 0u);

    FakeServices::Get().SetStatus("qvConvertImage", -3);
    EXPECT_EQ(m_colour->ConvertImage(dstPlanes, pitches, srcPlanes, pitches, 4, 2, 8, 0), E_FAIL);
    EXPECT_EQ(m_colour->CheckConversion(qvFourcc("Y16"), qvFourcc("BGRA")), E_FAIL);
    EXPECT_EQ(m_planar->ConvertYUVPlanarToImage(m_a, m_b, m_c, m_d, 4, 2, 16, 4, 2, 2, 0), E_FAIL);
}

TEST_F(ConvertImage, CheckConversionConvertsNothingAtSizeZero)
{
    ASSERT_EQ(m_colour->CheckConversion(qvFourcc("UYVY"), qvFourcc("uyvy")), S_OK);
    const qvfakes::Call call = FakeServices::Get().Last("qvConvertImage");
    for (const IMAGE& image : call.images) {
        ExpectFormat(image, QV_FORMAT_UYVY, ITUR_BT601_5, 0, 0);
        ExpectPlanes(image, {reinterpret_cast<void*>(uintptr_t{1})}, {0});
    }
}

TEST_F(ConvertImage, GetFormatId)
{
    uint32_t id = 77;
    EXPECT_EQ(m_colour->GetFormatId(&id, qvFourcc("nv12")), S_OK);
    EXPECT_EQ(id, 24u);
    EXPECT_EQ(m_colour->GetFormatId(&id, 16), S_OK);
    EXPECT_EQ(id, 16u);
    id = 77;
    EXPECT_EQ(m_colour->GetFormatId(&id, 9), E_INVALIDARG);
    EXPECT_EQ(m_colour->GetFormatId(&id, qvFourcc("Y16R")), E_INVALIDARG);
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(m_colour->GetFormatId(nullptr, 0), E_POINTER);
}

TEST_F(ConvertImage, Y16ToI420)
{
    EXPECT_EQ(m_to420->ConvertImageToYUV420Planar(m_a, m_b, m_c, m_d, 16, 4, 16, 8, 8, 32, qvFourcc("UYVY")),
              E_INVALIDARG);
    EXPECT_EQ(m_to420->ConvertImageToYUV420Planar2(m_a, m_b, m_c, m_d, m_d, 16, 4, 16, 8, 8, 32, 0), E_INVALIDARG);
    EXPECT_TRUE(FakeServices::Get().Calls().empty());

    // Both tables reach the one operation.
    for (int table = 0; table < 2; ++table) {
        const HRESULT hr =
            table ? m_to420Old->ConvertImageToYUV420Planar(m_a, m_b, m_c, m_d, 16, 4, 16, 8, 8, 32, qvFourcc("y16"))
                  : m_to420->ConvertImageToYUV420Planar(m_a, m_b, m_c, m_d, 16, 4, 16, 8, 8, 32, 1);
        ASSERT_EQ(hr, S_OK);
        const qvfakes::Call call = FakeServices::Get().Last("qvConvertY16Image");
        ExpectFormat(call.images[0], QV_FORMAT_I420, DEFAULT, 16, 4);
        ExpectPlanes(call.images[0], {m_a, m_b, m_c}, {16, 8, 8});
        ExpectFormat(call.images[1], QV_FORMAT_Y16, ITUR_BT601_5, 16, 4);
        ExpectPlanes(call.images[1], {m_d}, {32});
    }
    FakeServices::Get().SetStatus("qvConvertY16Image", -3);
    EXPECT_EQ(m_to420->ConvertImageToYUV420Planar(m_a, m_b, m_c, m_d, 16, 4, 16, 8, 8, 32, 1), E_FAIL);
}

TEST_F(ConvertImage, TwoFieldsFillTheEvenThenTheOddRows)
{
    // Height 5: two fields of 2 rows; the fifth row is never addressed.
    ASSERT_EQ(m_to420->ConvertImageToYUV420Planar2(m_a, m_b, m_c, m_d, m_d + 32, 16, 5, 16, 8, 8, 32,
                                                   qvFourcc("Y16")),
              S_OK);
    const std::vector<qvfakes::Call> calls = FakeServices::Get().Calls("qvConvertY16Image");
    ASSERT_EQ(calls.size(), 2u);
    for (int field = 0; field < 2; ++field) {
        const qvfakes::Call& call = calls[field];
        ExpectFormat(call.images[0], QV_FORMAT_I420, DEFAULT, 16, 2);
        ExpectPlanes(call.images[0], {m_a + 16 * field, m_b + 8 * field, m_c + 8 * field}, {32, 16, 16});
        ExpectFormat(call.images[1], QV_FORMAT_Y16, ITUR_BT601_5, 16, 2);
        ExpectPlanes(call.images[1], {m_d + 32 * field}, {32});
    }

    // Pitches too large to double in 32 bits stay exact.
    FakeServices::Get().Reset();
    const int32_t big = std::numeric_limits<int32_t>::max() / 2 + 1;
    ASSERT_EQ(m_to420->ConvertImageToYUV420Planar2(nullptr, nullptr, nullptr, m_d, m_d, 16, 2, big, -big, big, 32, 1),
              S_OK);
    const IMAGE destination = FakeServices::Get().Last("qvConvertY16Image").images.at(0);
    EXPECT_EQ(destination.planeStride[0], 2 * ptrdiff_t{big});
    EXPECT_EQ(destination.planeStride[1], -2 * ptrdiff_t{big});

    // A failed first field leaves the second alone.
    FakeServices::Get().Reset();
    FakeServices::Get().SetStatus("qvConvertY16Image", -4);
    EXPECT_EQ(m_to420->ConvertImageToYUV420Planar2(m_a, m_b, m_c, m_d, m_d, 16, 4, 16, 8, 8, 32, 1), E_FAIL);
    EXPECT_EQ(FakeServices::Get().Count("qvConvertY16Image"), 1u);
}

TEST_F(ConvertImage, GammaCopiesWholeBlocksAndRefusesBadGammas)
{
    ASSERT_EQ(m_gamma->ConvertImageGamma(m_a, m_b, 17, 2, 32, 32, qvFourcc("UYVY"), 0), S_OK);
    const qvfakes::Call call = FakeServices::Get().Last("qvCopyImage");
    ASSERT_EQ(call.images.size(), 2u);
    EXPECT_EQ(call.images[0].format.dimension.width, 16u);
    EXPECT_EQ(call.images[1].format.dimension.width, 16u);

    EXPECT_EQ(m_gamma->SetGammaPal(), S_OK);
    EXPECT_EQ(m_gamma->SetGammaNtsc(), S_OK);
    EXPECT_EQ(m_gamma->SetGamma(1.0), S_OK);
    for (double bad : {0.0, -2.2, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(m_gamma->SetGamma(bad), E_INVALIDARG) << bad;
}

}  // namespace
