// Worked intra prediction cases through the entry points, each value
// computed by hand from the ITU-T H.264 clause named beside it.
#include "qv_h264_functions/qv_h264_functions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A small plane with the block at (1, 1).
template <class T>
struct Plane {
    // Counted in samples, not bytes. With the block at (1, 1), a 16x16 block and its neighbours
    // span 17 columns and 17 rows, which fit in the 40 by 20 samples.
    static constexpr ptrdiff_t kStride = 40;
    // Samples start at zero, so a neighbour that a test leaves unset reads as 0;
    // Luma16x16PlaneClips takes its corner that way.
    std::vector<T> samples = std::vector<T>(kStride * 20, 0);
    T* block() { return samples.data() + kStride + 1; }
    // Coordinates are relative to the block and may be -1: at(-1, -1) is the first element of
    // samples. There is no bounds check.
    T& at(int x, int y) { return block()[y * kStride + x]; }
};

// The record points into p's samples, so p must outlive it. The mode is a plain int because the
// same number means different things by entry point: 3 is diagonal down left for 4x4 and plane for
// 16x16.
template <class T>
QV_PREDICT_INTRA_LUMA_H264<T> luma(Plane<T>& p, uint32_t n, int mode, uint32_t depth = 8)
{
    return {p.block(), Plane<T>::kStride, n, static_cast<eH264IntraPredLumaMode>(mode), depth};
}

TEST(IntraPredictionCases, Luma4x4DcByNeighbours)
{
    // 8.3.1.2.3 with above 10, 20, 30, 40 and left 1, 2, 3, 4.
    struct Case {
        uint32_t n;
        int expected8u, expected16u; // 16u at 10 bits
    };
    constexpr Case kCases[] = {
        {31, 14, 14},         // (100 + 10 + 4) >> 3
        {H264_ABOVE, 25, 25}, // (100 + 2) >> 2
        {H264_LEFT, 3, 3},    // (10 + 2) >> 2
        {H264_LEFT_TOP, 128, 512}, // one left bit is no left: 1 << (bitDepth - 1)
    };
    // Fresh planes for each mask, since the prediction overwrites the block. The neighbour values
    // fit in eight bits, so both depths share the averages and differ just in the fallback, 128
    // against 512.
    for (const Case& c : kCases) {
        Plane<uint8_t> p8;
        Plane<uint16_t> p16;
        for (int i = 0; i < 4; ++i) {
            p8.at(i, -1) = p16.at(i, -1) = static_cast<uint8_t>(10 * (i + 1));
            p8.at(-1, i) = p16.at(-1, i) = static_cast<uint8_t>(i + 1);
        }
        const auto r8 = luma(p8, c.n, INTRA_PRED_LUMA_DC);
        const auto r16 = luma(p16, c.n, INTRA_PRED_LUMA_DC, 10);
        qvPredictIntraLuma4x4_H264_8u(&r8);
        qvPredictIntraLuma4x4_H264_16u(&r16);
        // DC is flat, so all 16 samples must hold the one value.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(p8.at(x, y), c.expected8u) << "n=" << c.n;
                EXPECT_EQ(p16.at(x, y), c.expected16u) << "n=" << c.n;
            }
    }
}

TEST(IntraPredictionCases, Luma4x4DiagonalDownLeftWithoutAboveRight)
{
    // 8.3.1.2: missing p[4..7,-1] are taken as p[3,-1]; whatever they hold.
    Plane<uint8_t> missing, substituted;
    // The last four samples are a trap: 9, 250, 3, 99 lie above right in one plane, while the
    // other holds the 200 that must replace them.
    const uint8_t above[8] = {12, 40, 77, 200, 9, 250, 3, 99};
    for (int i = 0; i < 8; ++i) {
        missing.at(i, -1) = above[i];
        substituted.at(i, -1) = i < 4 ? above[i] : above[3];
    }
    // Mode 3 through the 4x4 entry is diagonal down left.
    const auto a = luma(missing, H264_ABOVE, 3);
    const auto b = luma(substituted, H264_ABOVE | H264_ABOVE_RIGHT, 3);
    qvPredictIntraLuma4x4_H264_8u(&a);
    qvPredictIntraLuma4x4_H264_8u(&b);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(missing.at(x, y), substituted.at(x, y)) << x << "," << y;
    // (200 + 600 + 2) >> 2 = 200. A kernel that used the stored 3 and 99 would give (3 + 297 + 2)
    // >> 2 = 75.
    EXPECT_EQ(missing.at(3, 3), 200) << "(p[6] + 3 p[7] + 2) >> 2 with both 200";
}

TEST(IntraPredictionCases, Luma8x8VerticalLastColumnWithoutAboveRight)
{
    // 8.3.2.2.1: p'[7,-1] = (p[6,-1] + 2 p[7,-1] + p[8,-1] + 2) >> 2 with p[8,-1] := p[7,-1].
    Plane<uint8_t> p;
    // The zeros from x = 8 on expose a read of the unavailable samples: column 7 would become (100
    // + 400 + 0 + 2) >> 2 = 125 instead of (100 + 400 + 200 + 2) >> 2 = 175.
    for (int x = 0; x < 16; ++x)
        p.at(x, -1) = x == 7 ? 200 : (x < 8 ? 100 : 0);
    p.at(-1, -1) = 100;
    const auto r = luma(p, H264_ABOVE | H264_ABOVE_LEFT, INTRA_PRED_LUMA_VERTICAL);
    qvPredictIntraLuma8x8_H264_8u(&r);
    EXPECT_EQ(p.at(7, 0), 175);
    // Vertical repeats the filtered row, so the bottom row must equal the top one.
    EXPECT_EQ(p.at(7, 7), 175);
    EXPECT_EQ(p.at(6, 3), 125) << "(100 + 200 + 200 + 2) >> 2";
}

TEST(IntraPredictionCases, Luma8x8FilterWithoutCorner)
{
    // 8.3.2.2.1: without p[-1,-1], p'[0,-1] = (3 p[0,-1] + p[1,-1] + 2) >> 2 and
    // p'[-1,0] = (3 p[-1,0] + p[-1,1] + 2) >> 2; the corner may hold anything.
    for (const int corner : {0, 255}) {
        Plane<uint8_t> v, h;
        // Iterates over pointers so that the fill reaches v and h themselves, not copies.
        for (auto* p : {&v, &h}) {
            for (int i = 0; i < 16; ++i) {
                p->at(i, -1) = i == 0 ? 40 : 80;
                p->at(-1, i) = i == 0 ? 40 : 80;
            }
            p->at(-1, -1) = static_cast<uint8_t>(corner);
        }
        const auto rv = luma(v, H264_ABOVE | H264_ABOVE_RIGHT, INTRA_PRED_LUMA_VERTICAL);
        const auto rh = luma(h, H264_LEFT, INTRA_PRED_LUMA_HORIZONTAL);
        qvPredictIntraLuma8x8_H264_8u(&rv);
        qvPredictIntraLuma8x8_H264_8u(&rh);
        EXPECT_EQ(v.at(0, 5), 50) << "corner " << corner;
        EXPECT_EQ(h.at(5, 0), 50) << "corner " << corner;
    }
}

TEST(IntraPredictionCases, Chroma420DcPerBlockAndMask)
{
    // 8.3.4.1 to 8.3.4.3 with above 10, 20, ..., 80 and left 1..8; blocks
    // (0,0), (4,0), (0,4), (4,4).
    struct Case {
        uint32_t n;
        // Blocks in raster order. The sums are 100 and 260 above, 10 and 26 left. With everything
        // available, (4,0) takes above alone, (260 + 2) >> 2 = 65, (0,4) left alone, (26 + 2) >> 2
        // = 7, and (4,4) both, (260 + 26 + 4) >> 3 = 36.
        int dc[4];
    };
    constexpr Case kCases[] = {
        {31, {14, 65, 7, 36}},
        {H264_ABOVE | H264_LEFT_BOTTOM, {25, 65, 7, 36}},
        {H264_ABOVE | H264_LEFT_TOP, {14, 65, 25, 65}},
        {H264_LEFT_TOP, {3, 3, 128, 128}},
        {H264_LEFT_BOTTOM, {128, 128, 7, 7}},
        {0, {128, 128, 128, 128}},
    };
    for (const Case& c : kCases) {
        Plane<uint8_t> cb, cr;
        for (int i = 0; i < 8; ++i) {
            cb.at(i, -1) = cr.at(i, -1) = static_cast<uint8_t>(10 * (i + 1));
            cb.at(-1, i) = cr.at(-1, i) = static_cast<uint8_t>(i + 1);
        }
        const QV_PREDICT_INTRA_CHROMA_H264_8U r{{cb.block(), cr.block()}, Plane<uint8_t>::kStride, c.n, INTRA_PRED_CHROMA_DC, 8};
        qvPredictIntraChroma420_H264_8u(&r);
        for (int b = 0; b < 4; ++b) {
            // One sample inside each 4x4 block: bit 0 of b picks the column, the rest the row, so
            // b = 2 gives (1, 6).
            const int x = 4 * (b & 1) + 1, y = 4 * (b >> 1) + 2;
            EXPECT_EQ(cb.at(x, y), c.dc[b]) << "n=" << c.n << " block " << b;
            EXPECT_EQ(cr.at(x, y), c.dc[b]) << "n=" << c.n << " block " << b << " (Cr)";
        }
    }
}

TEST(IntraPredictionCases, Chroma422DcPerBlockAndMask)
{
    // The same with left 1..16 over eight blocks, rows of two.
    struct Case {
        uint32_t n;
        // The left groups of four sum to 10, 26, 42 and 58, so block (4,8) is (260 + 42 + 4) >> 3
        // = 38. A left half is eight rows here, so without the top half the first four blocks fall
        // back to above.
        int dc[8];
    };
    constexpr Case kCases[] = {
        {31, {14, 65, 7, 36, 11, 38, 15, 40}},
        {H264_ABOVE | H264_LEFT_BOTTOM, {25, 65, 25, 65, 11, 38, 15, 40}},
    };
    for (const Case& c : kCases) {
        Plane<uint16_t> cb, cr;
        for (int i = 0; i < 16; ++i) {
            // The block is 8 wide but 16 high, so above stops after eight samples while left runs
            // on.
            if (i < 8)
                cb.at(i, -1) = cr.at(i, -1) = static_cast<uint16_t>(10 * (i + 1));
            cb.at(-1, i) = cr.at(-1, i) = static_cast<uint16_t>(i + 1);
        }
        const QV_PREDICT_INTRA_CHROMA_H264_16U r{{cb.block(), cr.block()}, Plane<uint16_t>::kStride, c.n, INTRA_PRED_CHROMA_DC, 10};
        qvPredictIntraChroma422_H264_16u(&r);
        for (int b = 0; b < 8; ++b) {
            const int x = 4 * (b & 1) + 3, y = 4 * (b >> 1);
            EXPECT_EQ(cb.at(x, y), c.dc[b]) << "n=" << c.n << " block " << b;
            EXPECT_EQ(cr.at(x, y), c.dc[b]) << "n=" << c.n << " block " << b << " (Cr)";
        }
    }
}

TEST(IntraPredictionCases, ChromaModeValuesPickDcAndVertical)
{
    // Chroma numbers its modes DC first: 0 is DC, 2 vertical.
    Plane<uint8_t> cb, cr;
    for (int i = 0; i < 8; ++i) {
        cb.at(i, -1) = cr.at(i, -1) = static_cast<uint8_t>(i * 20);
        cb.at(-1, i) = cr.at(-1, i) = 7;
    }
    QV_PREDICT_INTRA_CHROMA_H264_8U r{{cb.block(), cr.block()}, Plane<uint8_t>::kStride, 31, static_cast<eH264IntraPredChromaMode>(2), 8};
    qvPredictIntraChroma420_H264_8u(&r);
    // Column 5 holds 100 above. Read with the luma numbering, 2 would be DC and give (440 + 28 +
    // 4) >> 3 = 59.
    EXPECT_EQ(cb.at(5, 6), 100);
    EXPECT_EQ(cr.at(5, 6), 100);
    // The same planes serve again, because the first call changed the block and not its
    // neighbours.
    r.intraPredMode = static_cast<eH264IntraPredChromaMode>(0);
    qvPredictIntraChroma420_H264_8u(&r);
    EXPECT_EQ(cb.at(0, 0), (0 + 20 + 40 + 60 + 28 + 4) >> 3);
}

TEST(IntraPredictionCases, Luma16x16PlaneClips)
{
    // 8.3.3.4 with p[x,-1] = 16x, p[-1,y] = 16y, p[-1,-1] = 0: H = V = 6400,
    // b = c = 500, a = 7680.
    Plane<uint8_t> p8;
    Plane<uint16_t> p16;
    for (int i = 0; i < 16; ++i) {
        // The largest values, 240 and 960, fit 8 and 10 bits, so clipping concerns the prediction
        // alone.
        p8.at(i, -1) = p8.at(-1, i) = static_cast<uint8_t>(16 * i);
        p16.at(i, -1) = p16.at(-1, i) = static_cast<uint16_t>(64 * i);
    }
    // Mode 3 through the 16x16 entry is plane.
    const auto r8 = luma(p8, 31, 3);
    const auto r16 = luma(p16, 31, 3, 10);
    qvPredictIntraLuma16x16_H264_8u(&r8);
    qvPredictIntraLuma16x16_H264_16u(&r16);
    // (7680 - 7 * 500 - 7 * 500 + 16) >> 5 = 21.
    EXPECT_EQ(p8.at(0, 0), 21);
    EXPECT_EQ(p8.at(7, 7), 240);
    EXPECT_EQ(p8.at(8, 8), 255) << "271 clipped";
    EXPECT_EQ(p16.at(7, 7), 960);
    EXPECT_EQ(p16.at(8, 8), 1023) << "1085 clipped at 10 bits";
    // The sum before the shift is 30720 + 8 * 2000 * 2 + 16 = 62736, beyond a signed 16-bit value,
    // and 1960 after it, so this corner also catches a wrapped sum.
    EXPECT_EQ(p16.at(15, 15), 1023);
}

TEST(IntraPredictionCases, Luma16x16DcTakesLeftOnlyWithBothHalves)
{
    // Unlike chroma DC, which judges the halves block by block, this mode drops left entirely when
    // a half is missing. Averaging all 32 neighbours would give (160 + 3200 + 16) >> 5 = 105.
    for (const uint32_t half : {H264_LEFT_TOP, H264_LEFT_BOTTOM}) {
        Plane<uint8_t> p;
        for (int i = 0; i < 16; ++i) {
            p.at(i, -1) = 10;
            p.at(-1, i) = 200;
        }
        const auto r = luma(p, H264_ABOVE | half, INTRA_PRED_LUMA_DC);
        qvPredictIntraLuma16x16_H264_8u(&r);
        EXPECT_EQ(p.at(9, 9), 10) << "left half " << half;
    }
}

} // namespace
