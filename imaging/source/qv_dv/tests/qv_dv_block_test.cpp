// The DV inverse quantisers' tables against the standards' values and a
// double-precision model, and worked cases through the entry points.
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_quant_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace QuovantSoftware;

double cs(int m)
{
    return std::cos(m * M_PI / 16.0);
}

double w(int i)
{
    switch (i) {
    case 0: return 1.0;
    case 1: return cs(4) / (4.0 * cs(7) * cs(2));
    case 2: return cs(4) / (2.0 * cs(6));
    case 3: return 1.0 / (2.0 * cs(5));
    case 4: return 7.0 / 8.0;
    case 5: return cs(4) / cs(3);
    case 6: return cs(4) / cs(2);
    default: return cs(4) / cs(1);
    }
}

TEST(DvInvWeights, EightEightEqualsTheRoundedModel)
{
    EXPECT_EQ(DVInvWeightTable[0][0], 0);
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 8; ++h) {
            if (v == 0 && h == 0)
                continue;
            const double x = 32768.0 / (2.0 * w(h) * w(v));
            // Far from a rounding tie, so the compile-time series cannot land elsewhere.
            ASSERT_GT(std::fabs(x - std::floor(x) - 0.5), 1e-6) << v << "," << h;
            EXPECT_EQ(DVInvWeightTable[0][8 * v + h], std::lround(x)) << "row " << v << " column " << h;
            EXPECT_LT(DVInvWeightTable[0][8 * v + h], 32768) << "a weight must fit a signed 16-bit multiply";
        }
    EXPECT_EQ(DVInvWeightTable[0][1], 16705);
}

TEST(DvInvWeights, TwoFourEightTakesTheEvenRows)
{
    for (int v = 0; v < 8; ++v)
        for (int h = 0; h < 8; ++h) {
            const int p = 8 * v + h;
            const int expected = p == 32 ? 16384 : DVInvWeightTable[0][8 * (2 * (v % 4)) + h];
            EXPECT_EQ(DVInvWeightTable[1][p], expected) << "row " << v << " column " << h;
        }
}

// The steps as the encoder lists them: 13 rows of area steps and the row
// chosen by class and QNO, a second writing of the same standard table.
TEST(DvQuantSteps, EqualTheEncodersListing)
{
    const uint8_t rows[13][4] = {{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 2, 2},    {1, 2, 2, 4},   {2, 2, 4, 4},
                                 {2, 4, 4, 8}, {4, 4, 8, 8}, {4, 8, 8, 16},   {8, 8, 16, 16}, {2, 2, 2, 2},
                                 {2, 2, 2, 4}, {8, 16, 16, 32}, {16, 16, 32, 32}};
    const uint8_t index[4][16] = {{5, 5, 4, 4, 3, 3, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0},
                                  {7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 0, 0, 0, 0},
                                  {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 0},
                                  {12, 11, 11, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 10, 9, 9}};
    for (int q = 0; q < 16; ++q)
        for (int c = 0; c < 4; ++c)
            for (int a = 0; a < 4; ++a)
                EXPECT_EQ(DVQuantSteps[q][c].an[a], rows[index[c][q]][a]) << "QNO " << q << " class " << c;
}

TEST(Dv100QuantSteps, StandardCellsAndDoublingFillers)
{
    // SMPTE 370M, by class then QNO; 0 marks a cell the standard leaves undefined.
    const uint8_t standard[4][16] = {
        {1, 1, 2, 3, 4, 5, 6, 7, 8, 16, 18, 20, 22, 24, 28, 52},
        {0, 2, 4, 6, 8, 10, 12, 14, 0, 32, 36, 40, 44, 48, 56, 104},
        {0, 4, 8, 12, 0, 0, 0, 0, 0, 64, 72, 80, 88, 96, 112, 0},
        {0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int q = 0; q < 16; ++q)
        for (int c = 0; c < 4; ++c) {
            const int expected = standard[c][q] ? standard[c][q] : standard[0][q] << c;
            EXPECT_EQ(DV100QuantizationSteps[q][c], expected) << "QNO " << q << " class " << c;
        }
    // The busiest cell other coders use: QNO 15, class 3 is 52 x 8.
    EXPECT_EQ(DV100QuantizationSteps[15][3], 416);
}

// The matrices are symmetric but for one pair of the 720-line chroma
// matrix, which the standard gives as 192 above the diagonal and 172 below.
TEST(Dv100InvWeights, MatricesAreSymmetricWithTheirLastRows)
{
    EXPECT_EQ(DV100InvWeightingTable[DV100_WEIGHTING_CHROMA_720P][8 * 4 + 5], 192);
    EXPECT_EQ(DV100InvWeightingTable[DV100_WEIGHTING_CHROMA_720P][8 * 5 + 4], 172);
    const uint16_t lastRows[4][8] = {{44, 45, 48, 49, 101, 104, 116, 123},
                                     {44, 91, 96, 197, 203, 209, 232, 246},
                                     {44, 68, 96, 98, 202, 208, 232, 246},
                                     {88, 182, 192, 394, 406, 418, 464, 492}};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(DV100InvWeightingTable[t][0], 128);
        for (int v = 0; v < 8; ++v)
            for (int h = 0; h < 8; ++h)
                if (t != DV100_WEIGHTING_CHROMA_720P || v + h != 9 || (v != 4 && v != 5)) {
                    EXPECT_EQ(DV100InvWeightingTable[t][8 * v + h], DV100InvWeightingTable[t][8 * h + v])
                    << "type " << t << " " << v << "," << h;
                }
        for (int h = 0; h < 8; ++h)
            EXPECT_EQ(DV100InvWeightingTable[t][56 + h], lastRows[t][h]) << "type " << t << " column " << h;
    }
}

TEST(DvInverseQuantize, WorkedCases)
{
    alignas(16) int16_t b[64];
    std::memset(b, 0, sizeof b);
    b[1] = 1;
    qvInverseQuantizeBlock_DV_16s(b, 2, 15, 0, 0);
    EXPECT_EQ(b[1], 2);  // (1 x 4 x 1 x 16705 + 16384) >> 15

    std::memset(b, 0, sizeof b);
    b[0] = -100;
    b[32] = 5;  // the difference part's DC of a 2-4-8 block, weight one half
    qvInverseQuantizeBlock_DV_16s(b, 2, 15, 0, 1);
    EXPECT_EQ(b[0], -400);
    EXPECT_EQ(b[32], 10);  // (5 x 4 x 16384 + 16384) >> 15

    // Class 3 doubles the area steps: QNO 0, class 3, area 3 is 32.
    std::memset(b, 0, sizeof b);
    b[63] = 2;
    qvInverseQuantizeBlock_DV_16s(b, 64, 0, 3, 0);
    EXPECT_EQ(b[63], (2 * 4 * 32 * DVInvWeightTable[0][63] + 16384) >> 15);

    std::memset(b, 0, sizeof b);
    b[0] = 7;
    b[1] = 3;
    qvInverseQuantizeBlock_DV100_16s(b, 2, DV100_WEIGHTING_LUMA_1080I, 2);
    EXPECT_EQ(b[0], 28);
    EXPECT_EQ(b[1], 3);  // (3 x 16 x 2 + 16) >> 5

    std::memset(b, 0, sizeof b);
    b[63] = -1;
    qvInverseQuantizeBlock_DV100_16s(b, 64, DV100_WEIGHTING_CHROMA_720P, 416);
    EXPECT_EQ(b[63], (-492 * 416 + 16) >> 5);
}

} // namespace
