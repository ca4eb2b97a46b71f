// The board-block to BGR references: the worked cases, and exact
// equalities with the 4:2:2 references through blocks written by the
// packed-to-block repacking (the pair numbered across block boundaries),
// alpha carried or ignored, and the second sample set read where each
// kernel reads it.
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_rows.h"
#include "qv_color_conversion/qv_board_block/qv_board_block_rows.h"
#include "qv_color_conversion/tests/qv_yuv_rgb_test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace yuv_rgb_test;

namespace {

struct BlockKernel {
    const char* name;
    kernel_t call;
    eColorFormat samples; // the format whose samples the kernel reads
    bool fourBytes, copiesAlpha;
};
// y32x_to_bgrx reads the second set of a Y32A buffer by itself.
const BlockKernel kKernels[] = {
    {"y16_to_bgr", qv_convert_y16_to_bgr_8u_reference, QV_FORMAT_Y16, false, false},
    {"y16_to_bgrx", qv_convert_y16_to_bgrx_8u_reference, QV_FORMAT_Y16, true, false},
    {"y16a_to_bgra", qv_convert_y16a_to_bgra_8u_reference, QV_FORMAT_Y16A, true, true},
    {"y16x_to_bgr", qv_convert_y16x_to_bgr_8u_reference, QV_FORMAT_Y16A, false, false},
    {"y32_to_bgr", qv_convert_y32_to_bgr_8u_reference, QV_FORMAT_Y32, false, false},
    {"y32_to_bgrx", qv_convert_y32_to_bgrx_8u_reference, QV_FORMAT_Y32, true, false},
    {"y32a_to_bgra", qv_convert_y32a_to_bgra_8u_reference, QV_FORMAT_Y32A, true, true},
    {"y32x_to_bgr", qv_convert_y32x_to_bgr_8u_reference, QV_FORMAT_Y32A, false, false},
    {"y32x_to_bgrx", qv_convert_y32x_to_bgrx_8u_reference, QV_FORMAT_Y32A_2, true, false},
};

eColorFormat rgb_format(const BlockKernel& k)
{
    return k.fourBytes ? QV_FORMAT_BGRA : QV_FORMAT_BGR;
}

const eColorSpace kAllSpaces[] = {DEFAULT,  ITUR_BT601_5, ITUR_BT709_5, ITUR_BT2020, ITUR_BT601_5_FULL_RANGE,
                                  GRAYSCALE, UNKNOWN};

// Odd line offsets, padding and bottom-up storage for the block source.
const PlaneLayout kLayouts[] = {{0, false, 0}, {5, false, 3}, {0, true, 1}, {16, true, qvts::kEndAtGuard}};

void fill_yuv(const IMAGE& image, std::mt19937_64& rng, bool alpha)
{
    const PixelAccess a(image);
    const qvSize size = image.format.dimension;
    for (uint32_t y = 0; y < size.height; ++y)
        for (uint32_t x = 0; x < size.width; ++x) {
            a.set(Sample::Y, x, y, uint32_t(rng() & 255));
            if (x % 2 == 0) {
                a.set(Sample::U, x, y, uint32_t(rng() & 255));
                a.set(Sample::V, x, y, uint32_t(rng() & 255));
            }
            if (alpha)
                a.set(Sample::A, x, y, uint32_t(rng() & 255));
        }
}

// Copies the Y, U and V samples of one image into another of the same size.
void copy_yuv(const IMAGE& to, const IMAGE& from)
{
    const PixelAccess t(to), f(from);
    for (uint32_t y = 0; y < from.format.dimension.height; ++y)
        for (uint32_t x = 0; x < from.format.dimension.width; ++x)
            for (Sample s : {Sample::Y, Sample::U, Sample::V})
                t.set(s, x, y, f.get(s, x, y));
}

bool same_rgb(GuardedImage& a, GuardedImage& b, uint32_t w, uint32_t h, std::string& where)
{
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            if (bgr_at(a, x, y) != bgr_at(b, x, y)) {
                where = "pixel " + std::to_string(x) + " row " + std::to_string(y);
                return false;
            }
    return true;
}

// Pixel 15 of a one-block row uses pair 7 alone; of a two-block row the
// mean with block 1's pair 0, keeping the half of 100 + 101 (BT.601).
TEST(BoardBlockToBgr, WorkedCases)
{
    struct Case {
        uint32_t width;
        int secondBlockU;
        std::array<int, 3> pixel15;
    };
    const Case cases[] = {{16, 0, {41, 109, 98}}, {32, 101, {42, 109, 98}}};
    for (const BlockKernel& k : kKernels)
        for (const Case& c : cases) {
            auto src = make_image(k.samples, c.width, 1, ITUR_BT601_5);
            const PixelAccess a(*src->image());
            for (uint32_t x = 0; x < c.width; ++x) {
                a.set(Sample::Y, x, 0, 100);
                a.set(Sample::U, x, 0, x < 16 ? 100 : uint32_t(c.secondBlockU));
                a.set(Sample::V, x, 0, 128);
                if (k.copiesAlpha)
                    a.set(Sample::A, x, 0, x);
            }
            auto dst = make_image(rgb_format(k), c.width, 1);
            dst->fill(0x5A);
            k.call(dst->image(), src->image());
            EXPECT_EQ(bgr_at(*dst, 15, 0), c.pixel15) << k.name << " width " << c.width;
            if (k.fourBytes) {
                EXPECT_EQ(rgb(*dst, 15, 0)[3], k.copiesAlpha ? 15 : 255) << k.name;
            }
            EXPECT_EQ(dst->damage(), "") << k.name;
        }
}

// Y 235 and Y 16 with neutral chroma are white and black in both limited
// ranges; the grey matrix gives B = G = R whatever the chroma.
TEST(BoardBlockToBgr, LevelsAndGrey)
{
    std::mt19937_64 rng(qvts::test_seed() + 40);
    for (const BlockKernel& k : kKernels) {
        for (eColorSpace space : {ITUR_BT601_5, ITUR_BT709_5})
            for (auto [luma, out] : {std::pair{235, 255}, std::pair{16, 0}}) {
                auto src = make_image(k.samples, 32, 2, space);
                const PixelAccess a(*src->image());
                for (uint32_t y = 0; y < 2; ++y)
                    for (uint32_t x = 0; x < 32; ++x)
                        a.set(Sample::Y, x, y, luma), a.set(Sample::U, x, y, 128), a.set(Sample::V, x, y, 128);
                auto dst = make_image(rgb_format(k), 32, 2);
                k.call(dst->image(), src->image());
                for (uint32_t y = 0; y < 2; ++y)
                    for (uint32_t x = 0; x < 32; ++x)
                        ASSERT_EQ(bgr_at(*dst, x, y), (std::array<int, 3>{out, out, out})) << k.name;
            }
        auto src = make_image(k.samples, 48, 3, GRAYSCALE);
        fill_yuv(*src->image(), rng, k.copiesAlpha);
        auto dst = make_image(rgb_format(k), 48, 3);
        k.call(dst->image(), src->image());
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 48; ++x) {
                const auto p = bgr_at(*dst, x, y);
                ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << k.name << " x " << x;
            }
    }
}

// UYVY written into Y16 blocks by the repacking reference converts exactly
// as UYVY does, pixel 15 across block boundaries included; so do the same
// samples in every other block layout, whatever the alpha and set-2 bytes.
TEST(BoardBlockToBgr, EqualsPacked422)
{
    std::mt19937_64 rng(qvts::test_seed() + 41);
    size_t n = 0;
    for (uint32_t width : {16u, 32u, 48u, 80u})
        for (uint32_t height : {1u, 3u})
            for (eColorSpace space : kAllSpaces) {
                const PlaneLayout layout = kLayouts[n++ % std::size(kLayouts)];
                auto uyvy = make_image(QV_FORMAT_UYVY, width, height, space);
                uyvy->fill_random(rng);
                auto y16 = make_image(QV_FORMAT_Y16, width, height, space, layout);
                qv_convert_uyvy_to_y16_8u_reference(y16->image(), uyvy->image());
                for (int four = 0; four < 2; ++four) {
                    const eColorFormat out = four ? QV_FORMAT_BGRA : QV_FORMAT_BGR;
                    auto expected = make_image(out, width, height);
                    if (four)
                        qv_convert_uyvy_to_bgra_8u_reference(expected->image(), uyvy->image(), 255);
                    else
                        qv_convert_uyvy_to_bgr_8u_reference(expected->image(), uyvy->image());
                    for (const BlockKernel& k : kKernels) {
                        if (k.fourBytes != bool(four))
                            continue;
                        auto src = make_image(k.samples, width, height, space, layout);
                        src->fill_random(rng); // alpha, set-2 or set-1 bytes the kernel must not read
                        copy_yuv(*src->image(), *y16->image());
                        auto dst = make_image(out, width, height, DEFAULT, layout);
                        k.call(dst->image(), src->image());
                        std::string where;
                        EXPECT_TRUE(same_rgb(*dst, *expected, width, height, where))
                            << k.name << " w" << width << " h" << height << " space " << space << ": " << where;
                        EXPECT_EQ(dst->damage(), "") << k.name;
                        if (!four || k.copiesAlpha)
                            continue;
                        for (uint32_t y = 0; y < height; ++y)
                            for (uint32_t x = 0; x < width; ++x)
                                ASSERT_EQ(rgb(*dst, x, y)[3], 255) << k.name;
                    }
                }
            }
}

// The alpha kernels copy each pixel's alpha, source row r to row H - 1 - r.
TEST(BoardBlockToBgr, AlphaCopiedUnchanged)
{
    std::mt19937_64 rng(qvts::test_seed() + 42);
    for (const BlockKernel& k : kKernels) {
        if (!k.copiesAlpha)
            continue;
        auto src = make_image(k.samples, 32, 3, DEFAULT, kLayouts[2]);
        fill_yuv(*src->image(), rng, true);
        auto dst = make_image(QV_FORMAT_BGRA, 32, 3);
        k.call(dst->image(), src->image());
        const PixelAccess a(*src->image());
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                ASSERT_EQ(rgb(*dst, x, 2 - y)[3], a.get(Sample::A, x, y)) << k.name << " x " << x << " y " << y;
    }
}

// Set 2 of a Y32 buffer: unread by a Y32 conversion; read at the plane
// pointer moved 16 bytes on (Y32_2 as the front end passes it) it equals a
// Y32 image holding those samples in set 1. The Y32A buffer's set 2 read
// by y32x_to_bgrx as received equals the same.
TEST(BoardBlockToBgr, SecondSet)
{
    std::mt19937_64 rng(qvts::test_seed() + 43);
    for (uint32_t width : {16u, 64u})
        for (eColorSpace space : {ITUR_BT601_5, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE}) {
            const uint32_t h = 3;
            for (eColorFormat buffer : {QV_FORMAT_Y32, QV_FORMAT_Y32A}) {
                auto src = make_image(buffer, width, h, space, kLayouts[1]);
                src->fill_random(rng);
                // The second set of the same buffer, and its samples in set 1 of a Y32 image.
                IMAGE second = *src->image();
                second.format.colorFormat = buffer == QV_FORMAT_Y32 ? QV_FORMAT_Y32_2 : QV_FORMAT_Y32A_2;
                auto moved = make_image(QV_FORMAT_Y32, width, h, space);
                copy_yuv(*moved->image(), second);
                auto expected = make_image(QV_FORMAT_BGRA, width, h);
                qv_convert_y32_to_bgrx_8u_reference(expected->image(), moved->image());

                auto dst = make_image(QV_FORMAT_BGRA, width, h);
                if (buffer == QV_FORMAT_Y32) {
                    IMAGE shifted = *src->image();
                    shifted.pvPlane[0] = static_cast<uint8_t*>(shifted.pvPlane[0]) + 16;
                    qv_convert_y32_to_bgrx_8u_reference(dst->image(), &shifted);
                } else {
                    qv_convert_y32x_to_bgrx_8u_reference(dst->image(), &second);
                }
                std::string where;
                EXPECT_TRUE(same_rgb(*dst, *expected, width, h, where)) << buffer << ": " << where;

                // Changing set 2 leaves the set-1 conversion alone.
                auto before = make_image(QV_FORMAT_BGR, width, h), after = make_image(QV_FORMAT_BGR, width, h);
                kernel_t set1 = buffer == QV_FORMAT_Y32 ? qv_convert_y32_to_bgr_8u_reference
                                                        : qv_convert_y32x_to_bgr_8u_reference;
                set1(before->image(), src->image());
                fill_yuv(second, rng, false);
                set1(after->image(), src->image());
                EXPECT_TRUE(same_rgb(*before, *after, width, h, where)) << buffer << ": " << where;
            }
        }
}

// Nothing is written for a zero width or height.
TEST(BoardBlockToBgr, EmptyImages)
{
    for (const BlockKernel& k : kKernels)
        for (auto [w, h] : {std::pair{0u, 4u}, std::pair{32u, 0u}}) {
            auto src = make_image(k.samples, 32, 4);
            auto dst = make_image(rgb_format(k), 32, 4);
            dst->fill(0x33);
            IMAGE d = *dst->image();
            d.format.dimension = {w, h};
            k.call(&d, src->image());
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 32; ++x)
                    ASSERT_EQ(bgr_at(*dst, x, y), (std::array<int, 3>{0x33, 0x33, 0x33})) << k.name;
        }
}

} // namespace
