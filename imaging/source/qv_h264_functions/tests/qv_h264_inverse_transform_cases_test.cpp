// Worked inverse-transform cases through the entry points: branch points of
// the dequantisation, the clip, the 16-bit wrap that only out-of-range
// input reaches, the DC transforms and the cursor of every kind of call.
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_inverse_transform_rows.h"
#include "qv_h264_golden_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A sample plane and a coefficient run for one test, both owned by vectors. The plane is 16
// samples wide and 8 rows high and starts at one fill value; the 128 zeroed coefficients hold two
// 8x8 or eight 4x4 blocks. A test sets a few coefficients, runs a kernel on the result of record()
// and inspects the samples with at() or all().
template <class D, class R>
struct Block {
    static constexpr ptrdiff_t kStride = 16;
    std::vector<D> samples;
    std::vector<R> coeffs = std::vector<R>(128, 0);
    explicit Block(D fill) : samples(kStride * 8, fill) {}
    // The record points into this object's vectors, so the Block must outlive it. A fresh record
    // starts at the first coefficient again, while one record handed to several kernels carries
    // its moved cursor from call to call.
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264<D, R> record(uint32_t qp, const uint16_t* matrix = nullptr, uint32_t depth = 8)
    {
        return {samples.data(), kStride, coeffs.data(), matrix, qp, depth};
    }
    D at(int x, int y) const { return samples[y * kStride + x]; }
    // The rectangle starts at column x0 of row 0, so x0 = 4 looks at the right block of a pair
    // alone.
    bool all(int x0, int w, int h, D v) const
    {
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (at(x, y) != v)
                    return false;
        return true;
    }
};
using Block16 = Block<uint8_t, int16_t>;
using Block32 = Block<uint16_t, int32_t>;

TEST(InverseTransformCases, DefaultScaleTablesAreNormAdjust)
{
    // 8.5.9: row 0 of each, as printed, then every entry against the position rules.
    const uint16_t row0[16] = {10, 13, 10, 13, 13, 16, 13, 16, 10, 13, 10, 13, 13, 16, 13, 16};
    // Entries 0 to 7 are the first line of the 8x8 matrix and entries 8 to 11 begin its second
    // line, which brings in the values 18 and 24.
    const uint16_t row0of8x8[12] = {20, 19, 25, 19, 20, 19, 25, 19, 19, 18, 24, 18};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(DefaultScaleTable4x4[0][k], row0[k]);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(DefaultScaleTable8x8[0][k], row0of8x8[k]);
    // m is qP % 6. The matrices lie row by row, so entry 6 of a 4x4 one is row 1, column 2.
    for (int m = 0; m < 6; ++m) {
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(DefaultScaleTable4x4[m][k], h264_model::norm_adjust_4x4(m, k / 4, k % 4));
        for (int k = 0; k < 64; ++k)
            EXPECT_EQ(DefaultScaleTable8x8[m][k], h264_model::norm_adjust_8x8(m, k / 8, k % 8));
    }
}

TEST(InverseTransformCases, DcOnlyBlocksByQp)
{
    // A block whose only coefficient is c at (0,0) adds (d + 32) >> 6 everywhere.
    struct Case {
        const char* what;
        bool scale, eight;
        int c;
        // Fills the whole matrix of a Scale case. It is a finished LevelScale value, weight times
        // normAdjust, and stays 0 for Quant cases, which get no matrix.
        uint16_t ls;
        uint32_t qp;
        int expected; // on a prediction of 100
    };
    // The qP pairs straddle the point where the rounding right shift ends. For Scale 4x4, qP 23
    // gives (255 + 1) >> 1 = 128 and (128 + 32) >> 6 = 2, so 102; qP 24 gives 255 and (255 + 32)
    // >> 6 = 4, so 104. The flat weight of 16 in Quant cancels four bits of that shift, which is
    // why Quant 8x8 changes at qP 12 and Scale 8x8 only at qP 36.
    constexpr Case kCases[] = {
        {"Quant 4x4 qP 0: (10 + 32) >> 6", false, false, 1, 0, 0, 100},
        {"Quant 4x4 qP 28: 16 << 4", false, false, 1, 0, 28, 104},
        {"Scale 4x4 qP 23 rounds (c LS + 1) >> 1", true, false, 1, 255, 23, 102},
        {"Scale 4x4 qP 24 takes c LS", true, false, 1, 255, 24, 104},
        {"Quant 8x8 qP 11 rounds (c v + 1) >> 1", false, true, 100, 0, 11, 128},
        {"Quant 8x8 qP 12 takes c v", false, true, 100, 0, 12, 131},
        {"Scale 8x8 qP 35 rounds (c LS + 1) >> 1", true, true, 1, 4095, 35, 132},
        {"Scale 8x8 qP 36 takes c LS", true, true, 1, 4095, 36, 164},
    };
    for (const Case& c : kCases) {
        Block16 b(100);
        b.coeffs[0] = static_cast<int16_t>(c.c);
        std::vector<uint16_t> matrix(64, c.ls);
        auto rec = b.record(c.qp, c.scale ? matrix.data() : nullptr);
        if (c.eight)
            c.scale ? qvInverseScaleTransformAddBlock8x8_H264_16s(&rec) : qvInverseQuantTransformAddBlock8x8_H264_16s(&rec);
        else
            c.scale ? qvInverseScaleTransformAddBlock4x4_H264_16s(&rec) : qvInverseQuantTransformAddBlock4x4_H264_16s(&rec);
        const int n = c.eight ? 8 : 4;
        EXPECT_TRUE(b.all(0, n, n, static_cast<uint8_t>(c.expected))) << c.what << ": got " << int(b.at(0, 0));
        // The cursor lives in the record, not in the Block: it must end 16 or 64 coefficients on,
        // even though only the first one was non-zero.
        EXPECT_EQ(rec.pCoeffs, b.coeffs.data() + n * n) << c.what;
    }
}

TEST(InverseTransformCases, ZeroCoefficientsStillAdvance)
{
    Block32 b(700);
    auto rec = b.record(40, nullptr, 10);
    // Both calls share one record, so the 4x4 block is read from coefficient 64 and the cursor
    // ends at 64 + 16 = 80. An all-zero block still has to be stepped over, or the next block
    // would read the wrong coefficients.
    qvInverseQuantTransformAddBlock8x8_H264_32s(&rec);
    qvInverseQuantTransformAddBlock4x4_H264_32s(&rec);
    EXPECT_TRUE(b.all(0, 8, 8, 700));
    EXPECT_EQ(rec.pCoeffs, b.coeffs.data() + 80);
}

TEST(InverseTransformCases, Clipping)
{
    // Below 0 gives 0; above gives 255 for the 16-bit kernels even at bitDepth 10,
    // and (1 << bitDepth) - 1 for the 32-bit ones. c = 200 at qP 24: d = 32000, r = 500.
    Block16 low(3), high(250);
    // On the negative side (-32000 + 32) >> 6 is -500, because the shift rounds down, and 3 - 500
    // clips to 0.
    low.coeffs[0] = -200;
    high.coeffs[0] = 200;
    auto rl = low.record(24, nullptr, 10);
    auto rh = high.record(24, nullptr, 10);
    qvInverseQuantTransformAddBlock4x4_H264_16s(&rl);
    qvInverseQuantTransformAddBlock4x4_H264_16s(&rh);
    EXPECT_TRUE(low.all(0, 4, 4, 0));
    EXPECT_TRUE(high.all(0, 4, 4, 255));
    Block32 wide(1000);
    // 1000 + 500 = 1500 lies above the 10-bit maximum of 1023.
    wide.coeffs[0] = 200;
    auto rw = wide.record(24, nullptr, 10);
    qvInverseQuantTransformAddBlock4x4_H264_32s(&rw);
    EXPECT_TRUE(wide.all(0, 4, 4, 1023));
}

TEST(InverseTransformCases, SixteenBitWrapOutsideTheRange)
{
    // c = 100 at qP 48: 100 x 10 << 8 = 256000, kept as its low 16 bits, -6144,
    // whose DC-only residual is (-6144 + 32) >> 6 = -96.
    Block16 b(200);
    b.coeffs[0] = 100;
    auto rec = b.record(48);
    qvInverseQuantTransformAddBlock4x4_H264_16s(&rec);
    EXPECT_TRUE(b.all(0, 4, 4, 104)) << int(b.at(0, 0));
    // A final value of 32767 gives r = 512 in both sizes; the sample clips to 255.
    Block16 b4(0), b8(0);
    b4.coeffs[0] = 8;  // (8 x 65533 + 8) >> 4 = 32767 at qP 0
    b8.coeffs[0] = 32; // (32 x 65533 + 32) >> 6 = 32767 at qP 0
    // The rounding sum 32767 + 32 needs more than 16 bits. Wrapped, it would give -512 instead of
    // 512 and leave the samples at 0, so the prediction of 0 tells the two results apart.
    std::vector<uint16_t> matrix(64, 65533);
    auto r4 = b4.record(0, matrix.data());
    auto r8 = b8.record(0, matrix.data());
    qvInverseScaleTransformAddBlock4x4_H264_16s(&r4);
    qvInverseScaleTransformAddBlock8x8_H264_16s(&r8);
    EXPECT_TRUE(b4.all(0, 4, 4, 255));
    EXPECT_TRUE(b8.all(0, 8, 8, 255));
}

TEST(InverseTransformCases, PairsAndTheirCursor)
{
    // Intra pair cbp 1 with DCs (0, 64): left transformed, right gains 1.
    {
        Block16 b(50);
        b.coeffs[1] = 5;
        // Intra DC values arrive already scaled and skip the dequantisation: (64 + 32) >> 6 = 1
        // turns 50 into 51 on the right.
        const int16_t dc[2] = {0, 64};
        auto rec = b.record(20);
        qvInverseQuantTransformAddIntraBlocks4x4_H264_16s(1, &rec, dc);
        EXPECT_TRUE(b.all(4, 4, 4, 51));
        EXPECT_FALSE(b.all(0, 4, 4, 50)) << "the left block's AC was added";
        EXPECT_EQ(rec.pCoeffs, b.coeffs.data() + 16);
    }
    // Intra pair cbp 0 consumes nothing; the Scale table's slot 0 reads neither matrix nor Qp.
    {
        Block32 b(500);
        // (-64 + 32) >> 6 rounds down to -1 and (128 + 32) >> 6 is 2, hence 499 and 502.
        const int32_t dc[2] = {-64, 128};
        auto rec = b.record(0xFFFFFFFF, nullptr, 12);
        qvInverseScaleTransformAddIntraBlocks4x4_H264_32s(0, &rec, dc);
        EXPECT_TRUE(b.all(0, 4, 4, 499));
        EXPECT_TRUE(b.all(4, 4, 4, 502));
        EXPECT_EQ(rec.pCoeffs, b.coeffs.data());
    }
    // Inter pair cbp 0: nothing; cbp 2: columns 4..7 only, pPlane put back.
    {
        Block16 b(80);
        // Every coefficient is non-zero, so a block transformed by mistake would show in the
        // samples.
        for (auto& c : b.coeffs)
            c = 3;
        auto rec = b.record(30);
        qvInverseQuantTransformAddInterBlocks4x4_H264_16s(0, &rec);
        EXPECT_TRUE(b.all(0, 8, 4, 80));
        EXPECT_EQ(rec.pCoeffs, b.coeffs.data());
        // Bit 1 of the pattern selects the right block. Its coefficients come from the cursor, not
        // from a slot 16 further on, as the run holds coded blocks only.
        qvInverseQuantTransformAddInterBlocks4x4_H264_16s(2, &rec);
        EXPECT_TRUE(b.all(0, 4, 4, 80));
        EXPECT_FALSE(b.all(4, 4, 4, 80));
        EXPECT_EQ(rec.pPlane, b.samples.data());
        EXPECT_EQ(rec.pCoeffs, b.coeffs.data() + 16);
        std::vector<uint16_t> matrix(16, 16 * 13);
        // A fresh record, so the cursor counts from the start again: 32 for the pair, then 16 more
        // for the single left block.
        auto rs = b.record(30, matrix.data());
        qvInverseScaleTransformAddInterBlocks4x4_H264_16s(3, &rs);
        EXPECT_EQ(rs.pCoeffs, b.coeffs.data() + 32);
        qvInverseScaleTransformAddInterBlocks4x4_H264_16s(1, &rs);
        EXPECT_EQ(rs.pCoeffs, b.coeffs.data() + 48);
    }
}

TEST(InverseTransformCases, DcTransforms)
{
    struct Case {
        const char* what;
        int kind; // 0 luma, 1 chroma 4:2:0, 2 chroma 4:2:2
        bool scale;
        int c00;
        uint16_t ls;
        uint32_t qp;
        int expected; // every value
        // Coefficients the cursor must move by: none for luma DC, and a full 16 for chroma
        // although only 4 or 8 of them are read.
        int advance;
    };
    // A lone c00 spreads unchanged to every position, so one expected number covers the whole
    // block. For 4:2:2 the kernel adds 3 to Qp itself: 32 becomes 35, still in the rounding
    // branch, and 33 becomes 36, the first without it.
    constexpr Case kCases[] = {
        {"luma Quant qP 0: (10 + 2) >> 2", 0, false, 1, 0, 0, 3, 0},
        {"luma Quant qP 11: (18 + 1) >> 1", 0, false, 1, 0, 11, 9, 0},
        {"luma Quant qP 12: 10 unrounded", 0, false, 1, 0, 12, 10, 0},
        {"luma Scale qP 35: (LS + 1) >> 1", 0, true, 1, 301, 35, 151, 0},
        {"luma Scale qP 36: LS", 0, true, 1, 301, 36, 301, 0},
        {"chroma 4:2:0 Quant qP 0, c00 4: (40) >> 1", 1, false, 4, 0, 0, 20, 16},
        {"chroma 4:2:2 Quant Qp 32: qP,DC 35, (288 + 1) >> 1", 2, false, 1, 0, 32, 144, 16},
        {"chroma 4:2:2 Quant Qp 33: qP,DC 36, 160", 2, false, 1, 0, 33, 160, 16},
    };
    for (const Case& c : kCases) {
        int16_t coeffs[16] = {static_cast<int16_t>(c.c00)};
        int16_t values[16] = {};
        // One entry is enough, because the DC transforms scale every value by LevelScale(0,0).
        const uint16_t matrix[1] = {c.ls};
        QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S rec{values, coeffs, c.scale ? matrix : nullptr, c.qp, 8};
        const int count = c.kind == 0 ? 16 : c.kind == 1 ? 4 : 8;
        if (c.kind == 0)
            c.scale ? qvInverseScaleTransformLumaDCBlock_H264_16s(&rec) : qvInverseQuantTransformLumaDCBlock_H264_16s(&rec);
        else if (c.kind == 1)
            c.scale ? qvInverseScaleTransformChroma420DCBlock_H264_16s(1, &rec) : qvInverseQuantTransformChroma420DCBlock_H264_16s(1, &rec);
        else
            c.scale ? qvInverseScaleTransformChroma422DCBlock_H264_16s(1, &rec) : qvInverseQuantTransformChroma422DCBlock_H264_16s(1, &rec);
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(values[k], c.expected) << c.what << " value " << k;
        EXPECT_EQ(rec.pCoeffs, coeffs + c.advance) << c.what;
    }
    // cbp 0 writes zeros and leaves the cursor.
    int32_t coeffs[16] = {5, 5, 5, 5, 5, 5, 5, 5};
    // Starting from ones shows that the zeros are really written and not just left over.
    int32_t values[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S rec{values, coeffs, nullptr, 30, 10};
    qvInverseQuantTransformChroma422DCBlock_H264_32s(0, &rec);
    for (int v : values)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(rec.pCoeffs, coeffs);
    // A 16-bit DC value beyond 16 bits keeps its low 16 bits: 1000 x (14 << 6) = 896000.
    int16_t big[16] = {1000};
    int16_t out[16] = {};
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S wrap{out, big, nullptr, 51, 8};
    qvInverseQuantTransformLumaDCBlock_H264_16s(&wrap);
    // 896000 & 0xFFFF is 44032, which is -21504 as a signed value. Any of the 16 positions would
    // do, since all are equal.
    EXPECT_EQ(out[5], static_cast<int16_t>(896000 & 0xFFFF));
}

} // namespace
