// The constant blocks of the instruction-set YUV-to-BGR rows: the matrix
// slots against the standards' equations, the two forms against each other,
// alignment, the getters' choice, and the evaluation they drive against the
// standards' equations and worked values.
#include "qv_color_conversion/base/qv_yuv_to_bgr_blocks.h"

#include "qv_color_conversion/base/qv_color_conversion_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace qv_yuv_to_bgr_block;
using QuovantSoftware::color_conversion::yuv_to_bgr::CONSTS;
using QuovantSoftware::color_conversion::yuv_to_bgr::GetConstants;

IMAGE_FORMAT format_of(uint32_t code)
{
    IMAGE_FORMAT f{};
    f.colorSpace = static_cast<eColorSpace>(code);
    return f;
}

int16_t lane(const uint8_t* block, size_t slotBytes, uint32_t slot, uint32_t i)
{
    int16_t v;
    std::memcpy(&v, block + slotBytes * slot + 2 * i, 2);
    return v;
}

// The matrices of the standards: Kr and Kb of ITU-R BT.601-7 (Table 3,
// 0.299 and 0.114) and ITU-R BT.709-6 (item 3.2, 0.2126 and 0.0722); the
// limited range scales luma by 255/219 and chroma by 255/224 (BT.601-7
// Table 4: black 16, white 235, chroma 16 to 240 about 128), the full range
// of the JPEG colour space (ITU-T T.871, 7) by 1.
struct Matrix {
    uint32_t code;
    const char* name;
    double kr, kb;
    bool full;
};
constexpr Matrix kMatrices[] = {
    {0, "default (BT.601)", 0.299, 0.114, false}, {1, "BT.601", 0.299, 0.114, false},
    {2, "BT.709", 0.2126, 0.0722, false},         {3, "BT.2020 (as BT.709)", 0.2126, 0.0722, false},
    {4, "BT.601 full range", 0.299, 0.114, true},
};

// The gains of the standard's equations, as multiples of 1/8192 of a level
// per level: Y, U for B, V for R, U for G, V for G.
std::array<double, 5> standard_gains(const Matrix& m)
{
    const double kg = 1 - m.kr - m.kb;
    const double ys = m.full ? 1.0 : 255.0 / 219.0, cs = m.full ? 1.0 : 255.0 / 224.0;
    return {8192 * ys, 8192 * cs * 2 * (1 - m.kb), 8192 * cs * 2 * (1 - m.kr), 8192 * cs * 2 * m.kb * (1 - m.kb) / kg,
            8192 * cs * 2 * m.kr * (1 - m.kr) / kg};
}

// Each gain, in every lane of both forms and in the portable kernels'
// record, is the standard's rounded to the nearest 1/8192.
TEST(YuvToBgrBlocks, MatrixSlotsAreTheStandardsGainsRounded)
{
    for (const Matrix& m : kMatrices) {
        const IMAGE_FORMAT f = format_of(m.code);
        const std::array<double, 5> want = standard_gains(m);
        const CONSTS c = GetConstants(f);
        const int32_t record[5] = {c.y, c.u_for_b, c.v_for_r, c.u_for_g, c.v_for_g};
        const uint8_t* b16 = qv_get_yuv_to_bgr_constants_sse2_asm(&f);
        const uint8_t* b32 = qv_get_yuv_to_bgr_constants_avx2_asm(&f);
        for (uint32_t s = 0; s < 5; ++s) {
            EXPECT_LE(std::fabs(record[s] - want[s]), 0.5) << m.name << " record gain " << s;
            for (uint32_t i = 0; i < 8; ++i)
                EXPECT_LE(std::fabs(lane(b16, 16, kY + s, i) - want[s]), 0.5) << m.name << " slot " << kY + s;
            for (uint32_t i = 0; i < 16; ++i)
                EXPECT_LE(std::fabs(lane(b32, 32, kY + s, i) - want[s]), 0.5) << m.name << " wide slot " << kY + s;
        }
    }
    // Grey: the limited-range luma gain, no chroma at all.
    const IMAGE_FORMAT grey = format_of(5);
    const uint8_t* g = qv_get_yuv_to_bgr_constants_sse2_asm(&grey);
    EXPECT_LE(std::fabs(lane(g, 16, kY, 0) - 8192 * 255.0 / 219.0), 0.5);
    for (const uint32_t s : {kUForB, kVForR, kUForG, kVForG})
        EXPECT_EQ(lane(g, 16, s, 0), 0) << "grey slot " << s;
}

TEST(YuvToBgrBlocks, WideFormRepeatsItsSixteenByteSlotsInBothHalves)
{
    const std::array<uint8_t, kBytes16>* narrow[] = {
        &qv_conversion_yuv_to_bgr_bt601_5_const_table_asm, &qv_conversion_yuv_to_bgr_bt709_5_const_table_asm,
        &qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm, &qv_conversion_yuv_to_bgr_grayscale_const_table_asm};
    const std::array<uint8_t, kBytes32>* wide[] = {&qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm,
                                                   &qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm,
                                                   &qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm,
                                                   &qv_conversion_yuv_to_bgr_grayscale_const_table_avx2_asm};
    // Slots 0-12, 20 and 30-37, in that order.
    const uint32_t from[kSlots32] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 30, 31, 32, 33, 34, 35, 36, 37};
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(narrow[b]->data()) % 16, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(wide[b]->data()) % 32, 0u);
        for (uint32_t k = 0; k < kSlots32; ++k)
            for (int half = 0; half < 2; ++half)
                EXPECT_EQ(std::memcmp(wide[b]->data() + 32 * k + 16 * half, narrow[b]->data() + 16 * from[k], 16), 0)
                    << "block " << b << " wide slot " << k << " half " << half;
    }
    // Past slot 8 the blocks share every byte.
    for (int b = 1; b < 4; ++b)
        EXPECT_EQ(std::memcmp(narrow[b]->data() + 16 * 9, narrow[0]->data() + 16 * 9, kBytes16 - 16 * 9), 0);
}

// Codes past the enumeration wrap modulo 6 (6 as DEFAULT, 10 as full range,
// UNKNOWN 65535 as BT.709).
TEST(YuvToBgrBlocks, GettersChooseByCodeModuloSix)
{
    const struct {
        uint32_t code;
        const uint8_t* narrow;
        const uint8_t* wide;
    } cases[] = {
        {0, qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data()},
        {1, qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data()},
        {2, qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data()},
        {3, qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data()},
        {4, qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm.data()},
        {5, qv_conversion_yuv_to_bgr_grayscale_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_grayscale_const_table_avx2_asm.data()},
        {6, qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data()},
        {10, qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm.data()},
        {65535, qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(),
         qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data()},
    };
    for (const auto& c : cases) {
        const IMAGE_FORMAT f = format_of(c.code);
        EXPECT_EQ(qv_get_yuv_to_bgr_constants_sse2_asm(&f), c.narrow) << c.code;
        EXPECT_EQ(qv_get_yuv_to_bgr_constants_avx2_asm(&f), c.wide) << c.code;
    }
}

// The evaluation the slots drive, written out in scalar form: high halves of
// unsigned products, sums, shift by 5 with sign, clamp.
std::array<int, 3> evaluate(const uint8_t* k, int y, int u, int v)
{
    auto high = [](int lane, int coefficient) { return (lane * coefficient) >> 16; };
    const int t = high(y * 256, lane(k, 16, kY, 0));
    const int b = t + high(u * 256, lane(k, 16, kUForB, 0)) - lane(k, 16, kBlue, 0);
    const int r = t + high(v * 256, lane(k, 16, kVForR, 0)) - lane(k, 16, kRed, 0);
    const int g =
        t - high(u * 256, lane(k, 16, kUForG, 0)) - high(v * 256, lane(k, 16, kVForG, 0)) + lane(k, 16, kGreen, 0);
    auto clamp = [](int x) { return std::clamp(x >> 5, 0, 255); };
    return {clamp(b), clamp(g), clamp(r)};
}

TEST(YuvToBgrBlocks, WorkedPixels)
{
    const struct {
        uint32_t code;
        int y, u, v;
        std::array<int, 3> bgr;
    } cases[] = {
        {1, 16, 128, 128, {0, 0, 0}}, {1, 235, 128, 128, {255, 255, 255}}, {1, 128, 128, 128, {130, 130, 130}},
        {2, 16, 128, 128, {0, 0, 0}}, {2, 235, 128, 128, {255, 255, 255}}, {2, 128, 128, 128, {130, 130, 130}},
        {4, 0, 128, 128, {0, 0, 0}},  {4, 255, 128, 128, {255, 255, 255}}, {4, 128, 128, 128, {128, 128, 128}},
        {5, 17, 0, 255, {0, 0, 0}},   {5, 235, 40, 200, {253, 253, 253}},  {5, 237, 255, 0, {255, 255, 255}},
        {1, 0, 0, 0, {0, 136, 0}},    {1, 255, 255, 255, {255, 125, 255}},
    };
    for (const auto& c : cases) {
        const IMAGE_FORMAT f = format_of(c.code);
        EXPECT_EQ(evaluate(qv_get_yuv_to_bgr_constants_sse2_asm(&f), c.y, c.u, c.v), c.bgr)
            << "code " << c.code << " Y " << c.y << " U " << c.u << " V " << c.v;
    }
}

// The offsets with the gains: legal sample triples of each matrix through
// the slots' evaluation against the standard's equations in double
// precision. Each result lies within the fixed-point error of the exact
// value's nearest level: each gain is off by at most 1/16384 of a level per
// level (255 levels at most, three products for G and two for B and R), and
// each product's high half and the final shift truncate at most 1/32 of a
// level apiece. The offsets fold in the rounding: away from the clamps, the
// mean error of each channel is within 1/16 of a level (two offset units).
TEST(YuvToBgrBlocks, EvaluationFollowsTheStandardsEquations)
{
    constexpr double kBound = 0.5 + 3 * (255.0 / 16384 + 1.0 / 32);
    for (const Matrix& m : kMatrices) {
        const IMAGE_FORMAT f = format_of(m.code);
        const uint8_t* k = qv_get_yuv_to_bgr_constants_sse2_asm(&f);
        const double kg = 1 - m.kr - m.kb;
        const int lo = m.full ? 0 : 16, hiY = m.full ? 255 : 235, hiC = m.full ? 255 : 240;
        std::array<double, 3> sum{};
        std::array<size_t, 3> inside{};
        for (int y = lo; y <= hiY; ++y)
            for (int u = lo; u <= hiC; ++u)
                for (int v = lo; v <= hiC; v += 7) {
                    const double luma = m.full ? y : (y - 16) * 255.0 / 219.0;
                    const double cs = m.full ? 1.0 : 255.0 / 224.0;
                    const double cb = (u - 128) * cs, cr = (v - 128) * cs;
                    const double exact[3] = {luma + 2 * (1 - m.kb) * cb,
                                             luma - 2 * m.kb * (1 - m.kb) / kg * cb - 2 * m.kr * (1 - m.kr) / kg * cr,
                                             luma + 2 * (1 - m.kr) * cr};
                    const std::array<int, 3> got = evaluate(k, y, u, v);
                    for (int c = 0; c < 3; ++c) {
                        const double error = got[c] - std::clamp(exact[c], 0.0, 255.0);
                        ASSERT_LE(std::fabs(error), kBound)
                            << m.name << " Y " << y << " U " << u << " V " << v << " channel " << c << ": " << got[c]
                            << " for " << exact[c];
                        if (exact[c] > 0.5 && exact[c] < 254.5) {
                            sum[c] += error;
                            ++inside[c];
                        }
                    }
                }
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::fabs(sum[c] / inside[c]), 1.0 / 16) << m.name << " channel " << c << " mean error";
    }
}

// Every channel's sum, over every luma and every chroma lane the packed
// rows form (C·256 for an even pixel, (Ca + Cb)·128 for an odd one), stays
// within 16 bits for every record: the AVX2 rows add with wrapping words
// and the others with saturating ones, and both equal the portable
// kernels' int32 sums only while no sum (nor, saturating, a partial sum)
// leaves the range.
TEST(YuvToBgrBlocks, ChannelSumsStayWithinSixteenBits)
{
    for (uint32_t code = 0; code < 6; ++code) {
        const CONSTS c = GetConstants(format_of(code));
        auto range = [](int count, auto term) {
            std::array<int, 2> r{term(0), term(0)};
            for (int i = 1; i < count; ++i)
                r = {std::min(r[0], term(i)), std::max(r[1], term(i))};
            return r;
        };
        const auto t = range(256, [&](int y) { return (y * 256 * c.y) >> 16; });
        auto chroma = [&](int32_t gain) { return range(511, [&](int sum) { return (sum * 128 * gain) >> 16; }); };
        const auto ub = chroma(c.u_for_b), vr = chroma(c.v_for_r), ug = chroma(c.u_for_g), vg = chroma(c.v_for_g);
        // The sums and the partial sums of the saturating rows' order.
        const std::array<int, 2> sums[] = {
            {t[0] + ub[0], t[1] + ub[1]},
            {t[0] + ub[0] - c.blue, t[1] + ub[1] - c.blue},
            {t[0] + vr[0], t[1] + vr[1]},
            {t[0] + vr[0] - c.red, t[1] + vr[1] - c.red},
            {t[0] - ug[1] - vg[1], t[1] - ug[0] - vg[0]},
            {t[0] - ug[1] - vg[1] + c.green, t[1] - ug[0] - vg[0] + c.green},
        };
        for (const auto& r : sums) {
            EXPECT_GE(r[0], INT16_MIN) << "code " << code;
            EXPECT_LE(r[1], INT16_MAX) << "code " << code;
        }
    }
}

} // namespace
