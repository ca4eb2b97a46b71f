// NV12 into Y16 blocks, judged by a model written from the two layouts:
// every sample read and written through PixelAccess (held against
// libavutil). Chroma is sited on the upper row of each pair: row 2k takes
// chroma row k, row 2k+1 the mean of rows k and k+1 rounded half up, and
// the last pair chroma row h/2-1 unchanged.
#include "qv_color_conversion/qv_from_420/qv_from_420_families.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::Sample;

IMAGE_FORMAT Format(eColorFormat code, uint32_t width, uint32_t height)
{
    return IMAGE_FORMAT{code, {width, height}, 0, 0, DEFAULT};
}

// The chroma sample output row r of a height-h image gets from a 4:2:0
// source, column x.
uint32_t Expected(const PixelAccess& in, Sample c, uint32_t x, uint32_t r, uint32_t h)
{
    const uint32_t k = r / 2;
    const uint32_t here = in.get(c, x, 2 * k);
    if (r % 2 == 0 || 2 * k + 2 >= h)
        return here;
    return (here + in.get(c, x, 2 * k + 2) + 1) >> 1;
}

TEST(Nv12ToY16Values, LumaCopiedChromaSitedOnTheUpperRow)
{
    using impl = qv_convert_nv12_to_y16_8u_namespace::impl;
    std::mt19937_64 rng(85);
    for (const uint32_t width : {16u, 32u, 80u})
        for (const uint32_t height : {2u, 4u, 6u, 12u})
            for (const qvts::PlaneLayout layout : {qvts::PlaneLayout{}, qvts::PlaneLayout{5, false, 0},
                                                    qvts::PlaneLayout{0, true, 0}}) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " padding " << layout.padding
                                                << (layout.negativeStride ? " bottom-up" : ""));
                GuardedImage s(Format(QV_FORMAT_NV12, width, height), layout);
                s.fill_random(rng);
                GuardedImage d(Format(QV_FORMAT_Y16, width, height), layout);
                d.fill_random(rng);
                impl::p(d.image(), s.image());
                const PixelAccess in(*s.image()), out(*d.image());
                for (uint32_t y = 0; y < height; ++y)
                    for (uint32_t x = 0; x < width; ++x) {
                        ASSERT_EQ(out.get(Sample::Y, x, y), in.get(Sample::Y, x, y)) << x << "," << y;
                        if (x % 2 == 0) {
                            for (const Sample c : {Sample::U, Sample::V})
                                ASSERT_EQ(out.get(c, x, y), Expected(in, c, x, y, height))
                                    << (c == Sample::U ? "U " : "V ") << x << "," << y;
                        }
                    }
                EXPECT_EQ(d.damage(), "");
            }
}

// U and V of a pair differ everywhere, so a swapped byte or a chroma row
// read one pair early shows; the interpolated row rounds 255 over 0 to 128.
TEST(Nv12ToY16Values, WorkedFourRowImage)
{
    using impl = qv_convert_nv12_to_y16_8u_namespace::impl;
    GuardedImage s(Format(QV_FORMAT_NV12, 16, 4), qvts::PlaneLayout{});
    GuardedImage d(Format(QV_FORMAT_Y16, 16, 4), qvts::PlaneLayout{});
    const PixelAccess in(*s.image());
    for (uint32_t x = 0; x < 16; x += 2) {
        in.set(Sample::U, x, 0, 255);
        in.set(Sample::V, x, 0, 10 + x);
        in.set(Sample::U, x, 2, 0);
        in.set(Sample::V, x, 2, 40 + x);
    }
    impl::p(d.image(), s.image());
    const PixelAccess out(*d.image());
    const uint32_t wantU[] = {255, 128, 0, 0};
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 16; x += 2) {
            EXPECT_EQ(out.get(Sample::U, x, y), wantU[y]) << x << "," << y;
            const uint32_t wantV[] = {10 + x, 25 + x, 40 + x, 40 + x};
            EXPECT_EQ(out.get(Sample::V, x, y), wantV[y]) << x << "," << y;
        }
}

} // namespace
