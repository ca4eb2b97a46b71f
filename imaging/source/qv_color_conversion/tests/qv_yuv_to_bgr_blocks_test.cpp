// The constant blocks of the instruction-set YUV-to-BGR rows: the matrix
// slots against the coefficient records, the two forms against each other,
// alignment, the getters' choice, and the evaluation they drive against the
// worked values of the BT.601 and BT.709 matrices.
#include "qv_color_conversion/base/qv_yuv_to_bgr_blocks.h"

#include "qv_color_conversion/base/qv_color_conversion_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Every lane of slots 1-8 holds the record's field, in the block's order.
TEST(YuvToBgrBlocks, MatrixSlotsEqualTheRecordForEveryCode)
{
    for (uint32_t code = 0; code < 6; ++code) {
        const IMAGE_FORMAT f = format_of(code);
        const CONSTS c = GetConstants(f);
        const int32_t expected[8] = {c.y, c.u_for_b, c.v_for_r, c.u_for_g, c.v_for_g, c.blue, c.red, c.green};
        const uint8_t* b16 = qv_get_yuv_to_bgr_constants_sse2_asm(&f);
        const uint8_t* b32 = qv_get_yuv_to_bgr_constants_avx2_asm(&f);
        for (uint32_t s = 0; s < 8; ++s) {
            for (uint32_t i = 0; i < 8; ++i)
                EXPECT_EQ(lane(b16, 16, s + 1, i), expected[s]) << "code " << code << " slot " << s + 1;
            for (uint32_t i = 0; i < 16; ++i)
                EXPECT_EQ(lane(b32, 32, s + 1, i), expected[s]) << "code " << code << " wide slot " << s + 1;
        }
    }
}

// The published gains of the three matrices, and the grey row.
TEST(YuvToBgrBlocks, MatrixSlotsHoldTheKnownValues)
{
    struct Row {
        const std::array<uint8_t, kBytes16>* block;
        int16_t values[8];
    };
    const Row rows[] = {
        {&qv_conversion_yuv_to_bgr_bt601_5_const_table_asm, {9539, 16525, 13075, 3209, 6660, 8841, 7116, 4355}},
        {&qv_conversion_yuv_to_bgr_bt709_5_const_table_asm, {9539, 17305, 14686, 1747, 4366, 9231, 7922, 2477}},
        {&qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm, {8192, 14516, 11485, 2819, 5850, 7242, 5726, 4350}},
        {&qv_conversion_yuv_to_bgr_grayscale_const_table_asm, {9539, 0, 0, 0, 0, 636, 636, -636}},
    };
    for (const Row& r : rows)
        for (uint32_t s = 0; s < 8; ++s)
            EXPECT_EQ(lane(r.block->data(), 16, s + 1, 3), r.values[s]) << "slot " << s + 1;
}

TEST(YuvToBgrBlocks, WideFormRepeatsItsSixteenByteSlotsInBothHalves)
{
    const std::array<uint8_t, kBytes16>* narrow[] = {
        &qv_conversion_yuv_to_bgr_bt601_5_const_table_asm, &qv_conversion_yuv_to_bgr_bt709_5_const_table_asm,
        &qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm, &qv_conversion_yuv_to_bgr_grayscale_const_table_asm};
    const std::array<uint8_t, kBytes32>* wide[] = {
        &qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm, &qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm,
        &qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm, &qv_conversion_yuv_to_bgr_grayscale_const_table_avx2_asm};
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
        {0, qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data()},
        {1, qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data()},
        {2, qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data()},
        {3, qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data()},
        {4, qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm.data(), qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm.data()},
        {5, qv_conversion_yuv_to_bgr_grayscale_const_table_asm.data(), qv_conversion_yuv_to_bgr_grayscale_const_table_avx2_asm.data()},
        {6, qv_conversion_yuv_to_bgr_bt601_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt601_5_const_table_avx2_asm.data()},
        {10, qv_conversion_yuv_to_bgr_jpeg_fr_const_table_asm.data(), qv_conversion_yuv_to_bgr_jpeg_fr_const_table_avx2_asm.data()},
        {65535, qv_conversion_yuv_to_bgr_bt709_5_const_table_asm.data(), qv_conversion_yuv_to_bgr_bt709_5_const_table_avx2_asm.data()},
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
    const int g = t - high(u * 256, lane(k, 16, kUForG, 0)) - high(v * 256, lane(k, 16, kVForG, 0)) + lane(k, 16, kGreen, 0);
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
        {1, 16, 128, 128, {0, 0, 0}},       {1, 235, 128, 128, {255, 255, 255}}, {1, 128, 128, 128, {130, 130, 130}},
        {2, 16, 128, 128, {0, 0, 0}},       {2, 235, 128, 128, {255, 255, 255}}, {2, 128, 128, 128, {130, 130, 130}},
        {4, 0, 128, 128, {0, 0, 0}},        {4, 255, 128, 128, {255, 255, 255}}, {4, 128, 128, 128, {128, 128, 128}},
        {5, 17, 0, 255, {0, 0, 0}},         {5, 235, 40, 200, {253, 253, 253}},  {5, 237, 255, 0, {255, 255, 255}},
        {1, 0, 0, 0, {0, 136, 0}},          {1, 255, 255, 255, {255, 125, 255}},
    };
    for (const auto& c : cases) {
        const IMAGE_FORMAT f = format_of(c.code);
        EXPECT_EQ(evaluate(qv_get_yuv_to_bgr_constants_sse2_asm(&f), c.y, c.u, c.v), c.bgr)
            << "code " << c.code << " Y " << c.y << " U " << c.u << " V " << c.v;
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
