// The conversion component over the real front end with packed 4:2:2
// sources: which pairs CheckConversion accepts, and a UYVY frame into I420
// through IColorConversion::ConvertImage against libyuv.
#include <gtest/gtest.h>

#include "CConvertImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_format_ids.h"

#include <libyuv.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// What the three packed sources convert into, as data.
constexpr eColorFormat kServed[] = {
    QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,  QV_FORMAT_Y16A,
    QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4,
    QV_FORMAT_NV12, QV_FORMAT_Y400, QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_QV10, QV_FORMAT_V210,
};

TEST(ConvertImagePacked422, CheckConversionAcceptsExactlyTheServedPairs)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);

    size_t sources = 0, accepted = 0;
    for (const COLOR_FORMAT_ID& source : ColorFormatTable) {
        if (source.colorFormat != QV_FORMAT_UYVY && source.colorFormat != QV_FORMAT_YUY2 &&
            source.colorFormat != QV_FORMAT_YVYU)
            continue;
        ++sources;
        for (const COLOR_FORMAT_ID& destination : ColorFormatTable) {
            const bool served =
                std::find(std::begin(kServed), std::end(kServed), destination.colorFormat) != std::end(kServed);
            EXPECT_EQ(colour->CheckConversion(destination.formatId, source.formatId), served ? S_OK : E_FAIL)
                << "id " << destination.formatId << " from id " << source.formatId;
            accepted += served;
        }
    }
    // UYVY has four ids, YUY2 and YVYU three each, plus the two BT.709 forms.
    EXPECT_EQ(sources, 12u);
    EXPECT_GT(accepted, 0u);
    // The same through FourCCs.
    EXPECT_EQ(colour->CheckConversion(qvFourcc("IYUV"), qvFourcc("UYVY")), S_OK);
    EXPECT_EQ(colour->CheckConversion(qvFourcc("YV12"), qvFourcc("YVYU")), S_OK);
}

TEST(ConvertImagePacked422, UyvyIntoI420EqualsLibyuv)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);

    // 720 x 576 with padded pitches everywhere.
    constexpr int kWidth = 720, kHeight = 576, kSourcePitch = 1472, kLumaPitch = 736, kChromaPitch = 384;
    std::vector<uint8_t> source(size_t{kSourcePitch} * kHeight);
    std::mt19937 rng(3);
    for (uint8_t& b : source)
        b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> y(size_t{kLumaPitch} * kHeight, 0), u(size_t{kChromaPitch} * kHeight / 2, 0),
        v(size_t{kChromaPitch} * kHeight / 2, 0);
    std::vector<uint8_t> py = y, pu = u, pv = v;

    uint8_t* dstPlanes[4] = {y.data(), u.data(), v.data(), nullptr};
    const int32_t dstPitches[4] = {kLumaPitch, kChromaPitch, kChromaPitch, 0};
    const uint8_t* srcPlanes[4] = {source.data(), nullptr, nullptr, nullptr};
    const int32_t srcPitches[4] = {kSourcePitch, 0, 0, 0};
    ASSERT_EQ(colour->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, kWidth, kHeight, qvFourcc("IYUV"),
                                   qvFourcc("UYVY")),
              S_OK);
    ASSERT_EQ(libyuv::UYVYToI420(source.data(), kSourcePitch, py.data(), kLumaPitch, pu.data(), kChromaPitch,
                                 pv.data(), kChromaPitch, kWidth, kHeight),
              0);
    EXPECT_EQ(y, py);
    EXPECT_EQ(u, pu);
    EXPECT_EQ(v, pv);
}

}  // namespace
