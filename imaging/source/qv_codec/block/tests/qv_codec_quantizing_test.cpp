// Known values of the quantisers, the inverse quantiser and the MPEG-2
// matrix on every row, and the constant tables recomputed.
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/block/qv_codec_block_families.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using QuovantSoftware::codec::ReorderTable;

// Holds the block kernels to worked examples and recomputes their constant tables from the
// formulas. on_every_row runs one body on each runnable row of a family and adds the row's label
// to failure messages, so most expectations are shared by all rows. Where rows differ, in the
// table entries they take, the sum of -32768 or the short inverse quantiser path, the test picks
// its values or expectations by row.
template <class Impl, class Body>
void on_every_row(Body&& body)
{
    qvts::for_each_runnable_row<Impl>([&](const qvts::KernelRow<Impl>& row) {
        SCOPED_TRACE(row.label);
        body(row.function);
    });
}

// Zero-initialised, so a test sets only the coefficients it needs. The 64-byte alignment covers
// the 32 bytes the quantisers require.
struct alignas(64) Block {
    std::array<int16_t, 64> v{};
};

TEST(Tables, ZigZagReciprocalsAndDefaultMatrix)
{
    // T.81 Figure A.6: the first ten and the last three positions.
    const uint8_t head[] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), ReorderTable.begin()));
    EXPECT_EQ(ReorderTable[61], 55);
    EXPECT_EQ(ReorderTable[62], 62);
    EXPECT_EQ(ReorderTable[63], 63);
    // Sorting must give 0 to 63, which proves that the table visits each raster index exactly
    // once; the spot checks above cannot show that.
    auto sorted = ReorderTable;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(sorted[i], i);
    const auto& q = QuovantSoftware::codec::InverseQValues;
    // Entries are 32768 / q rounded: 3 gives 10923 and 7 gives 4681. For q 1 the quotient would
    // not fit int16_t, so it is 32767, and entry 0 holds the same value.
    const uint16_t firsts[] = {32767, 32767, 16384, 10923, 8192, 6554, 5461, 4681};
    EXPECT_TRUE(std::equal(std::begin(firsts), std::end(firsts), q.begin()));
    EXPECT_EQ(q[127], 258);
    const auto& m = QuovantSoftware::codec::DefaultQuantizingMaxtrix;
    const uint16_t first[] = {8, 16, 19, 22, 26, 27, 29, 34}, last[] = {27, 29, 35, 38, 46, 56, 69, 83};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), m.begin()));
    EXPECT_TRUE(std::equal(std::begin(last), std::end(last), m.begin() + 56));
}

TEST(Tables, InverseTransformPrescaleRows)
{
    const double pi = std::acos(-1.0);
    auto a = [&](int k) { return std::sqrt(2.0) * std::cos(k * pi / 16); };
    // The column factors mirror around column 4: column 5 uses a(3), as column 3 does, while
    // columns 0 and 4 are plain 1.
    auto A = [&](int j) { return (j == 0 || j == 4) ? 1.0 : a(std::min(j, 8 - j)); };
    const double W[] = {a(1), a(3), a(5), a(7), a(1) - a(7), a(1) + a(7), a(3) - a(5), a(3) + a(5),
                        1.0,  a(2), a(6), a(2) - a(6), a(2) + a(6)};
    // Each entry is row weight times column factor on a scale of 8192, so row 8, whose weight is
    // 1, starts with 8192.
    for (int w = 0; w < 13; ++w)
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(QuovantSoftware::codec::idct::const_table[w][j], std::lround(W[w] * A(j) * 8192))
                << "row " << w << " column " << j;
}

TEST(Tables, TransformMultipliers)
{
    namespace dk = QuovantSoftware::codec::dct;
    namespace ik = QuovantSoftware::codec::idct;
    const double pi = std::acos(-1.0);
    auto c = [&](int k) { return std::cos(k * pi / 16); };
    // Sums of two cosines use 16384 because they exceed 1: c(1) + c(7) is about 1.176, which would
    // pass 32767 on the larger scale. The tangents use 65536 while the result fits; the third,
    // about 0.668, needs 32768. Both const_sqrt2 entries hold cos(pi / 4), 23170.
    const std::pair<int, double> forward[] = {
        {dk::const_cos_1_16, c(1) * 32768},
        {dk::const_cos_1_16_m_cos_7_16, (c(1) - c(7)) * 32768},
        {dk::const_cos_1_16_p_cos_7_16, (c(1) + c(7)) * 16384},
        {dk::const_cos_3_16, c(3) * 32768},
        {dk::const_cos_3_16_m_cos_5_16, (c(3) - c(5)) * 32768},
        {dk::const_cos_3_16_p_cos_5_16, (c(3) + c(5)) * 16384},
        {dk::const_cos_2_16, c(2) * 32768},
        {dk::const_cos_2_16_m_cos_6_16, (c(2) - c(6)) * 32768},
        {dk::const_cos_2_16_p_cos_6_16, (c(2) + c(6)) * 16384},
        {dk::const_sqrt2, c(4) * 32768},
        {ik::const_cos_7_16_d_cos_1_16_, std::tan(pi / 16) * 65536},
        {ik::const_cos_6_16_d_cos_2_16_, std::tan(2 * pi / 16) * 65536},
        {ik::const_cos_5_16_d_cos_3_16_, std::tan(3 * pi / 16) * 32768},
        {ik::const_sqrt2, c(4) * 32768},
    };
    for (auto [value, exact] : forward)
        EXPECT_EQ(value, std::lround(exact)) << exact;
}

TEST(Quantizers, NumberOfLevelsAndDescaleExamplesOnEveryRow)
{
    struct Case {
        int index;
        int16_t value;
        uint32_t levels;
    };
    // index is a raster position and levels its scan position plus one. Index 7 opens the eighth
    // diagonal after 28 cells, hence 29. The last case is an all-zero block, which counts 0.
    const Case levelCases[] = {{0, 5, 1}, {56, 3, 36}, {7, -3, 29}, {63, 4, 64}, {1, 0, 0}};
    on_every_row<qv_quantize_block_11bits_and_descale_16s_namespace::impl>([&](auto f) {
        Block table;
        table.v.fill(8191); // the largest entry every row takes: halves, rounded
        for (const Case& c : levelCases) {
            Block src, dst;
            src.v[c.index] = c.value;
            // Starts at a value no case expects, so a row that never writes the count fails, also
            // for the empty block.
            uint32_t levels = 99;
            f(dst.v.data(), &levels, src.v.data(), table.v.data());
            EXPECT_EQ(levels, c.levels) << "index " << c.index;
        }
        // An entry of 2048 stands for 1/16 and halves round upwards: 24 gives 1.5 and then 2, -24
        // gives -1.5 and then -1, and -8 gives -0.5 and then 0.
        const std::pair<int16_t, int16_t> by2048[] = {{24, 2}, {-24, -1}, {-8, 0}, {160, 10}};
        const std::pair<int16_t, int16_t> by16384[] = {{3, 2}, {-3, -1}, {-1, 0}};
        // The sse2 row takes table entries up to 8191 only.
        const bool wide = f != &qv_quantize_block_11bits_and_descale_16s_sse2_asm;
        // For the sse2 row the second list is built from an empty range, so the entry 16384 is
        // never passed to it.
        for (auto [t, cases] : {std::pair{int16_t{2048}, std::vector(std::begin(by2048), std::end(by2048))},
                                std::pair{int16_t{16384}, std::vector(std::begin(by16384), wide ? std::end(by16384) : std::begin(by16384))}}) {
            Block tab;
            tab.v.fill(t);
            for (auto [in, out] : cases) {
                Block b;
                b.v.fill(in);
                uint32_t levels = 0;
                f(b.v.data(), &levels, b.v.data(), tab.v.data());
                EXPECT_EQ(b.v[0], out) << in << " by " << t;
                EXPECT_EQ(b.v[63], out) << in << " by " << t;
                // All 64 outputs are equal, so the count is either the whole block or nothing.
                EXPECT_EQ(levels, out ? 64u : 0u);
            }
        }
    });
    on_every_row<qv_quantize_blocks_14bits_16s_namespace::impl>([](auto f) {
        Block tab, b[2];
        // Here 16384 stands for 1, so 8192 halves: 3 becomes 1.5 and rounds to 2, while -3 becomes
        // -1.5 and rounds to -1.
        tab.v.fill(8192);
        b[0].v.fill(3);
        b[1].v.fill(-3);
        uint32_t levels[2] = {};
        const QV_QUANTIZE_PARAMETERS p{b[0].v.data(), b[0].v.data(), tab.v.data(), levels, 0, 2};
        f(&p);
        EXPECT_EQ(b[0].v[5], 2);
        EXPECT_EQ(b[1].v[5], -1);
        EXPECT_EQ(levels[0], 64u);
    });
}

TEST(Quantizers, OnValueExamplesOnEveryRow)
{
    on_every_row<qv_quantize_blocks_on_value_16s_namespace::impl>([](auto f) {
        Block b;
        b.v[0] = -1234;
        b.v[1] = 3;
        b.v[2] = -3;
        b.v[8] = 7;
        Block copy = b;
        uint32_t levels = 0;
        QV_QUANTIZE_PARAMETERS p{copy.v.data(), copy.v.data(), nullptr, &levels, 1, 1};
        f(&p);
        EXPECT_EQ(copy.v, b.v) << "qValue 1 copies";
        // Four coefficients are set, at raster 0, 1, 2 and 8. Index 2 comes last in the scan, so
        // the count is 6.
        EXPECT_EQ(levels, 6u) << "raster index 2 is scan position 5";
        // The second call works on the output of the first, which equals the input because
        // quantiser 1 copied it.
        p.qValue = 2;
        f(&p);
        EXPECT_EQ(copy.v[0], -1234) << "the DC keeps its value";
        EXPECT_EQ(copy.v[1], 2);
        EXPECT_EQ(copy.v[2], -1);
        EXPECT_EQ(copy.v[8], 4);
        // With no blocks the kernel must not write a count, so the marker has to survive.
        uint32_t untouched = 77;
        p.numBlocks = 0;
        p.pNumLevels = &untouched;
        f(&p);
        EXPECT_EQ(untouched, 77u);
    });
    // Each result is v times the table entry over 32768, rounded: 301 on 2 is 150.5 and gives 151.
    // On 1 the entry is 32767, so 20000 comes out as 19999 and is not copied.
    const std::tuple<uint16_t, uint32_t, uint16_t> single[] = {
        {300, 2, 150}, {301, 2, 151}, {1000, 7, 143}, {65535, 2, 32768}, {20000, 1, 19999}};
    on_every_row<qv_quantize_on_value_16s_namespace::impl>([&](auto f) {
        for (auto [v, q, want] : single)
            EXPECT_EQ(f(v, q), want) << v << " on " << q;
    });
    // The single value equals the block quantiser on a non-negative AC.
    for (uint32_t q = 0; q < 128; ++q)
        for (int v : {0, 1, 17, 255, 256, 1000, 8191}) {
            Block b;
            // Index 1 is an AC coefficient; index 0 would keep its value and could not match. On
            // quantiser 1 the single form falls short by v / 32768, below one half up to 8191, so
            // rounding restores v and both forms agree.
            b.v[1] = static_cast<int16_t>(v);
            uint32_t levels;
            const QV_QUANTIZE_PARAMETERS p{b.v.data(), b.v.data(), nullptr, &levels, q, 1};
            qvQuantizeBlocksOnValue_16s(&p);
            ASSERT_EQ(b.v[1], qvQuantizeOnValue_16s(static_cast<uint16_t>(v), q)) << v << " on " << q;
        }
}

TEST(InverseQuantizer, WrapsToSixteenBitsOnEveryRow)
{
    on_every_row<qv_inverse_quantize_blocks_16s_namespace::impl>([](auto f) {
        // Counts 1 and 64 take a short and a full block, so a row with a shorter path for few
        // levels is tested on both.
        for (uint32_t levels : {1u, 64u}) {
            Block b, tab;
            b.v[0] = 300;
            tab.v.fill(300);
            const QV_INVERSE_QUANTIZING_PARAMETERS p{b.v.data(), tab.v.data(), &levels, 1};
            f(&p);
            // 300 times 300 is 90000, and 90000 - 65536 = 24464: the low 16 bits are kept, without
            // saturation.
            EXPECT_EQ(b.v[0], 24464);
        }
    });
}

TEST(InverseQuantizer, Mpeg2MatrixOnEveryRow)
{
    on_every_row<qv_prepare_inverse_quantizing_matrix_mpeg2_16s_namespace::impl>([](auto f) {
        Block m;
        f(m.v.data(), nullptr, 0, 2);
        // Entry 0 is 128 shifted right by the third argument, whatever the scale: 128 for 0, 64
        // for 1 and 16 for 3. The others are matrix entry times scale: 16 * 2 = 32 and 83 * 2 =
        // 166.
        EXPECT_EQ(m.v[0], 128);
        EXPECT_EQ(m.v[1], 32);
        EXPECT_EQ(m.v[63], 166);
        f(m.v.data(), nullptr, 3, 2);
        EXPECT_EQ(m.v[0], 16);
        // A foreign matrix's entry 0 never reaches the DC multiplier.
        Block user;
        user.v.fill(20);
        f(m.v.data(), user.v.data(), 1, 3);
        EXPECT_EQ(m.v[0], 64);
        EXPECT_EQ(m.v[9], 60);
    });
}

TEST(Activity, SumOfAbsoluteValues)
{
    on_every_row<qv_get_sum_of_abs_8x8_16s_namespace::impl>([](auto f) {
        Block b;
        b.v[0] = -5;
        b.v[9] = 7;
        b.v[63] = 32767;
        EXPECT_EQ(f(b.v.data()), 32779u);
    });
    // -32768 is outside what the rows promise; each keeps its own count.
    using impl = qv_get_sum_of_abs_8x8_16s_namespace::impl;
    qvts::for_each_runnable_row<impl>([](const qvts::KernelRow<impl>& row) {
        Block m;
        m.v[3] = -32768;
        m.v[4] = 2;
        // The reference counts -32768 as 32768, sse2 as 32767, and the remaining rows as -32768,
        // which wraps in the unsigned sum; the 2 is added in each case. A new row falls into the
        // last group unless it is named here.
        const uint32_t want = row.name == "reference" ? 32770u : row.name == "sse2" ? 32769u : uint32_t(-32766);
        EXPECT_EQ(row.function(m.v.data()), want) << row.label;
    });
}

// Kept as the rows do it: with 10 levels or fewer the sse2 row multiplies
// the 4x4 corner only, and leaves what lies beyond as it stands.
TEST(InverseQuantizer, CornerOnlyAtTenLevelsOrFewer)
{
    Block b, tab;
    b.v[0] = 3;
    b.v[4] = 5;  // row 0, column 4: outside the corner
    tab.v.fill(2);
    // 10 is the last count for the short path: the first ten scan positions all lie in the 4x4
    // corner, while the eleventh, raster index 32, is in row 4.
    for (uint32_t levels : {10u, 11u}) {
        Block x = b;
        const QV_INVERSE_QUANTIZING_PARAMETERS p{x.v.data(), tab.v.data(), &levels, 1};
        // Calls the sse2 row by name, since the untouched coefficient is expected of that row
        // alone.
        qv_inverse_quantize_blocks_16s_sse2_asm(&p);
        EXPECT_EQ(x.v[0], 6);
        EXPECT_EQ(x.v[4], levels <= 10 ? 5 : 10) << "levels " << levels;
    }
}

} // namespace
