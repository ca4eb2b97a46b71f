// The stretch component in process over the real resize: planar, BGRA and
// NV12 frames are resized by it alone (the converter, a recording fake, is
// never asked) and the result holds the exact-mean rule of the area average.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "CStretchImage.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_families.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"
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

// Destination sample j of D over samples of a row of S, each step apart:
// the exact area mean must round to the output unless it is a half.
void expect_area_mean(const uint8_t* src, const uint8_t* dst, uint32_t S, uint32_t D, uint32_t step,
                      const char* what)
{
    for (uint32_t j = 0; j < D; ++j) {
        int64_t acc = 0;
        for (uint32_t x = static_cast<uint32_t>(uint64_t{j} * S / D); x < S && uint64_t{x} * D < uint64_t{j + 1} * S;
             ++x) {
            const int64_t lo = std::max<int64_t>(int64_t{x} * D, int64_t{j} * S);
            const int64_t hi = std::min<int64_t>(int64_t{x + 1} * D, int64_t{j + 1} * S);
            acc += (hi - lo) * src[size_t{x} * step];
        }
        const double e = static_cast<double>(acc) / S;
        const int got = dst[size_t{j} * step];
        ASSERT_LE(std::fabs(got - e), 0.5 + 1e-3) << what << " sample " << j;
        if (std::fabs(e - std::floor(e) - 0.5) > 1e-6) {
            ASSERT_EQ(got, std::floor(e + 0.5)) << what << " sample " << j;
        }
    }
}

TEST_F(StretchOverResize, BgraThirdWidthIsTheAreaMean)
{
    std::vector<uint8_t> src(size_t{1920} * 4 * 1080), dst(size_t{640} * 4 * 1080);
    std::mt19937_64 rng(41);
    for (auto& v : src)
        v = static_cast<uint8_t>(rng());
    ASSERT_EQ(m_stretch->StretchImage(dst.data(), src.data(), 640, 1080, 1920, 1080, 640 * 4, 1920 * 4,
                                      qvFourcc("BGRA")),
              S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 0u);
    // 3 x 640 is not below 1920: the table-driven family, resolved to the
    // last row this processor runs (the AVX2 row where there is AVX2).
    using till3 = qv_scale_bgra_image_down_horz_1till3to1_8u_namespace::impl;
    const size_t row = QuovantSoftware::select_row(till3::table.data(), till3::tableSize, qvGetCpuType());
    EXPECT_EQ(till3::p.load(), till3::table[row].pFunction) << "reached " << till3::names[row];
    if ((qvGetCpuType() & eCpu_avx2) == eCpu_avx2) {
        EXPECT_EQ(till3::names[row], "qv_scale_bgra_image_down_horz_1till3to1_8u_avx2_asm");
    }
    for (uint32_t y = 0; y < 1080; y += 7)
        for (uint32_t c = 0; c < 4; ++c)
            expect_area_mean(src.data() + size_t{y} * 1920 * 4 + c, dst.data() + size_t{y} * 640 * 4 + c, 1920, 640,
                             4, "bgra");
}

TEST_F(StretchOverResize, Nv12TwoThirdsWidthIsTheAreaMean)
{
    const size_t sLuma = size_t{1920} * 1080, dLuma = size_t{1280} * 1080;
    std::vector<uint8_t> src(sLuma * 3 / 2), dst(dLuma * 3 / 2);
    std::mt19937_64 rng(43);
    for (auto& v : src)
        v = static_cast<uint8_t>(rng());
    ASSERT_EQ(m_stretch->StretchImage(dst.data(), src.data(), 1280, 1080, 1920, 1080, 1280, 1920, qvFourcc("NV12")),
              S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 0u);
    for (uint32_t y = 0; y < 1080; y += 7)
        expect_area_mean(src.data() + size_t{y} * 1920, dst.data() + size_t{y} * 1280, 1920, 1280, 1, "luma");
    for (uint32_t y = 0; y < 540; y += 5)
        for (uint32_t c = 0; c < 2; ++c)
            expect_area_mean(src.data() + sLuma + size_t{y} * 1920 + c, dst.data() + dLuma + size_t{y} * 1280 + c,
                             960, 640, 2, "chroma");
}

// UYVY rows: luma at byte 2x + 1, chroma pairs U at 4p, V at 4p + 2.
TEST_F(StretchOverResize, UyvyDvcpro100WidthsByTheResizeAlone)
{
    std::vector<uint8_t> src(size_t{1920} * 2 * 1080), dst(size_t{1440} * 2 * 1080);
    std::mt19937_64 rng(47);
    for (auto& v : src)
        v = static_cast<uint8_t>(rng());
    ASSERT_EQ(m_stretch->StretchImage(dst.data(), src.data(), 1440, 1080, 1920, 1080, 1440 * 2, 1920 * 2,
                                      qvFourcc("UYVY")),
              S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 0u);
    // 8:6 is the area mean at 4:3 wherever that mean is not a half.
    for (uint32_t y = 0; y < 1080; y += 7) {
        const uint8_t* s = src.data() + size_t{y} * 1920 * 2;
        const uint8_t* d = dst.data() + size_t{y} * 1440 * 2;
        expect_area_mean(s + 1, d + 1, 1920, 1440, 2, "luma");
        expect_area_mean(s, d, 960, 720, 4, "U");
        expect_area_mean(s + 2, d + 2, 960, 720, 4, "V");
    }

    // 960 x 540 to 1920 x 1080 in one pass: even columns of even rows copy
    // the source (both phases 0), odd ones average their two neighbours.
    std::vector<uint8_t> small(size_t{960} * 2 * 540), big(size_t{1920} * 2 * 1080);
    for (auto& v : small)
        v = static_cast<uint8_t>(rng());
    ASSERT_EQ(m_stretch->StretchImage(big.data(), small.data(), 1920, 1080, 960, 540, 1920 * 2, 960 * 2,
                                      qvFourcc("UYVY")),
              S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 0u);
    for (uint32_t y = 0; y < 539; y += 11) {
        const uint8_t* s = small.data() + size_t{y} * 960 * 2;
        const uint8_t* d = big.data() + size_t{2 * y} * 1920 * 2;
        for (uint32_t x = 0; x + 1 < 960; ++x) {
            ASSERT_EQ(d[2 * (2 * x) + 1], s[2 * x + 1]) << x << "," << y;
            ASSERT_EQ(d[2 * (2 * x + 1) + 1], (s[2 * x + 1] + s[2 * x + 3] + 1) / 2) << x << "," << y;
        }
    }
}

// The DV codecs' UYVY ratios and the 1:2 enlargement give through the
// component exactly the bytes of each family's row 0, called directly.
TEST_F(StretchOverResize, UyvyRatiosGiveRowZerosBytes)
{
    std::printf("processor type in force: 0x%x\n", static_cast<unsigned>(qvGetCpuType()));
    struct Case {
        uint32_t sw, sh, dw, dh;
        qv_scale_packed_namespace::function_t reference;
    };
    const Case cases[] = {
        {1440, 1080, 1920, 1080, qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl::table[0].pFunction},
        {1920, 1080, 1440, 1080, qv_scale_uyvy_image_down_horz_8to6_8u_namespace::impl::table[0].pFunction},
        {1920, 1080, 1280, 1080, qv_scale_uyvy_image_down_horz_6to4_8u_namespace::impl::table[0].pFunction},
        {1280, 1080, 1920, 1080, qv_scale_uyvy_image_up_horz_4to6_8u_namespace::impl::table[0].pFunction},
        {960, 1080, 1280, 1080, qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl::table[0].pFunction},
        {960, 540, 1920, 1080, qv_scale_yxyz_image_up_1to2_8u_namespace::impl::table[0].pFunction},
    };
    std::mt19937_64 rng(53);
    for (const Case& c : cases) {
        std::vector<uint8_t> src(size_t{c.sw} * 2 * c.sh), got(size_t{c.dw} * 2 * c.dh, 0x11),
            want(size_t{c.dw} * 2 * c.dh, 0x11);
        for (auto& v : src)
            v = static_cast<uint8_t>(rng());
        FakeServices::Get().Reset();
        ASSERT_EQ(m_stretch->StretchImage(got.data(), src.data(), c.dw, c.dh, c.sw, c.sh, c.dw * 2, c.sw * 2,
                                          qvFourcc("UYVY")),
                  S_OK);
        EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 0u);
        IMAGE s{}, d{};
        s.format = {QV_FORMAT_UYVY, {c.sw, c.sh}, 0, 0, {}};
        s.pvPlane[0] = src.data();
        s.planeStride[0] = static_cast<ptrdiff_t>(c.sw) * 2;
        d.format = {QV_FORMAT_UYVY, {c.dw, c.dh}, 0, 0, {}};
        d.pvPlane[0] = want.data();
        d.planeStride[0] = static_cast<ptrdiff_t>(c.dw) * 2;
        c.reference(&d, &s);
        size_t first = 0;
        while (first < got.size() && got[first] == want[first])
            ++first;
        EXPECT_EQ(first, got.size()) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh
                                     << ": first differing byte " << first;
    }
}

TEST_F(StretchOverResize, UyvyHalfBothWaysGoesToTheConverter)
{
    std::vector<uint8_t> src(size_t{720} * 2 * 576, 0x40), dst(size_t{360} * 2 * 288, 0x11);
    ASSERT_EQ(m_stretch->StretchImage(dst.data(), src.data(), 360, 288, 720, 576, 360 * 2, 720 * 2, qvFourcc("UYVY")),
              S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvCreateImageConverter.ConvertImage"), 1u);
}

} // namespace
