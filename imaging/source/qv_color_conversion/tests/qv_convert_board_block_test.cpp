// The board-block and Y41P dispatchers and wrappers: the status of every
// source against every destination code, size demands, nothing written on a
// refusal, the relabelled second sample sets; and the worked values of the
// packed, board-block and Y41P families through every row this processor
// runs.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_board_block.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_families.h"
#include "qv_color_conversion/qv_board_block/qv_board_block_families.h"
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_families.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::PlaneLayout;
using qvts::Sample;
using dispatcher_t = eQvStatus (*)(const IMAGE*, const IMAGE*);

std::unique_ptr<GuardedImage> make(eColorFormat f, uint32_t w, uint32_t h, const PlaneLayout& layout = {},
                                   eColorSpace cs = DEFAULT)
{
    return std::make_unique<GuardedImage>(IMAGE_FORMAT{f, {w, h}, 0, 0, cs}, layout);
}

// The rows of every plane as one string, and the first damaged canary.
std::string snapshot(const GuardedImage& image)
{
    std::string out;
    for (size_t i = 0; i < image.planes(); ++i)
        if (image.has_plane(i)) {
            const qvts::GuardedPlane& p = image.plane(i);
            for (size_t y = 0; y < p.height(); ++y)
                out.append(reinterpret_cast<const char*>(p.row(y)), p.width());
        }
    return out + image.damage();
}

// The destination tables of the seven sources.
struct Source {
    eColorFormat format;
    dispatcher_t dispatcher;
    std::set<int> destinations;
};
const Source kSources[] = {
    {QV_FORMAT_Y16, &qvConvertY16Image,
     {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16, QV_FORMAT_Y16A,
      QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4}},
    {QV_FORMAT_Y16A, &qvConvertY16AImage,
     {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16, QV_FORMAT_Y16A,
      QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_YV12, QV_FORMAT_IMC1, QV_FORMAT_IMC2, QV_FORMAT_IMC3, QV_FORMAT_IMC4}},
    {QV_FORMAT_Y32, &qvConvertY32Image, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y32}},
    {QV_FORMAT_Y32_2, &qvConvertY32_2Image, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y32}},
    {QV_FORMAT_Y32A, &qvConvertY32AImage, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y32A}},
    {QV_FORMAT_Y32A_2, &qvConvertY32A_2Image, {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_Y32A}},
    {QV_FORMAT_Y41P, &qvConvertY41PImage,
     {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16, QV_FORMAT_Y41P}},
};

bool has_layout(uint32_t code)
{
    IMAGE probe{};
    probe.format.colorFormat = static_cast<eColorFormat>(code);
    probe.format.dimension = {16, 2};
    return qvGetImageNumberOfPlanes(&probe) != 0;
}

TEST(BoardBlockDispatchers, StatusOfEverySourceAgainstEveryDestination)
{
    for (const Source& s : kSources) {
        for (uint32_t code = 0; code <= QV_NUMBER_OF_COLOR_FORMATS; ++code) {
            SCOPED_TRACE(testing::Message() << "source " << s.format << " destination " << code);
            const bool served = s.destinations.count(static_cast<int>(code)) != 0;
            auto source = make(s.format, 16, 2);
            source->fill_random(*std::make_unique<std::mt19937_64>(code).get());
            if (!has_layout(code)) {
                uint8_t bytes[256] = {};
                IMAGE d{};
                d.format.colorFormat = static_cast<eColorFormat>(code);
                d.format.dimension = {16, 2};
                d.pvPlane[0] = bytes;
                d.planeStride[0] = 128;
                EXPECT_EQ(s.dispatcher(&d, source->image()), QV_ERROR_BAD_FORMAT);
                for (uint8_t b : bytes)
                    ASSERT_EQ(b, 0);
                continue;
            }
            auto destination = make(static_cast<eColorFormat>(code), 16, 2);
            std::mt19937_64 rng(code);
            destination->fill_random(rng);
            const std::string before = snapshot(*destination);
            const eQvStatus status = s.dispatcher(destination->image(), source->image());
            EXPECT_EQ(status, served ? QV_STATUS_OK : QV_ERROR_BAD_FORMAT);
            if (!served) {
                EXPECT_EQ(snapshot(*destination), before) << "nothing written on a refusal";
            }
            EXPECT_EQ(destination->damage(), "");

            // The size-zero probe: planes at address 1, nothing touched.
            IMAGE d0{}, s0{};
            d0.format.colorFormat = static_cast<eColorFormat>(code);
            s0.format.colorFormat = s.format;
            d0.pvPlane[0] = s0.pvPlane[0] = reinterpret_cast<void*>(uintptr_t{1});
            EXPECT_EQ(s.dispatcher(&d0, &s0), served ? QV_STATUS_OK : QV_ERROR_BAD_FORMAT) << "0x0";
        }
    }
}

TEST(BoardBlockDispatchers, RefusalsWriteNothing)
{
    const struct {
        const char* why;
        dispatcher_t dispatcher;
        eColorFormat source, destination;
        uint32_t sw, sh, dw, dh;
        eQvStatus expected;
    } cases[] = {
        {"Y16 to UYVY, 712 wide", &qvConvertY16Image, QV_FORMAT_Y16, QV_FORMAT_UYVY, 712, 2, 712, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"Y16 to I420, odd height", &qvConvertY16Image, QV_FORMAT_Y16, QV_FORMAT_I420, 16, 3, 16, 3, QV_ERROR_BAD_SIZE_ALIGN},
        {"Y16 to NV12", &qvConvertY16Image, QV_FORMAT_Y16, QV_FORMAT_NV12, 16, 2, 16, 2, QV_ERROR_BAD_FORMAT},
        {"Y16 to BGR, heights differ", &qvConvertY16Image, QV_FORMAT_Y16, QV_FORMAT_BGR, 16, 2, 16, 4, QV_ERROR_BAD_SIZE},
        {"Y16A to BGRA, 24 wide", &qvConvertY16AImage, QV_FORMAT_Y16A, QV_FORMAT_BGRA, 24, 2, 24, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"Y32 to UYVY", &qvConvertY32Image, QV_FORMAT_Y32, QV_FORMAT_UYVY, 16, 2, 16, 2, QV_ERROR_BAD_FORMAT},
        {"Y32_2 to BGR, widths differ", &qvConvertY32_2Image, QV_FORMAT_Y32_2, QV_FORMAT_BGR, 16, 2, 32, 2, QV_ERROR_BAD_SIZE},
        {"Y32A_2 to Y32A_2", &qvConvertY32A_2Image, QV_FORMAT_Y32A_2, QV_FORMAT_Y32A_2, 16, 2, 16, 2, QV_ERROR_BAD_FORMAT},
        {"Y32A to BGR, 8 wide", &qvConvertY32AImage, QV_FORMAT_Y32A, QV_FORMAT_BGR, 8, 2, 8, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"Y41P to UYVY, 12 wide", &qvConvertY41PImage, QV_FORMAT_Y41P, QV_FORMAT_UYVY, 12, 2, 12, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"Y41P to Y16, 24 wide", &qvConvertY41PImage, QV_FORMAT_Y41P, QV_FORMAT_Y16, 24, 2, 24, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"Y41P to I420", &qvConvertY41PImage, QV_FORMAT_Y41P, QV_FORMAT_I420, 16, 2, 16, 2, QV_ERROR_BAD_FORMAT},
    };
    for (const auto& c : cases) {
        // Board-block images of 8, 12 or 24 pixels cannot be described whole;
        // a 32-pixel allocation holds them.
        auto source = make(c.source, std::max(c.sw, 32u), c.sh);
        auto destination = make(c.destination, std::max(c.dw, 32u), c.dh);
        source->image()->format.dimension = {c.sw, c.sh};
        destination->image()->format.dimension = {c.dw, c.dh};
        std::mt19937_64 rng(7);
        destination->fill_random(rng);
        const std::string before = snapshot(*destination);
        EXPECT_EQ(c.dispatcher(destination->image(), source->image()), c.expected) << c.why;
        EXPECT_EQ(snapshot(*destination), before) << c.why;
    }
}

TEST(BoardBlockDispatchers, WidthsOfWholeBlocksAndGroups)
{
    for (uint32_t w : {704u, 720u}) {
        auto s = make(QV_FORMAT_Y16, w, 2), d = make(QV_FORMAT_UYVY, w, 2);
        EXPECT_EQ(qvConvertY16Image(d->image(), s->image()), QV_STATUS_OK) << w;
    }
    auto s = make(QV_FORMAT_Y41P, 16, 2), d = make(QV_FORMAT_UYVY, 16, 2);
    EXPECT_EQ(qvConvertY41PImage(d->image(), s->image()), QV_STATUS_OK);
}

// Y16 into Y16A: every alpha byte 255, luma and chroma kept.
TEST(BoardBlockDispatchers, Y16ToY16AWritesOpaqueAlpha)
{
    auto s = make(QV_FORMAT_Y16, 32, 3), d = make(QV_FORMAT_Y16A, 32, 3);
    std::mt19937_64 rng(3);
    s->fill_random(rng);
    d->fill(0);
    ASSERT_EQ(qvConvertY16Image(d->image(), s->image()), QV_STATUS_OK);
    const PixelAccess a(*d->image()), b(*s->image());
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            EXPECT_EQ(a.get(Sample::A, x, y), 255u);
            for (Sample k : {Sample::Y, Sample::U, Sample::V})
                EXPECT_EQ(a.get(k, x, y), b.get(k, x, y));
        }
}

// Alpha reaches BGRA from Y16A and Y32A, and nothing else depends on it.
TEST(BoardBlockDispatchers, AlphaCarriedToBgraAndIgnoredElsewhere)
{
    for (auto [format, dispatcher] : {std::pair{QV_FORMAT_Y16A, &qvConvertY16AImage}, {QV_FORMAT_Y32A, &qvConvertY32AImage}}) {
        auto s = make(format, 32, 2);
        std::mt19937_64 rng(5);
        s->fill_random(rng);
        auto bgra = make(QV_FORMAT_BGRA, 32, 2), bgr1 = make(QV_FORMAT_BGR, 32, 2), bgr2 = make(QV_FORMAT_BGR, 32, 2);
        ASSERT_EQ(dispatcher(bgra->image(), s->image()), QV_STATUS_OK);
        ASSERT_EQ(dispatcher(bgr1->image(), s->image()), QV_STATUS_OK);
        const PixelAccess a(*s->image());
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 32; ++x) {
                EXPECT_EQ(bgra->plane(0).row(1 - y)[4 * x + 3], a.get(Sample::A, x, y));
                a.set(Sample::A, x, y, 255 - a.get(Sample::A, x, y));
            }
        ASSERT_EQ(dispatcher(bgr2->image(), s->image()), QV_STATUS_OK);
        EXPECT_TRUE(bgr1->same_pixels(*bgr2));
    }
}

// The second sets: Y32_2 to BGR is Y32 seen 16 bytes on; Y32A_2 to BGRA is
// opaque; into Y32 and Y32A the rows are copied as they are, the last row
// ending at a guard page.
TEST(BoardBlockDispatchers, SecondSampleSets)
{
    for (const PlaneLayout& layout : {PlaneLayout{0, false, 0}, PlaneLayout{0, false, qvts::kEndAtGuard},
                                      PlaneLayout{16, true, qvts::kEndAtGuard}}) {
        auto y32 = make(QV_FORMAT_Y32_2, 48, 3, layout);
        std::mt19937_64 rng(11);
        y32->fill_random(rng);
        // Y32 reads bytes 0-15 and 32-47 of each block: seen 16 bytes on,
        // the same descriptor reads set 2 and stays inside every row.
        IMAGE moved = *y32->image();
        moved.format.colorFormat = QV_FORMAT_Y32;
        moved.pvPlane[0] = static_cast<uint8_t*>(moved.pvPlane[0]) + 16;
        auto a = make(QV_FORMAT_BGR, 48, 3), b = make(QV_FORMAT_BGR, 48, 3);
        ASSERT_EQ(qvConvertY32_2Image(a->image(), y32->image()), QV_STATUS_OK);
        ASSERT_EQ(qvConvertY32Image(b->image(), &moved), QV_STATUS_OK);
        EXPECT_TRUE(a->same_pixels(*b));

        auto copy = make(QV_FORMAT_Y32, 48, 3);
        ASSERT_EQ(qvConvertY32_2Image(copy->image(), y32->image()), QV_STATUS_OK);
        for (uint32_t y = 0; y < 3; ++y)
            EXPECT_EQ(std::memcmp(copy->plane(0).row(y), y32->plane(0).row(y), 48 * 4), 0) << y;

        auto y32a = make(QV_FORMAT_Y32A_2, 32, 3, layout);
        y32a->fill_random(rng);
        auto bgra = make(QV_FORMAT_BGRA, 32, 3);
        ASSERT_EQ(qvConvertY32A_2Image(bgra->image(), y32a->image()), QV_STATUS_OK);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                EXPECT_EQ(bgra->plane(0).row(y)[4 * x + 3], 255);
        auto rows = make(QV_FORMAT_Y32A, 32, 3);
        ASSERT_EQ(qvConvertY32A_2Image(rows->image(), y32a->image()), QV_STATUS_OK);
        for (uint32_t y = 0; y < 3; ++y)
            EXPECT_EQ(std::memcmp(rows->plane(0).row(y), y32a->plane(0).row(y), 32 * 5), 0) << y;
    }
}

// ---- worked values through every row ------------------------------------------

template <class Impl, class Call>
void for_each_row(Call call)
{
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        if ((Impl::table[i].requiredCpu & ~cpu) != 0) {
            std::printf("[ skipped  ] %.*s (processor lacks it)\n", int(Impl::names[i].size()), Impl::names[i].data());
            continue;
        }
        SCOPED_TRACE(std::string(Impl::names[i]));
        call(Impl::table[i].pFunction);
    }
}

// A UYVY row of four pixels, BT.601: the odd pixel between two pairs takes
// their exact mean; the last pair repeats its own chroma.
TEST(PackedToBgrRows, WorkedRow)
{
    const uint8_t uyvy[8] = {100, 128, 200, 128, 101, 128, 201, 128};
    const uint8_t yuy2[8] = {128, 100, 128, 200, 128, 101, 128, 201};
    const std::array<int, 3> expected[4] = {{74, 83, 245}, {75, 82, 246}, {76, 82, 247}, {76, 82, 247}};
    auto check = [&](auto* d, size_t bytes, int alpha) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ((std::array<int, 3>{d->plane(0).row(0)[bytes * x], d->plane(0).row(0)[bytes * x + 1],
                                          d->plane(0).row(0)[bytes * x + 2]}),
                      expected[x])
                << "pixel " << x;
            if (bytes == 4) {
                EXPECT_EQ(d->plane(0).row(0)[4 * x + 3], alpha);
            }
        }
    };
    auto src = [&](eColorFormat f, const uint8_t* bytes) {
        auto s = make(f, 4, 1);
        std::memcpy(s->plane(0).row(0), bytes, 8);
        return s;
    };
    auto su = src(QV_FORMAT_UYVY, uyvy), sy = src(QV_FORMAT_YUY2, yuy2);
    for_each_row<qv_convert_uyvy_to_bgr_8u_namespace::impl>([&](auto f) {
        auto d = make(QV_FORMAT_BGR, 4, 1);
        f(d->image(), su->image());
        check(d.get(), 3, 0);
    });
    for_each_row<qv_convert_yuy2_to_bgr_8u_namespace::impl>([&](auto f) {
        auto d = make(QV_FORMAT_BGR, 4, 1);
        f(d->image(), sy->image());
        check(d.get(), 3, 0);
    });
    for_each_row<qv_convert_yuy2_to_bgra_8u_namespace::impl>([&](auto f) {
        auto d = make(QV_FORMAT_BGRA, 4, 1);
        f(d->image(), sy->image(), 77u);
        check(d.get(), 4, 77);
    });
    for_each_row<qv_convert_uyvy_to_bgra_8u_namespace::impl>([&](auto f) {
        auto d = make(QV_FORMAT_BGRA, 4, 1);
        f(d->image(), su->image(), 77u);
        check(d.get(), 4, 77);
    });
}

// Y16, BT.601, two blocks, all 128 but U(7) of block 0 = 160 and U(0) of
// block 1 = 96: pixels 13-17 around the block boundary; alone, block 0's
// pixel 15 repeats U(7).
TEST(BlockToBgrRows, BlockBoundaryAndRowEnd)
{
    const std::array<int, 3> boundary[5] = {{163, 124, 130}, {195, 118, 130}, {130, 130, 130}, {66, 143, 130}, {98, 137, 130}};
    for (uint32_t width : {32u, 16u}) {
        auto s = make(QV_FORMAT_Y16, width, 1);
        uint8_t* row = s->plane(0).row(0);
        std::memset(row, 128, width * 2);
        row[16 + 7] = 160;
        if (width == 32)
            row[32 + 16] = 96;
        for_each_row<qv_convert_y16_to_bgr_8u_namespace::impl>([&](auto f) {
            auto d = make(QV_FORMAT_BGR, width, 1);
            f(d->image(), s->image());
            auto px = [&](int x) {
                const uint8_t* p = d->plane(0).row(0) + 3 * x;
                return std::array<int, 3>{p[0], p[1], p[2]};
            };
            if (width == 32) {
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ(px(13 + i), boundary[i]) << "pixel " << 13 + i;
            } else {
                EXPECT_EQ(px(14), boundary[1]);
                EXPECT_EQ(px(15), boundary[1]) << "the row's last pixel repeats U(7)";
            }
        });
    }
}

// C0 10 and C4 21 in a one-group row give 10, 16, 21, 21; C4 20 before a
// next group's 30 gives 25, the last group its own C4.
TEST(Y41PTo422Rows, ChromaInterpolation)
{
    auto one = make(QV_FORMAT_Y41P, 8, 1);
    uint8_t* g = one->plane(0).row(0);
    const uint8_t group[12] = {10, 1, 50, 2, 21, 3, 60, 4, 5, 6, 7, 8};
    std::memcpy(g, group, 12);
    for_each_row<qv_convert_y41p_to_uyvy_8u_namespace::impl>([&](auto f) {
        auto d = make(QV_FORMAT_UYVY, 8, 1);
        f(d->image(), one->image());
        const uint8_t expected[16] = {10, 1, 50, 2, 16, 3, 55, 4, 21, 5, 60, 6, 21, 7, 60, 8};
        EXPECT_EQ(std::memcmp(d->plane(0).row(0), expected, 16), 0);
    });
    auto two = make(QV_FORMAT_Y41P, 16, 1);
    uint8_t* t = two->plane(0).row(0);
    std::memset(t, 0, 24);
    t[4] = 20;
    t[12] = 30;
    t[16] = 40;
    for_each_row<qv_convert_y41p_to_yuy2_8u_namespace::impl>([&](auto f) {
        auto d = make(QV_FORMAT_YUY2, 16, 1);
        f(d->image(), two->image());
        const uint8_t* r = d->plane(0).row(0);
        EXPECT_EQ(r[12 + 1], 25) << "pixels 6 and 7 of the first group";
        EXPECT_EQ(r[28 + 1], 40) << "the last group keeps its own C4";
    });
}

// Y41P to Y16 is Y41P to UYVY then UYVY to Y16, at every width the kernels
// take.
TEST(Y41PTo422Rows, Y16EqualsThroughUyvy)
{
    std::mt19937_64 rng(13);
    for (uint32_t w : {16u, 32u, 48u, 720u}) {
        auto s = make(QV_FORMAT_Y41P, w, 2);
        s->fill_random(rng);
        auto uyvy = make(QV_FORMAT_UYVY, w, 2), via = make(QV_FORMAT_Y16, w, 2);
        qv_convert_y41p_to_uyvy_8u_namespace::impl::p(uyvy->image(), s->image());
        qv_convert_uyvy_to_y16_8u_namespace::impl::p(via->image(), uyvy->image());
        for_each_row<qv_convert_y41p_to_y16_8u_namespace::impl>([&](auto f) {
            auto direct = make(QV_FORMAT_Y16, w, 2);
            f(direct->image(), s->image());
            EXPECT_TRUE(direct->same_pixels(*via)) << w;
        });
    }
}

// A flat Y41P colour stays flat across groups, in every row.
TEST(Y41PToBgrRows, FlatColourStaysFlat)
{
    auto s = make(QV_FORMAT_Y41P, 40, 2);
    for (uint32_t y = 0; y < 2; ++y) {
        uint8_t* r = s->plane(0).row(y);
        for (uint32_t g = 0; g < 5; ++g) {
            const uint8_t group[12] = {90, 150, 200, 150, 90, 150, 200, 150, 150, 150, 150, 150};
            std::memcpy(r + 12 * g, group, 12);
        }
    }
    for_each_row<qv_convert_y41p_to_bgrx_8u_namespace::impl>([&](auto f) {
        auto d = make(QV_FORMAT_BGRA, 40, 2);
        f(d->image(), s->image());
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 1; x < 40; ++x)
                EXPECT_EQ(std::memcmp(d->plane(0).row(y) + 4 * x, d->plane(0).row(y), 4), 0) << x;
    });
}

} // namespace
