// The deep-colour to BGR references: the worked cases, the rounded means of
// the word layouts shown where a unit of the mean changes the result,
// exact equalities with the 8-bit references for words that hold bytes
// scaled up, S420 words past their depth, and P210 against the standard
// equations at 10 bits.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_families.h"
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_color_conversion/tests/qv_yuv_rgb_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

using namespace yuv_rgb_test;

namespace {

struct DeepKernel {
    const char* name;
    kernel_t call;
    eColorFormat source;
    bool fourBytes;
};
const DeepKernel kKernels[] = {
    {"p010_to_bgr", qv_convert_p010_to_bgr_16u8u_reference, QV_FORMAT_P010, false},
    {"p010_to_bgrx", qv_convert_p010_to_bgrx_16u8u_reference, QV_FORMAT_P010, true},
    {"p210_to_bgr", qv_convert_p210_to_bgr_16u8u_reference, QV_FORMAT_P210, false},
    {"p210_to_bgrx", qv_convert_p210_to_bgrx_16u8u_reference, QV_FORMAT_P210, true},
    {"s420_to_bgr", qv_convert_s420_to_bgr_16u8u_reference, QV_FORMAT_S420, false},
    {"s420_to_bgrx", qv_convert_s420_to_bgrx_16u8u_reference, QV_FORMAT_S420, true},
    {"qv10_to_bgr", qv_convert_qv10_to_bgr_16u8u_reference, QV_FORMAT_QV10, false},
    {"qv10_to_bgrx", qv_convert_qv10_to_bgrx_16u8u_reference, QV_FORMAT_QV10, true},
};

const eColorSpace kAllSpaces[] = {DEFAULT,  ITUR_BT601_5, ITUR_BT709_5, ITUR_BT2020, ITUR_BT601_5_FULL_RANGE,
                                  GRAYSCALE, UNKNOWN};
const PlaneLayout kLayouts[] = {{0, false, 0}, {5, false, 3}, {0, true, 1}, {16, true, qvts::kEndAtGuard}};

std::unique_ptr<GuardedImage> deep_image(eColorFormat f, uint32_t w, uint32_t h, eColorSpace space = ITUR_BT601_5,
                                         uint8_t depthMinus8 = 8, const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT format{f, {w, h}, depthMinus8, depthMinus8, space};
    auto image = std::make_unique<GuardedImage>(format, layout);
    image->fill(0);
    return image;
}

uint8_t depth_of(eColorFormat f)
{
    return f == QV_FORMAT_QV10 ? 2 : 8;
}

void fill_uniform(const IMAGE& image, uint32_t y, uint32_t u, uint32_t v)
{
    const PixelAccess a(image);
    for (uint32_t r = 0; r < image.format.dimension.height; ++r)
        for (uint32_t x = 0; x < image.format.dimension.width; ++x)
            a.set(Sample::Y, x, r, y), a.set(Sample::U, x, r, u), a.set(Sample::V, x, r, v);
}

std::unique_ptr<GuardedImage> convert(const DeepKernel& k, GuardedImage& src)
{
    const qvSize s = src.image()->format.dimension;
    auto dst = make_image(k.fourBytes ? QV_FORMAT_BGRA : QV_FORMAT_BGR, s.width, s.height);
    dst->fill(0x5A);
    k.call(dst->image(), src.image());
    EXPECT_EQ(dst->damage(), "") << k.name;
    return dst;
}

// White, black and mid grey at each layout's scale (BT.601 limited range).
TEST(DeepColourToBgr, Levels)
{
    struct Level {
        eColorFormat format;
        uint8_t depthMinus8;
        uint32_t y, c;
        int out;
    };
    const Level levels[] = {
        {QV_FORMAT_P010, 8, 60160, 32768, 255}, {QV_FORMAT_P010, 8, 4096, 32768, 0},
        {QV_FORMAT_P010, 8, 32128, 32768, 128}, {QV_FORMAT_P210, 8, 60160, 32768, 255},
        {QV_FORMAT_P210, 8, 4096, 32768, 0},    {QV_FORMAT_P210, 8, 32128, 32768, 128},
        {QV_FORMAT_QV10, 2, 940, 512, 255},     {QV_FORMAT_QV10, 2, 64, 512, 0},
        {QV_FORMAT_S420, 2, 940, 512, 255},     {QV_FORMAT_S420, 8, 60160, 32768, 255},
        {QV_FORMAT_S420, 2, 64, 512, 0},
    };
    for (const DeepKernel& k : kKernels)
        for (const Level& l : levels) {
            if (l.format != k.source)
                continue;
            auto src = deep_image(k.source, 6, 4, ITUR_BT601_5, l.depthMinus8);
            fill_uniform(*src->image(), l.y, l.c, l.c);
            auto dst = convert(k, *src);
            for (uint32_t r = 0; r < 4; ++r)
                for (uint32_t x = 0; x < 6; ++x) {
                    ASSERT_EQ(bgr_at(*dst, x, r), (std::array<int, 3>{l.out, l.out, l.out})) << k.name << " y " << l.y;
                    if (k.fourBytes) {
                        ASSERT_EQ(rgb(*dst, x, r)[3], 255);
                    }
                }
        }
}

// Blue of one pixel whose chroma (U) is m, all else fixed: the result for
// uniform chroma, where the mean's rounding shows.
struct Uniform {
    const DeepKernel& k;
    uint8_t depthMinus8;
    std::array<int, 3> at(uint32_t u) const
    {
        auto src = deep_image(k.source, 2, 2, ITUR_BT601_5, depthMinus8);
        fill_uniform(*src->image(), 30000 >> (16 - 8 - depthMinus8), u, 32768 >> (16 - 8 - depthMinus8));
        return bgr_at(*convert(k, *src), 0, 0);
    }
};

// Word means round halves up: the mean of m and m + 1 is m + 1; of four
// words m, m, m, m + 1 it is m, of m, m, m + 1, m + 1 it is m + 1. Each m is
// one where a unit of chroma changes the result.
TEST(DeepColourToBgr, RoundedMeans)
{
    for (const DeepKernel& k : kKernels) {
        if (k.source == QV_FORMAT_QV10)
            continue;
        const Uniform uniform{k, 8};
        uint32_t m = 32768;
        while (uniform.at(m) == uniform.at(m + 1))
            ++m;
        const uint32_t luma = 30000;
        auto src = deep_image(k.source, 4, 4);
        fill_uniform(*src->image(), luma, m, 32768);
        const PixelAccess a(*src->image());
        if (k.source == QV_FORMAT_P210) {
            // Pixel 1 of row 0: the mean of pairs 0 and 1.
            a.set(Sample::U, 2, 0, m + 1);
            EXPECT_EQ(bgr_at(*convert(k, *src), 1, 3), uniform.at(m + 1)) << k.name;
            continue;
        }
        // 4:2:0: chroma rows 0 and 1 hold pairs (m, m + 1) in row 0 and the
        // chosen words in row 1; source row 1 pixel 1 takes all four,
        // source row 1 pixel 0 the vertical two, source row 0 pixel 1 the
        // horizontal two.
        a.set(Sample::U, 2, 0, m + 1);
        a.set(Sample::U, 0, 2, m);
        a.set(Sample::U, 2, 2, m);
        auto out = convert(k, *src);
        EXPECT_EQ(bgr_at(*out, 1, 3), uniform.at(m + 1)) << k.name << ": m, m + 1";
        EXPECT_EQ(bgr_at(*out, 1, 2), uniform.at(m)) << k.name << ": m, m, m, m + 1";
        a.set(Sample::U, 2, 2, m + 1);
        out = convert(k, *src);
        EXPECT_EQ(bgr_at(*out, 1, 2), uniform.at(m + 1)) << k.name << ": m, m, m + 1, m + 1";
        a.set(Sample::U, 0, 2, m + 1);
        a.set(Sample::U, 0, 0, m);
        out = convert(k, *src);
        EXPECT_EQ(bgr_at(*out, 0, 2), uniform.at(m + 1)) << k.name << ": m over m + 1";
    }
}

// QV10 keeps the half of a chroma sum (BT.601): U 400 and 404 on a pair's
// second pixel give blue 42, U 400 alone 41.
TEST(DeepColourToBgr, QV10KeepsTheHalf)
{
    for (const DeepKernel& k : kKernels) {
        if (k.source != QV_FORMAT_QV10)
            continue;
        auto src = deep_image(QV_FORMAT_QV10, 4, 1, ITUR_BT601_5, 2);
        fill_uniform(*src->image(), 400, 400, 512);
        PixelAccess(*src->image()).set(Sample::U, 2, 0, 404);
        auto out = convert(k, *src);
        EXPECT_EQ(bgr_at(*out, 1, 0), (std::array<int, 3>{42, 109, 98})) << k.name;
        auto last = deep_image(QV_FORMAT_QV10, 2, 1, ITUR_BT601_5, 2);
        fill_uniform(*last->image(), 400, 400, 512);
        EXPECT_EQ(bgr_at(*convert(k, *last), 1, 0), (std::array<int, 3>{41, 109, 98})) << k.name;
    }
}

// The black that RGB to QV10 writes in limited range (Y 66, chroma 513)
// comes back as (1, 0, 1), not black.
TEST(DeepColourToBgr, QV10BlackFromRgb)
{
    auto src = deep_image(QV_FORMAT_QV10, 2, 1, ITUR_BT601_5, 2);
    fill_uniform(*src->image(), 66, 513, 513);
    EXPECT_EQ(bgr_at(*convert(kKernels[6], *src), 0, 0), (std::array<int, 3>{1, 0, 1}));
}

// The group's bit layout as the test system's independent accessor reads
// it: all 40 bits set are four fields of 1023; FF 03 00 00 00 is U alone.
TEST(DeepColourToBgr, QV10Groups)
{
    auto src = deep_image(QV_FORMAT_QV10, 4, 1, DEFAULT, 2);
    uint8_t* g = src->plane(0).row(0);
    const uint8_t bytes[10] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00};
    std::copy(bytes, bytes + 10, g);
    const PixelAccess a(*src->image());
    for (uint32_t x = 0; x < 2; ++x)
        for (Sample s : {Sample::Y, Sample::U, Sample::V})
            EXPECT_EQ(a.get(s, x, 0), 1023u);
    EXPECT_EQ(a.get(Sample::U, 2, 0), 1023u);
    EXPECT_EQ(a.get(Sample::Y, 2, 0), 0u);
    EXPECT_EQ(a.get(Sample::Y, 3, 0), 0u);
    EXPECT_EQ(a.get(Sample::V, 2, 0), 0u);
    // The all-ones pair converts as 1023 everywhere.
    auto ones = deep_image(QV_FORMAT_QV10, 2, 1, DEFAULT, 2);
    fill_uniform(*ones->image(), 1023, 1023, 1023);
    auto raw = deep_image(QV_FORMAT_QV10, 2, 1, DEFAULT, 2);
    std::fill(raw->plane(0).row(0), raw->plane(0).row(0) + 5, uint8_t{0xFF});
    EXPECT_EQ(bgr_at(*convert(kKernels[6], *ones), 1, 0), bgr_at(*convert(kKernels[6], *raw), 1, 0));
}

// The 8-bit reference each layout equals when its samples are bytes scaled
// up: P210 = Y422, P010 = NV12 (last two rows included), S420 = I420 at
// 10 and 16 bits, QV10 = UYVY.
struct Peer {
    eColorFormat format;
    kernel_t bgr, bgrx;
    uint32_t heightStep;
};
Peer peer_of(eColorFormat deep)
{
    switch (deep) {
    case QV_FORMAT_P210:
        return {QV_FORMAT_Y422, qv_convert_y422_to_bgr_8u_reference, qv_convert_y422_to_bgrx_8u_reference, 1};
    case QV_FORMAT_P010:
        return {QV_FORMAT_NV12, qv_convert_nv12_to_bgr_8u_reference, qv_convert_nv12_to_bgrx_8u_reference, 2};
    case QV_FORMAT_S420:
        return {QV_FORMAT_I420, qv_convert_i420_to_bgr_8u_reference, qv_convert_i420_to_bgrx_8u_reference, 2};
    default:
        return {QV_FORMAT_UYVY, qv_convert_uyvy_to_bgr_8u_reference,
                [](const IMAGE* d, const IMAGE* s) { qv_convert_uyvy_to_bgra_8u_reference(d, s, 255); }, 1};
    }
}

TEST(DeepColourToBgr, EqualsEightBitWhenBytesScaledUp)
{
    std::mt19937_64 rng(qvts::test_seed() + 50);
    size_t n = 0;
    for (const DeepKernel& k : kKernels) {
        const Peer p = peer_of(k.source);
        std::vector<uint8_t> depths = {depth_of(k.source)};
        // At 8 bits in words the rounded mean drops the half I420 keeps;
        // from 10 bits up the scaled bytes leave no half to drop.
        if (k.source == QV_FORMAT_S420)
            depths = {2, 8};
        for (uint8_t depth : depths)
            for (uint32_t w : {2u, 4u, 18u, 34u})
                for (uint32_t h : {1u, 2u, 3u, 4u, 6u}) {
                    if (h % p.heightStep)
                        continue;
                    const eColorSpace space = kAllSpaces[n % std::size(kAllSpaces)];
                    const PlaneLayout layout = kLayouts[n++ % std::size(kLayouts)];
                    auto eight = make_image(p.format, w, h, space);
                    eight->fill_random(rng);
                    auto deep = deep_image(k.source, w, h, space, depth, layout);
                    const PixelAccess from(*eight->image()), to(*deep->image());
                    const unsigned shift = k.source == QV_FORMAT_QV10 ? 2 : depth;
                    for (uint32_t y = 0; y < h; ++y)
                        for (uint32_t x = 0; x < w; ++x)
                            for (Sample s : {Sample::Y, Sample::U, Sample::V})
                                to.set(s, x, y, from.get(s, x, y) << shift);
                    auto expected = make_image(k.fourBytes ? QV_FORMAT_BGRA : QV_FORMAT_BGR, w, h);
                    (k.fourBytes ? p.bgrx : p.bgr)(expected->image(), eight->image());
                    auto out = convert(k, *deep);
                    for (uint32_t y = 0; y < h; ++y)
                        for (uint32_t x = 0; x < w; ++x)
                            ASSERT_EQ(bgr_at(*out, x, y), bgr_at(*expected, x, y))
                                << k.name << " depth " << 8 + depth << " w" << w << " h" << h << " x " << x << " y "
                                << y << " space " << space;
                }
    }
}

// An odd 4:2:0 height converts its last row with the last chroma row: the
// rows equal the first rows of the next even height over the same buffer.
TEST(DeepColourToBgr, OddHeight420)
{
    std::mt19937_64 rng(qvts::test_seed() + 51);
    for (const DeepKernel& k : kKernels) {
        if (k.source != QV_FORMAT_P010 && k.source != QV_FORMAT_S420)
            continue;
        for (uint32_t h : {1u, 3u, 5u}) {
            auto src = deep_image(k.source, 8, h + 1, DEFAULT, 2);
            src->fill_random(rng);
            auto even = convert(k, *src);
            IMAGE odd = *src->image();
            odd.format.dimension.height = h;
            auto dst = make_image(k.fourBytes ? QV_FORMAT_BGRA : QV_FORMAT_BGR, 8, h);
            k.call(dst->image(), &odd);
            for (uint32_t r = 0; r < h; ++r)
                for (uint32_t x = 0; x < 8; ++x)
                    ASSERT_EQ(bgr_at(*dst, x, h - 1 - r), bgr_at(*even, x, h - r)) << k.name << " h " << h;
        }
    }
}

// Every row of a family this processor runs, as a kernel of the table above.
template <class Impl, class F>
void for_each_row(eColorFormat source, bool fourBytes, F f)
{
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i)
        if ((Impl::table[i].requiredCpu & ~cpu) == 0)
            f(DeepKernel{Impl::names[i].data(), Impl::table[i].pFunction, source, fourBytes});
}

// S420 words with bits above the declared depth saturate at 16-bit scale;
// a depth field past 16 bits reads as 16 bits. Every row this processor
// runs, at a width that takes the wide steps and the narrow ones.
TEST(DeepColourToBgr, S420WordsPastTheirDepth)
{
    std::mt19937_64 rng(qvts::test_seed() + 52);
    constexpr uint32_t kW = 70, kH = 4;
    auto check = [&](const DeepKernel& k) {
        auto full = deep_image(QV_FORMAT_S420, kW, kH, ITUR_BT709_5, 8);
        fill_uniform(*full->image(), 65535, 65535, 65535);
        const auto expected = bgr_at(*convert(k, *full), 0, 0);
        for (uint8_t depth : {0, 2, 4}) {
            auto over = deep_image(QV_FORMAT_S420, kW, kH, ITUR_BT709_5, depth);
            over->fill(0xFF);
            auto out = convert(k, *over);
            for (uint32_t y = 0; y < kH; ++y)
                for (uint32_t x = 0; x < kW; ++x)
                    ASSERT_EQ(bgr_at(*out, x, y), expected) << k.name << " depth " << 8 + depth;
        }
        auto wide = deep_image(QV_FORMAT_S420, kW, kH, DEFAULT, 8);
        wide->fill_random(rng);
        auto a = convert(k, *wide);
        IMAGE past = *wide->image();
        past.format.bitDepthMinus8 = past.format.bitDepthChromaMinus8 = 12;
        auto b = make_image(k.fourBytes ? QV_FORMAT_BGRA : QV_FORMAT_BGR, kW, kH);
        k.call(b->image(), &past);
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x)
                ASSERT_EQ(bgr_at(*a, x, y), bgr_at(*b, x, y)) << k.name;
    };
    for_each_row<qv_convert_s420_to_bgr_16u8u_namespace::impl>(QV_FORMAT_S420, false, check);
    for_each_row<qv_convert_s420_to_bgrx_16u8u_namespace::impl>(QV_FORMAT_S420, true, check);
}

// P210 with 10-bit samples (words v << 6), chroma equal in neighbouring
// pairs so that every pixel's chroma is its own, against the standard
// equations in double precision at 10 bits: legal input, within 1.
TEST(DeepColourToBgr, P210AgainstTheModel)
{
    struct Matrix {
        eColorSpace space;
        double kr, kb;
        bool full;
    };
    const Matrix matrices[] = {{ITUR_BT601_5, 0.299, 0.114, false},
                               {ITUR_BT709_5, 0.2126, 0.0722, false},
                               {ITUR_BT601_5_FULL_RANGE, 0.299, 0.114, true}};
    std::mt19937_64 rng(qvts::test_seed() + 53);
    const uint32_t w = 256, h = 256;
    for (const Matrix& m : matrices) {
        auto src = deep_image(QV_FORMAT_P210, w, h, m.space);
        const PixelAccess a(*src->image());
        std::vector<int> ys(w * h), us(h), vs(h);
        for (uint32_t y = 0; y < h; ++y) {
            const int lo = m.full ? 0 : 64, hiY = m.full ? 1023 : 940, hiC = m.full ? 1023 : 960;
            us[y] = lo + int(rng() % uint64_t(hiC - lo + 1));
            vs[y] = lo + int(rng() % uint64_t(hiC - lo + 1));
            for (uint32_t x = 0; x < w; ++x) {
                ys[y * w + x] = lo + int(rng() % uint64_t(hiY - lo + 1));
                a.set(Sample::Y, x, y, uint32_t(ys[y * w + x]) << 6);
                a.set(Sample::U, x, y, uint32_t(us[y]) << 6);
                a.set(Sample::V, x, y, uint32_t(vs[y]) << 6);
            }
        }
        auto out = convert(kKernels[2], *src);
        const double kg = 1 - m.kr - m.kb;
        int worst = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const double luma = m.full ? ys[y * w + x] / 4.0 : (ys[y * w + x] - 64) * 255.0 / 876.0;
                const double cs = m.full ? 1 / 4.0 : 255.0 / 896.0;
                const double cb = (us[y] - 512) * cs, cr = (vs[y] - 512) * cs;
                const double model[3] = {luma + 2 * (1 - m.kb) * cb,
                                         luma - (2 * m.kb * (1 - m.kb) / kg) * cb - (2 * m.kr * (1 - m.kr) / kg) * cr,
                                         luma + 2 * (1 - m.kr) * cr};
                const auto ours = bgr_at(*out, x, h - 1 - y);
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(ours[c] - int(std::clamp(std::floor(model[c] + 0.5), 0.0, 255.0))));
            }
        EXPECT_LE(worst, 1) << "space " << m.space;
    }
}

// Nothing is written for a zero width or height.
TEST(DeepColourToBgr, EmptyImages)
{
    for (const DeepKernel& k : kKernels)
        for (auto [w, h] : {std::pair{0u, 4u}, std::pair{4u, 0u}}) {
            auto src = deep_image(k.source, 4, 4, DEFAULT, depth_of(k.source));
            auto dst = make_image(k.fourBytes ? QV_FORMAT_BGRA : QV_FORMAT_BGR, 4, 4);
            dst->fill(0x33);
            IMAGE d = *dst->image();
            d.format.dimension = {w, h};
            k.call(&d, src->image());
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 4; ++x)
                    ASSERT_EQ(bgr_at(*dst, x, y), (std::array<int, 3>{0x33, 0x33, 0x33})) << k.name;
        }
}


// The worked QV10 group 00 02 F1 3F EB (U 0x200, Y 0x040, V 0x3FF, Y
// 0x3AC) in every row: alone in its row (the last pair's own chroma) and
// repeated across rows wide enough for the vector steps, where an odd
// pixel's mean of two equal groups is the group's own.
TEST(DeepColourToBgr, WorkedQV10GroupInEveryRow)
{
    struct Expected {
        eColorSpace space;
        std::array<int, 3> even, odd;
    };
    const Expected expected[] = {{ITUR_BT709_5, {0, 0, 229}, {255, 187, 255}},
                                 {ITUR_BT601_5, {0, 0, 204}, {255, 151, 255}}};
    auto check = [&](const DeepKernel& k) {
        for (const Expected& e : expected)
            for (uint32_t w : {2u, 4u, 6u, 18u, 34u, 66u}) {
                auto src = deep_image(QV_FORMAT_QV10, w, 2, e.space, 2);
                static constexpr uint8_t kGroup[5] = {0x00, 0x02, 0xF1, 0x3F, 0xEB};
                for (uint32_t r = 0; r < 2; ++r)
                    for (uint32_t g = 0; g < w / 2; ++g)
                        std::copy(kGroup, kGroup + 5, src->plane(0).row(r) + 5 * g);
                auto dst = convert(k, *src);
                for (uint32_t r = 0; r < 2; ++r)
                    for (uint32_t x = 0; x < w; ++x) {
                        ASSERT_EQ(bgr_at(*dst, x, r), x % 2 ? e.odd : e.even) << k.name << " w " << w << " x " << x;
                        if (k.fourBytes) {
                            ASSERT_EQ(rgb(*dst, x, r)[3], 255) << k.name;
                        }
                    }
            }
    };
    for_each_row<qv_convert_qv10_to_bgr_16u8u_namespace::impl>(QV_FORMAT_QV10, false, check);
    for_each_row<qv_convert_qv10_to_bgrx_16u8u_namespace::impl>(QV_FORMAT_QV10, true, check);
}

// P210 with U = V = 0x8000: luma 0xEB00 is white and 0x1000 black in BT.601
// and BT.709, in every row and at widths through the vector steps.
TEST(DeepColourToBgr, P210WhiteAndBlackInEveryRow)
{
    auto check = [&](const DeepKernel& k) {
        for (eColorSpace space : {ITUR_BT601_5, ITUR_BT709_5})
            for (auto [luma, level] : {std::pair{0xEB00u, 255}, std::pair{0x1000u, 0}})
                for (uint32_t w : {2u, 16u, 18u, 32u, 34u, 66u}) {
                    auto src = deep_image(QV_FORMAT_P210, w, 3, space);
                    fill_uniform(*src->image(), luma, 0x8000, 0x8000);
                    auto dst = convert(k, *src);
                    for (uint32_t r = 0; r < 3; ++r)
                        for (uint32_t x = 0; x < w; ++x)
                            ASSERT_EQ(bgr_at(*dst, x, r), (std::array<int, 3>{level, level, level}))
                                << k.name << " w " << w << " luma " << luma;
                }
    };
    for_each_row<qv_convert_p210_to_bgr_16u8u_namespace::impl>(QV_FORMAT_P210, false, check);
    for_each_row<qv_convert_p210_to_bgrx_16u8u_namespace::impl>(QV_FORMAT_P210, true, check);
}

// P010 rows between two chroma rows round the mean of four words once:
// m, m + 1 above m, m gives m (two rounded means in turn would give m + 1),
// m, m + 1 above m, m + 1 gives m + 1. The pairs sit at the start of a row,
// inside and across the wide steps and in the narrow steps before the last
// pair, in every row this processor runs.
TEST(DeepColourToBgr, P010FourWordMeansInEveryRow)
{
    auto check = [&](const DeepKernel& k) {
        const Uniform uniform{k, 8};
        uint32_t m = 32768;
        while (uniform.at(m) == uniform.at(m + 1))
            ++m;
        constexpr uint32_t kW = 98, kH = 4;
        for (const uint32_t q : {0u, 7u, 15u, 16u, 31u, 32u, 45u, 47u}) {
            auto src = deep_image(QV_FORMAT_P010, kW, kH);
            fill_uniform(*src->image(), 30000, m, 32768);
            const PixelAccess a(*src->image());
            a.set(Sample::U, 2 * q + 2, 0, m + 1);
            EXPECT_EQ(bgr_at(*convert(k, *src), 2 * q + 1, kH - 2), uniform.at(m)) << k.name << " pair " << q;
            a.set(Sample::U, 2 * q + 2, 2, m + 1);
            EXPECT_EQ(bgr_at(*convert(k, *src), 2 * q + 1, kH - 2), uniform.at(m + 1)) << k.name << " pair " << q;
        }
    };
    for_each_row<qv_convert_p010_to_bgr_16u8u_namespace::impl>(QV_FORMAT_P010, false, check);
    for_each_row<qv_convert_p010_to_bgrx_16u8u_namespace::impl>(QV_FORMAT_P010, true, check);
}

} // namespace
