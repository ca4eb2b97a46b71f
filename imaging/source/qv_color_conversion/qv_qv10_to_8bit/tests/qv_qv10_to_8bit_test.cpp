// QV10 to 8-bit: the worked group in every order and into Y400, truncation
// of the two low bits, the NV12 rounded mean; through the reference and the
// selected row, at width 2 and widths that take the vector steps, with
// source rows ending at a guard page.
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::PlaneLayout;
using qvts::Sample;
using kernel_t = void (*)(const IMAGE*, const IMAGE*);

template <class Impl>
void selected(const IMAGE* pDestination, const IMAGE* pSource)
{
    Impl::p(pDestination, pSource);
}

std::unique_ptr<GuardedImage> image_of(eColorFormat f, uint32_t w, uint32_t h, const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT format{f, {w, h}, 2, 2, DEFAULT};
    auto image = std::make_unique<GuardedImage>(format, layout);
    image->fill(0x5A);
    return image;
}

// Every group of every row is the given five bytes.
std::unique_ptr<GuardedImage> qv10_of(uint32_t w, uint32_t h, const std::array<uint8_t, 5>& top,
                                      const std::array<uint8_t, 5>& bottom)
{
    auto src = image_of(QV_FORMAT_QV10, w, h, {0, false, qvts::kEndAtGuard});
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t j = 0; j < w / 2; ++j)
            std::memcpy(src->plane(0).row(y) + 5 * j, (y % 2 ? bottom : top).data(), 5);
    return src;
}

constexpr std::array<uint8_t, 5> kWorked = {0x00, 0x02, 0xF1, 0x3F, 0xEB}; // U 0x200 Y0 0x040 V 0x3FF Y1 0x3AC

TEST(Qv10To8bit, WorkedGroupInEveryOrder)
{
    struct Case {
        eColorFormat to;
        std::vector<uint8_t> pair;
    };
    const Case kCases[] = {
        {QV_FORMAT_UYVY, {0x80, 0x10, 0xFF, 0xEB}},
        {QV_FORMAT_YUY2, {0x10, 0x80, 0xEB, 0xFF}},
        {QV_FORMAT_YVYU, {0x10, 0xFF, 0xEB, 0x80}},
        {QV_FORMAT_Y400, {0x10, 0xEB}},
    };
    for (const Case& c : kCases)
        for (const uint32_t w : {2u, 16u, 34u, 66u})
            for (const kernel_t k : {c.to == QV_FORMAT_Y400 ? qv_convert_qv10_to_y400_16u8u_reference : qv_convert_qv10_to_xyzy_16u8u_reference,
                                     c.to == QV_FORMAT_Y400 ? selected<qv_convert_qv10_to_y400_16u8u_namespace::impl>
                                                            : selected<qv_convert_qv10_to_xyzy_16u8u_namespace::impl>}) {
                SCOPED_TRACE(std::to_string(c.to) + " w" + std::to_string(w) + (k == selected<qv_convert_qv10_to_xyzy_16u8u_namespace::impl> || k == selected<qv_convert_qv10_to_y400_16u8u_namespace::impl> ? " selected" : " reference"));
                auto src = qv10_of(w, 3, kWorked, kWorked);
                auto dst = image_of(c.to, w, 3);
                k(dst->image(), src->image());
                EXPECT_EQ(src->damage(), "");
                EXPECT_EQ(dst->damage(), "");
                for (uint32_t y = 0; y < 3; ++y)
                    for (uint32_t j = 0; j < w / 2; ++j)
                        ASSERT_EQ(0, std::memcmp(dst->plane(0).row(y) + c.pair.size() * j, c.pair.data(), c.pair.size()))
                            << "row " << y << " pair " << j;
            }
}

// 0x3FF keeps 0xFF, 0x003 becomes 0: the low bits are dropped.
TEST(Qv10To8bit, TruncatesLowBits)
{
    // U 0x003, Y0 0x3FF, V 0x003, Y1 0x3FF.
    const std::array<uint8_t, 5> group = {0x03, 0xFC, 0x3F, 0xC0, 0xFF};
    for (const kernel_t k : {qv_convert_qv10_to_xyzy_16u8u_reference, selected<qv_convert_qv10_to_xyzy_16u8u_namespace::impl>}) {
        auto src = qv10_of(40, 1, group, group);
        auto dst = image_of(QV_FORMAT_YUY2, 40, 1);
        k(dst->image(), src->image());
        const uint8_t want[4] = {0xFF, 0x00, 0xFF, 0x00};
        for (uint32_t j = 0; j < 20; ++j)
            ASSERT_EQ(0, std::memcmp(dst->plane(0).row(0) + 4 * j, want, 4)) << "pair " << j;
    }
}

// Truncated U of 0x10 and 0x11 average to 0x11 (half up); 0x10 and 0x12 to 0x11.
TEST(Qv10To8bit, Nv12ChromaMeanRoundsUp)
{
    // U at 8 bits u8 is field u >> 2; V follows the same value; luma 0x040.
    const auto group_of = [](uint32_t u8) {
        const uint64_t bits = uint64_t{u8 << 2} | uint64_t{0x040} << 10 | uint64_t{u8 << 2} << 20 | uint64_t{0x040} << 30;
        std::array<uint8_t, 5> g{};
        for (int i = 0; i < 5; ++i)
            g[i] = static_cast<uint8_t>(bits >> (8 * i));
        return g;
    };
    for (const uint32_t second : {0x11u, 0x12u})
        for (const kernel_t k : {qv_convert_qv10_to_nv12_16u8u_reference, selected<qv_convert_qv10_to_nv12_16u8u_namespace::impl>})
            for (const uint32_t w : {2u, 34u}) {
                auto src = qv10_of(w, 4, group_of(0x10), group_of(second));
                auto dst = image_of(QV_FORMAT_NV12, w, 4);
                k(dst->image(), src->image());
                EXPECT_EQ(dst->damage(), "");
                const PixelAccess out(*dst->image());
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < w; ++x) {
                        ASSERT_EQ(out.get(Sample::Y, x, y), 0x10u);
                        ASSERT_EQ(out.get(Sample::U, x, y), 0x11u) << "second " << second << " x" << x;
                        ASSERT_EQ(out.get(Sample::V, x, y), 0x11u);
                    }
            }
}

} // namespace
