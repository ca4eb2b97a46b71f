// The conversion component over the real front end with the board-block and
// Y41P sources: which pairs CheckConversion accepts, the Y16 frame and
// field-pair paths into planar 4:2:0 (the frame against libyuv through the
// same samples in UYVY order), and UYVY into BGRA through ConvertImage
// against the reference row.
#include <gtest/gtest.h>

#include "CConvertImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include <libyuv.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

// The destinations of each source, as data.
const std::set<int> kY16Served = {QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU,
                                  QV_FORMAT_Y16,  QV_FORMAT_Y16A, QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12,
                                  QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4};
const std::set<int> kY41PServed = {QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2,
                                   QV_FORMAT_YVYU, QV_FORMAT_Y16,  QV_FORMAT_Y41P};

const std::set<int>* served_by(eColorFormat source)
{
    static const std::set<int> y32 = {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y32};
    static const std::set<int> y32a = {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y32A};
    switch (source) {
    case QV_FORMAT_Y16:
    case QV_FORMAT_Y16A: return &kY16Served;
    case QV_FORMAT_Y32:
    case QV_FORMAT_Y32_2: return &y32;
    case QV_FORMAT_Y32A:
    case QV_FORMAT_Y32A_2: return &y32a;
    case QV_FORMAT_Y41P: return &kY41PServed;
    default: return nullptr;
    }
}

TEST(ConvertImageBoardBlock, CheckConversionAcceptsExactlyTheServedPairs)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);
    size_t sources = 0;
    for (const COLOR_FORMAT_ID& source : ColorFormatTable) {
        const std::set<int>* served = served_by(source.colorFormat);
        if (!served)
            continue;
        ++sources;
        for (const COLOR_FORMAT_ID& destination : ColorFormatTable) {
            const bool expected = served->count(destination.colorFormat) != 0;
            EXPECT_EQ(colour->CheckConversion(destination.formatId, source.formatId), expected ? S_OK : E_FAIL)
                << "id " << destination.formatId << " from id " << source.formatId;
        }
    }
    EXPECT_GE(sources, 3u);
}

// A Y16 frame of random samples; its samples again in UYVY order, written
// from the block layout by hand.
struct Y16Frame {
    static constexpr uint32_t kWidth = 64, kHeight = 8, kPitch = 2 * kWidth + 32;
    std::vector<uint8_t> y16 = std::vector<uint8_t>(size_t{kPitch} * kHeight);
    std::vector<uint8_t> uyvy = std::vector<uint8_t>(size_t{2 * kWidth} * kHeight);
    explicit Y16Frame(uint32_t seed)
    {
        std::mt19937 rng(seed);
        for (uint8_t& b : y16)
            b = static_cast<uint8_t>(rng());
        for (uint32_t r = 0; r < kHeight; ++r)
            for (uint32_t x = 0; x < kWidth; x += 2) {
                const uint8_t* block = &y16[size_t{r} * kPitch + (x / 16) * 32];
                uint8_t* pair = &uyvy[size_t{r} * 2 * kWidth + 2 * x];
                pair[0] = block[16 + (x % 16) / 2];
                pair[1] = block[x % 16];
                pair[2] = block[24 + (x % 16) / 2];
                pair[3] = block[x % 16 + 1];
            }
    }
};

TEST(ConvertImageBoardBlock, Y16FrameIntoPlanar420EqualsLibyuv)
{
    qv::QVSmartPtr<qvcvi::IConvertImageToYUV420Planar> to420;
    qvcvitest::CreateInProcess<qvcvi::IConvertImageToYUV420Planar>(&qvcvi::CreateConvertImageFactory, to420);
    ASSERT_TRUE(to420.get() != nullptr);
    const Y16Frame f(5);
    constexpr uint32_t w = Y16Frame::kWidth, h = Y16Frame::kHeight;
    std::vector<uint8_t> y(w * h), u(w * h / 4), v(w * h / 4);
    std::vector<uint8_t> py = y, pu = u, pv = v;
    ASSERT_EQ(to420->ConvertImageToYUV420Planar(y.data(), u.data(), v.data(), const_cast<uint8_t*>(f.y16.data()), w, h,
                                                w, w / 2, w / 2, Y16Frame::kPitch, qvFourcc("Y16")),
              S_OK);
    ASSERT_EQ(libyuv::UYVYToI420(f.uyvy.data(), 2 * w, py.data(), w, pu.data(), w / 2, pv.data(), w / 2, w, h), 0);
    EXPECT_EQ(y, py);
    EXPECT_EQ(u, pu);
    EXPECT_EQ(v, pv);
}

// Two fields: the first fills the even rows of every plane, the second the
// odd ones, each converted as a frame of its own.
TEST(ConvertImageBoardBlock, Y16FieldPairInterleavesTwoFieldFrames)
{
    qv::QVSmartPtr<qvcvi::IConvertImageToYUV420Planar> to420;
    qvcvitest::CreateInProcess<qvcvi::IConvertImageToYUV420Planar>(&qvcvi::CreateConvertImageFactory, to420);
    ASSERT_TRUE(to420.get() != nullptr);
    const Y16Frame first(7), second(9);
    constexpr uint32_t w = Y16Frame::kWidth, fh = Y16Frame::kHeight;
    std::vector<uint8_t> y(w * 2 * fh), u(w * fh / 2), v(w * fh / 2);
    ASSERT_EQ(to420->ConvertImageToYUV420Planar2(y.data(), u.data(), v.data(), const_cast<uint8_t*>(first.y16.data()),
                                                 const_cast<uint8_t*>(second.y16.data()), w, 2 * fh, w, w / 2, w / 2,
                                                 Y16Frame::kPitch, qvFourcc("Y16")),
              S_OK);
    for (int field = 0; field < 2; ++field) {
        const Y16Frame& f = field == 0 ? first : second;
        std::vector<uint8_t> fy(w * fh), fu(w * fh / 4), fv(w * fh / 4);
        ASSERT_EQ(to420->ConvertImageToYUV420Planar(fy.data(), fu.data(), fv.data(), const_cast<uint8_t*>(f.y16.data()),
                                                    w, fh, w, w / 2, w / 2, Y16Frame::kPitch, qvFourcc("Y16")),
                  S_OK);
        for (uint32_t r = 0; r < fh; ++r)
            EXPECT_EQ(std::memcmp(&y[(2 * r + field) * w], &fy[r * w], w), 0) << "luma row " << r << " field " << field;
        for (uint32_t r = 0; r < fh / 2; ++r) {
            EXPECT_EQ(std::memcmp(&u[(2 * r + field) * w / 2], &fu[r * w / 2], w / 2), 0) << "U row " << r;
            EXPECT_EQ(std::memcmp(&v[(2 * r + field) * w / 2], &fv[r * w / 2], w / 2), 0) << "V row " << r;
        }
    }
}

TEST(ConvertImageBoardBlock, UyvyIntoBgraEqualsTheReferenceRow)
{
    qv::QVSmartPtr<qvcvi::IColorConversion> colour;
    qvcvitest::CreateInProcess<qvcvi::IColorConversion>(&qvcvi::CreateConvertImageFactory, colour);
    ASSERT_TRUE(colour.get() != nullptr);
    constexpr int kWidth = 722, kHeight = 5, kSourcePitch = 1448, kPitch = 722 * 4 + 12;
    std::vector<uint8_t> source(size_t{kSourcePitch} * kHeight);
    std::mt19937 rng(21);
    for (uint8_t& b : source)
        b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> got(size_t{kPitch} * kHeight, 0x5A), want = got;
    uint8_t* dstPlanes[4] = {got.data(), nullptr, nullptr, nullptr};
    const int32_t dstPitches[4] = {kPitch, 0, 0, 0};
    const uint8_t* srcPlanes[4] = {source.data(), nullptr, nullptr, nullptr};
    const int32_t srcPitches[4] = {kSourcePitch, 0, 0, 0};
    ASSERT_EQ(colour->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, kWidth, kHeight, qvFourcc("BGRA"),
                                   qvFourcc("UYVY")),
              S_OK);
    IMAGE d{}, s{};
    d.format = {QV_FORMAT_BGRA, {kWidth, kHeight}, 0, 0, DEFAULT};
    s.format = {QV_FORMAT_UYVY, {kWidth, kHeight}, 0, 0, DEFAULT};
    d.pvPlane[0] = want.data();
    d.planeStride[0] = kPitch;
    s.pvPlane[0] = source.data();
    s.planeStride[0] = kSourcePitch;
    qv_convert_uyvy_to_bgra_8u_reference(&d, &s, 255);
    EXPECT_EQ(got, want);
}

} // namespace
