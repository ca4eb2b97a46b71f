// The conversion component over the real front end with the 8-bit planar
// and semi-planar sources: which pairs CheckConversion accepts, an I420
// frame into NV12 through IColorConversion::ConvertImage against libyuv, and
// the planar 4:2:2 interface both ways.
#include <gtest/gtest.h>

#include "CConvertImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_format_ids.h"

#include <libyuv.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

using served_list = std::vector<eColorFormat>;

// What each source converts into, as data.
const std::map<eColorFormat, served_list>& Served()
{
    static const served_list k420 = {
        QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,
        QV_FORMAT_Y16A, QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2,
        QV_FORMAT_IMC3, QV_FORMAT_IMC4, QV_FORMAT_NV12, QV_FORMAT_Y400, QV_FORMAT_S420, QV_FORMAT_S422,
        QV_FORMAT_P010, QV_FORMAT_P016,
    };
    static const std::map<eColorFormat, served_list> kServed = {
        {QV_FORMAT_I420, k420}, {QV_FORMAT_YV12, k420}, {QV_FORMAT_IMC1, k420},
        {QV_FORMAT_IMC2, k420}, {QV_FORMAT_IMC3, k420}, {QV_FORMAT_IMC4, k420},
        {QV_FORMAT_NV12,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16, QV_FORMAT_I420,
          QV_FORMAT_YV12, QV_FORMAT_NV12, QV_FORMAT_P010, QV_FORMAT_P016}},
        {QV_FORMAT_DV12, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16}},
        {QV_FORMAT_Y422,
         {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16, QV_FORMAT_Y16A,
          QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3,
          QV_FORMAT_IMC4, QV_FORMAT_Y400}},
        {QV_FORMAT_Y444, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y444, QV_FORMAT_Y400}},
        {QV_FORMAT_Y400,
         {QV_FORMAT_BGR, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y400, QV_FORMAT_Y444, QV_FORMAT_S400,
          QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4,
          QV_FORMAT_NV12}},
    };
    return kServed;
}

TEST(ConvertImagePlanar420, CheckConversionAgreesWithTheDestinationTables)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);

    size_t sources = 0;
    for (const COLOR_FORMAT_ID& source : ColorFormatTable) {
        const auto it = Served().find(source.colorFormat);
        if (it == Served().end())
            continue;
        ++sources;
        for (const COLOR_FORMAT_ID& destination : ColorFormatTable) {
            const bool served = std::find(it->second.begin(), it->second.end(), destination.colorFormat) != it->second.end();
            EXPECT_EQ(colour->CheckConversion(destination.formatId, source.formatId), served ? S_OK : E_FAIL)
                << "id " << destination.formatId << " from id " << source.formatId;
        }
    }
    EXPECT_GE(sources, Served().size());
    EXPECT_EQ(colour->CheckConversion(qvFourcc("NV12"), qvFourcc("IYUV")), S_OK);
    EXPECT_EQ(colour->CheckConversion(qvFourcc("UYVY"), qvFourcc("YV12")), S_OK);
}

TEST(ConvertImagePlanar420, I420IntoNv12EqualsLibyuv)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);

    // 720 x 576 with padded pitches everywhere.
    constexpr int kWidth = 720, kHeight = 576, kLumaPitch = 736, kChromaPitch = 384, kOutPitch = 768;
    std::mt19937 rng(5);
    auto random = [&](size_t n) {
        std::vector<uint8_t> b(n);
        for (uint8_t& x : b)
            x = static_cast<uint8_t>(rng());
        return b;
    };
    const std::vector<uint8_t> y = random(size_t{kLumaPitch} * kHeight), u = random(size_t{kChromaPitch} * kHeight / 2),
                               v = random(size_t{kChromaPitch} * kHeight / 2);
    std::vector<uint8_t> oy(size_t{kOutPitch} * kHeight, 0), ouv(size_t{kOutPitch} * kHeight / 2, 0);
    std::vector<uint8_t> py = oy, puv = ouv;

    uint8_t* dstPlanes[4] = {oy.data(), ouv.data(), nullptr, nullptr};
    const int32_t dstPitches[4] = {kOutPitch, kOutPitch, 0, 0};
    const uint8_t* srcPlanes[4] = {y.data(), u.data(), v.data(), nullptr};
    const int32_t srcPitches[4] = {kLumaPitch, kChromaPitch, kChromaPitch, 0};
    ASSERT_EQ(colour->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, kWidth, kHeight, qvFourcc("NV12"),
                                   qvFourcc("IYUV")),
              S_OK);
    ASSERT_EQ(libyuv::I420ToNV12(y.data(), kLumaPitch, u.data(), kChromaPitch, v.data(), kChromaPitch, py.data(),
                                 kOutPitch, puv.data(), kOutPitch, kWidth, kHeight),
              0);
    EXPECT_EQ(oy, py);
    EXPECT_EQ(ouv, puv);
}

// Frames of every planar and semi-planar layout, given by plane 0 alone
// (the component places the chroma planes), into UYVY through ConvertImage:
// the luma lands in the packed bytes.
TEST(ConvertImagePlanar420, EveryLayoutConvertsThroughConvertImage)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);

    constexpr int kWidth = 64, kHeight = 4, kPitch = 64;
    const eColorFormat layouts[] = {QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_NV12, QV_FORMAT_IMC2,
                                    QV_FORMAT_IMC4, QV_FORMAT_Y422, QV_FORMAT_Y400};
    int uyvyId = -1;
    for (const COLOR_FORMAT_ID& id : ColorFormatTable)
        if (id.colorFormat == QV_FORMAT_UYVY && uyvyId < 0)
            uyvyId = static_cast<int>(id.formatId);
    ASSERT_GE(uyvyId, 0);
    for (const eColorFormat layout : layouts) {
        const COLOR_FORMAT_ID* source = nullptr;
        for (const COLOR_FORMAT_ID& id : ColorFormatTable)
            if (id.colorFormat == layout && !source)
                source = &id;
        ASSERT_NE(source, nullptr) << layout;
        std::vector<uint8_t> in(size_t{kPitch} * kHeight * 4, 128);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                in[size_t(y) * kPitch + size_t(x)] = static_cast<uint8_t>(3 * x + 50 * y);
        std::vector<uint8_t> out(size_t{2 * kWidth} * kHeight, 0);
        uint8_t* dstPlanes[4] = {out.data(), nullptr, nullptr, nullptr};
        const int32_t dstPitches[4] = {2 * kWidth, 0, 0, 0};
        const uint8_t* srcPlanes[4] = {in.data(), nullptr, nullptr, nullptr};
        const int32_t srcPitches[4] = {kPitch, 0, 0, 0};
        ASSERT_EQ(colour->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, kWidth, kHeight,
                                       static_cast<uint32_t>(uyvyId), source->formatId),
                  S_OK)
            << layout;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(out[size_t(y) * 2 * kWidth + 2 * size_t(x) + 1], in[size_t(y) * kPitch + size_t(x)])
                    << layout << " at " << x << "," << y;
    }
}

TEST(ConvertImagePlanar420, PlanarFourTwoTwoThereAndBackIsTheIdentity)
{
    qv::QVSmartPtr<qvcvi::IConvertImageYUVPlanar> planar;
    qvcvitest::CreateInProcess<qvcvi::IConvertImageYUVPlanar>(&qvcvi::CreateConvertImageFactory, planar);
    ASSERT_TRUE(planar.get() != nullptr);

    // Format id 0 is UYVY (BT.601).
    constexpr int32_t kUyvy = 0;
    constexpr uint32_t kWidth = 720, kHeight = 8;
    constexpr int32_t kLuma = 736, kChroma = 368, kPacked = 1472;
    std::mt19937 rng(9);
    std::vector<uint8_t> y(size_t{kLuma} * kHeight), u(size_t{kChroma} * kHeight), v(size_t{kChroma} * kHeight);
    for (auto* plane : {&y, &u, &v})
        for (uint8_t& b : *plane)
            b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> packed(size_t{kPacked} * kHeight, 0);
    ASSERT_EQ(planar->ConvertYUVPlanarToImage(packed.data(), y.data(), u.data(), v.data(), kWidth, kHeight, kPacked,
                                              kLuma, kChroma, kChroma, kUyvy),
              S_OK);
    std::vector<uint8_t> by(y.size(), 0), bu(u.size(), 0), bv(v.size(), 0);
    ASSERT_EQ(planar->ConvertImageToYUVPlanar(by.data(), bu.data(), bv.data(), packed.data(), kWidth, kHeight, kLuma,
                                              kChroma, kChroma, kPacked, kUyvy),
              S_OK);
    for (uint32_t r = 0; r < kHeight; ++r) {
        EXPECT_TRUE(std::equal(by.begin() + r * kLuma, by.begin() + r * kLuma + kWidth, y.begin() + r * kLuma)) << r;
        EXPECT_TRUE(std::equal(bu.begin() + r * kChroma, bu.begin() + r * kChroma + kWidth / 2, u.begin() + r * kChroma)) << r;
        EXPECT_TRUE(std::equal(bv.begin() + r * kChroma, bv.begin() + r * kChroma + kWidth / 2, v.begin() + r * kChroma)) << r;
    }
}

}  // namespace
