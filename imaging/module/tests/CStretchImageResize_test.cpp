// The stretch component in process over the real resize: planar frames are
// resized by it alone (the converter, a recording fake, is never asked) and
// the result holds the exact-mean rule of the area average.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "CStretchImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_service_fakes.h"

namespace {

using qvfakes::FakeServices;

struct I420 {
    uint32_t w, h;
    std::vector<uint8_t> px;
    I420(uint32_t width, uint32_t height) : w(width), h(height), px(size_t{width} * height * 3 / 2) {}
    uint8_t* plane(int p) { return px.data() + (p == 0 ? 0 : size_t{w} * h + (p - 1) * size_t{w / 2} * (h / 2)); }
    uint32_t pw(int p) const { return p == 0 ? w : w / 2; }
    uint32_t ph(int p) const { return p == 0 ? h : h / 2; }
};

class StretchOverResize : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::Get().Reset();
        qvcvitest::CreateInProcess<qvcvi::IStretchImage>(&qvcvi::CreateStretchImageFactory, m_stretch);
        ASSERT_TRUE(m_stretch.get() != nullptr);
        for (int p = 0; p < 3; ++p)
            for (uint32_t y = 0; y < m_src.ph(p); ++y)
                for (uint32_t x = 0; x < m_src.pw(p); ++x)
                    m_src.plane(p)[size_t{y} * m_src.pw(p) + x] =
                        static_cast<uint8_t>((x * 7 + y * 13 + p * 50 + ((x * y) >> 5)) & 0xff);
    }
    void TearDown() override
    {
        m_stretch.Release();
        FakeServices::Get().Reset();
    }
    qv::QVSmartPtr<qvcvi::IStretchImage> m_stretch;
    I420 m_src{1920, 1080};
};

TEST_F(StretchOverResize, HalfWidthIsThePairAverage)
{
    I420 dst(960, 1080);
    ASSERT_EQ(m_stretch->StretchImage(dst.plane(0), m_src.plane(0), 960, 1080, 1920, 1080, 960, 1920,
                                      qvFourcc("IYUV")),
              S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 0u);
    for (int p = 0; p < 3; ++p)
        for (uint32_t y = 0; y < dst.ph(p); ++y)
            for (uint32_t x = 0; x < dst.pw(p); ++x) {
                const uint8_t* s = m_src.plane(p) + size_t{y} * m_src.pw(p) + 2 * x;
                ASSERT_EQ(dst.plane(p)[size_t{y} * dst.pw(p) + x], (s[0] + s[1] + 1) / 2)
                    << "plane " << p << " " << x << "," << y;
            }
}

TEST_F(StretchOverResize, HalfHeightStaysInsideTheAreaBound)
{
    I420 dst(1920, 540);
    ASSERT_EQ(m_stretch->StretchImage(dst.plane(0), m_src.plane(0), 1920, 540, 1920, 1080, 1920, 1920,
                                      qvFourcc("IYUV")),
              S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 0u);
    for (int p = 0; p < 3; ++p)
        for (uint32_t y = 0; y < dst.ph(p); ++y)
            for (uint32_t x = 0; x < dst.pw(p); ++x) {
                const uint32_t sw = m_src.pw(p);
                const double exact = (m_src.plane(p)[size_t{2 * y} * sw + x] + m_src.plane(p)[size_t{2 * y + 1} * sw + x]) / 2.0;
                const double diff = dst.plane(p)[size_t{y} * dst.pw(p) + x] - exact;
                // 2:1 has an exact multiplier; only the Q16 partial weights cut.
                ASSERT_LE(diff, 0.5) << "plane " << p;
                ASSERT_GE(diff, -1.5) << "plane " << p;
            }
}

} // namespace
