// Y16X blocks into I420, judged by a model written from the two layouts:
// every sample read and written through PixelAccess (held against
// libavutil), each chroma byte the mean of the row pair rounded half up.
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::Sample;

// Checks the block conversion, called through impl::p, against values worked out pixel by pixel.
// Format describes the images, Mean gives the expected chroma, and PixelAccess finds each sample,
// so the tests do not repeat the offsets used by the row. The first test sweeps sizes and plane
// layouts over random bytes; the second fixes two rounding cases that can be checked by hand.
IMAGE_FORMAT Format(eColorFormat code, uint32_t width, uint32_t height)
{
    return IMAGE_FORMAT{code, {width, height}, 0, 0, DEFAULT};
}

uint32_t Mean(uint32_t a, uint32_t b) { return (a + b + 1) >> 1; }

TEST(Y16xToI420Values, LumaCopiedChromaTheRoundedMeanOfEachRowPair)
{
    using impl = qv_convert_y16x_to_i420_8u_namespace::impl;
    // The fixed seed repeats the same bytes on every run. The generator is shared by all cases, so
    // adding or reordering sizes changes the data of those that follow.
    std::mt19937_64 rng(85);
    // Widths are multiples of 16 and heights are even because the row converts whole blocks and
    // row pairs; 80x10 is five blocks by five pairs.
    for (const uint32_t width : {16u, 32u, 80u})
        for (const uint32_t height : {2u, 4u, 10u})
            for (const qvts::PlaneLayout layout : {qvts::PlaneLayout{}, qvts::PlaneLayout{7, false, 0},
                                                    qvts::PlaneLayout{0, true, 0}}) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " padding " << layout.padding
                                                << (layout.negativeStride ? " bottom-up" : ""));
                GuardedImage s(Format(QV_FORMAT_Y16A, width, height), layout);
                s.fill_random(rng);
                GuardedImage d(Format(QV_FORMAT_I420, width, height), layout);
                // Random bytes in the destination make a sample that the conversion fails to write
                // likely to show up as a mismatch.
                d.fill_random(rng);
                const PixelAccess in(*s.image());
                // The alpha bytes are not read: any values give the same output.
                for (uint32_t y = 0; y < height; ++y)
                    for (uint32_t x = 0; x < width; ++x)
                        in.set(Sample::A, x, y, (x * 7 + y) & 0xFF);
                impl::p(d.image(), s.image());
                const PixelAccess out(*d.image());
                for (uint32_t y = 0; y < height; ++y)
                    for (uint32_t x = 0; x < width; ++x) {
                        ASSERT_EQ(out.get(Sample::Y, x, y), in.get(Sample::Y, x, y)) << x << "," << y;
                        // Chroma is compared once per 2x2 pixels. The source already shares it
                        // between two columns, so only rows y and y + 1 enter the mean.
                        if (x % 2 == 0 && y % 2 == 0) {
                            for (const Sample c : {Sample::U, Sample::V})
                                ASSERT_EQ(out.get(c, x, y), Mean(in.get(c, x, y), in.get(c, x, y + 1)))
                                    << (c == Sample::U ? "U " : "V ") << x << "," << y;
                        }
                    }
                EXPECT_EQ(d.damage(), "");
            }
}

// Chroma at the extremes: 255 over 0 rounds up to 128, 254 over 255 to 255.
TEST(Y16xToI420Values, MeansRoundHalfUp)
{
    using impl = qv_convert_y16x_to_i420_8u_namespace::impl;
    // 16x2 is the smallest picture the row converts: one block in each of two rows, giving 8 U and
    // 8 V bytes.
    GuardedImage s(Format(QV_FORMAT_Y16A, 16, 2), qvts::PlaneLayout{});
    GuardedImage d(Format(QV_FORMAT_I420, 16, 2), qvts::PlaneLayout{});
    const PixelAccess in(*s.image());
    for (uint32_t x = 0; x < 16; x += 2) {
        in.set(Sample::U, x, 0, 255);
        in.set(Sample::U, x, 1, 0);
        in.set(Sample::V, x, 0, 254);
        in.set(Sample::V, x, 1, 255);
    }
    impl::p(d.image(), s.image());
    const PixelAccess out(*d.image());
    for (uint32_t x = 0; x < 16; x += 2) {
        // A truncating mean would give 127 here and 254 for V.
        EXPECT_EQ(out.get(Sample::U, x, 0), 128u);
        EXPECT_EQ(out.get(Sample::V, x, 0), 255u);
    }
}

} // namespace
