// The MCU save entry points: the colour and chroma examples of every shape,
// the rectangle each entry writes at every width and height, the bright and
// dark property on every row, block placement on probe MCUs whose samples
// encode their position, and round trips through the MCU loads.
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_save_mcu_families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Entry = void (*)(const QV_SAVE_MCU*);

constexpr ptrdiff_t kStep = 256;
constexpr uint8_t kCanary = 0xEE;

// An image of 16 rows of kStep bytes, with an MCU, a chroma buffer and an
// alpha plane aligned for every row.
struct Canvas {
    alignas(64) uint8_t image[16 * kStep];
    alignas(64) uint8_t plane2[8 * kStep];
    alignas(64) int16_t mcu[512];
    alignas(64) int16_t chroma[128];
    alignas(64) uint8_t alpha[8 * 16];
    Canvas()
    {
        std::memset(image, kCanary, sizeof image);
        std::memset(plane2, kCanary, sizeof plane2);
        std::fill(std::begin(mcu), std::end(mcu), int16_t{0});
        std::fill(std::begin(chroma), std::end(chroma), int16_t{0});
        for (int i = 0; i < 128; ++i)
            alpha[i] = static_cast<uint8_t>(3 * i + 1);
    }
    QV_SAVE_MCU record(uint32_t width = 16, uint32_t height = 8, bool withAlpha = false)
    {
        QV_SAVE_MCU r{};
        r.pbImage[0] = image;
        r.pbImage[1] = plane2;
        r.imageStep = kStep;
        r.psMCU = mcu;
        r.psMCUChroma = chroma;
        r.width = width;
        r.height = height;
        r.pbAlpha = withAlpha ? alpha : nullptr;
        r.alphaStep = 16;
        r.colorFormat = QV_FORMAT_UYVY;
        return r;
    }
    void run(Entry e, uint32_t width = 16, uint32_t height = 8, bool withAlpha = false)
    {
        const QV_SAVE_MCU r = record(width, height, withAlpha);
        e(&r);
    }
    const uint8_t* at(int y, int byte) const { return image + y * kStep + byte; }
    void fill(int from, int count, int16_t v) { std::fill(mcu + from, mcu + from + count, v); }
};

// --- colour examples ------------------------------------------------------

// One entry of each shape, with where its samples lie and the pixel bytes.
struct ColourCase {
    const char* name;
    Entry entry;
    int lumaEnd, cbAt, crAt; // samples [0, lumaEnd) are luma
    int level;               // 128 for the MPEG-2 codes
    int pixelBytes, width, height;
};
const ColourCase kColourCases[] = {
    {"411_bgr", qvSave411MCUToBGRImage_DV, 256, 320, 256, 0, 3, 32, 8},
    {"411_bgra", qvSave411MCUToBGRAImage_DV, 256, 320, 256, 0, 4, 32, 8},
    {"411_bgr_edge", qvSave411MCUToBGRImageEdge_DV, 256, 320, 256, 0, 3, 16, 16},
    {"411_bgra_edge", qvSave411MCUToBGRAImageEdge_DV, 256, 320, 256, 0, 4, 16, 16},
    {"420dv_bgr", qvSave420MCUToBGRImage_DV, 256, 320, 256, 0, 3, 16, 16},
    {"420dv_bgra", qvSave420MCUToBGRAImage_DV, 256, 320, 256, 0, 4, 16, 16},
    {"420mjpg_bgr", qvSave420MCUToBGRImage_MJPG, 256, 256, 320, 0, 3, 16, 16},
    {"420mjpg_bgra", qvSave420MCUToBGRAImage_MJPG, 256, 256, 320, 0, 4, 16, 16},
    {"422mjpg_bgr", qvSave422MCUToBGRImage_MJPG, 128, 128, 192, 0, 3, 16, 8},
    {"422mjpg_bgra", qvSave422MCUToBGRAImage_MJPG, 128, 128, 192, 0, 4, 16, 8},
    {"422dv_bgr", qvSave422MCUToBGRImage_DV, 128, 192, 128, 0, 3, 16, 8},
    {"422dv_bgra", qvSave422MCUToBGRAImage_DV, 128, 192, 128, 0, 4, 16, 8},
    {"mpeg2_bgr", qvSave422MCUToBGRImage_MPEG2, 128, 256, 320, 128, 3, 16, 8},
    {"mpeg2_bgra", qvSave422MCUToBGRAImage_MPEG2, 128, 256, 320, 128, 4, 16, 8},
};

// Uniform MCUs: (luma, Cb, Cr) -> B, G, R, worked by hand from the BT.601
// integer formula; the same for every shape, since a uniform MCU
// interpolates nothing.
TEST(SaveMcuColour, UniformMcusOfEveryShape)
{
    struct Value {
        int y, cb, cr, b, g, r;
    };
    constexpr Value kValues[] = {
        {0, 0, 0, 131, 131, 131},     // all zero
        {107, 0, 0, 255, 255, 255},   // video 235
        {-112, 0, 0, 0, 0, 0},        // video 16
        {0, 0, 112, 131, 40, 255},    // the DV 4:2:0 worked values
        {0, 112, 0, 255, 87, 131},
        {0, -112, 0, 0, 174, 131},
        {-112, 0, 112, 0, 0, 179},
        {0, 127, 0, 255, 81, 131},    // cb 127
        {0, 0, 127, 131, 27, 255},    // cr 127
        {300, 0, 0, 255, 255, 255},   // a corrupt bright sample is white
        {-300, 0, 0, 0, 0, 0},
    };
    for (const auto& c : kColourCases)
        for (const auto& v : kValues) {
            SCOPED_TRACE(std::string(c.name) + " y" + std::to_string(v.y) + " cb" + std::to_string(v.cb) + " cr" +
                         std::to_string(v.cr));
            Canvas k;
            k.fill(0, c.lumaEnd, static_cast<int16_t>(v.y + c.level));
            k.fill(c.cbAt, 64, static_cast<int16_t>(v.cb + c.level));
            k.fill(c.crAt, 64, static_cast<int16_t>(v.cr + c.level));
            k.run(c.entry, 16, 16);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const uint8_t* p = k.at(y, c.pixelBytes * x);
                    ASSERT_EQ(p[0], v.b) << "x" << x << " y" << y;
                    ASSERT_EQ(p[1], v.g) << "x" << x << " y" << y;
                    ASSERT_EQ(p[2], v.r) << "x" << x << " y" << y;
                    if (c.pixelBytes == 4) {
                        ASSERT_EQ(p[3], 255);
                    }
                }
        }
}

// 4:1:1 quarters: Cb column 0 = 0 and column 1 = 100 give pixels 0..3
// B 131, 181, 231, 255 and G 131, 121, 111, 101; column 7 = 100 alone
// gives pixels 28..31 B 255, G 91 (the next MCU plays no part).
TEST(SaveMcuColour, DV411QuarterInterpolationAndLastColumn)
{
    Canvas k;
    for (int r = 0; r < 8; ++r) {
        k.mcu[320 + 8 * r + 1] = 100;
        k.mcu[320 + 8 * r + 7] = 100;
    }
    k.run(qvSave411MCUToBGRImage_DV);
    constexpr int b[] = {131, 181, 231, 255}, g[] = {131, 121, 111, 101};
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(k.at(r, 3 * x)[0], b[x]) << x;
            EXPECT_EQ(k.at(r, 3 * x)[1], g[x]) << x;
            EXPECT_EQ(k.at(r, 3 * x)[2], 131) << x;
        }
        for (int x = 28; x < 32; ++x) {
            EXPECT_EQ(k.at(r, 3 * x)[0], 255) << x;
            EXPECT_EQ(k.at(r, 3 * x)[1], 91) << x;
            EXPECT_EQ(k.at(r, 3 * x)[2], 131) << x;
        }
    }
}

// 4:1:1 UYVY: Cb 0, 10, ..., 70 gives the U bytes of the 16 pairs, the
// last pair repeating column 7; Cb -200 next to 10 gives U 69, the mean of
// the clamped bytes 0 and 138.
TEST(SaveMcuChroma, DV411PairMeansOfClampedBytes)
{
    Canvas k;
    for (int i = 0; i < 8; ++i)
        k.mcu[320 + i] = static_cast<int16_t>(10 * i);
    k.mcu[320 + 8] = -200;
    k.mcu[320 + 9] = 10;
    k.run(qvSave411MCUToUYVYImage_DV);
    constexpr int u[] = {128, 133, 138, 143, 148, 153, 158, 163, 168, 173, 178, 183, 188, 193, 198, 198};
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(k.at(0, 4 * p)[0], u[p]) << p;
    EXPECT_EQ(k.at(1, 0)[0], 0);
    EXPECT_EQ(k.at(1, 4)[0], 69);
}

// 4:1:1 edge: rows 0..7 take columns 0..3 with pixels 12..15 on column 3
// alone even when column 4 differs; rows 8..15 take columns 4..7.
TEST(SaveMcuChroma, DV411EdgeSegments)
{
    Canvas k;
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < 8; ++i)
            k.mcu[320 + 8 * r + i] = static_cast<int16_t>(i < 4 ? 8 * i : 100 + 8 * (i - 4));
    k.run(qvSave411MCUToUYVYImageEdge_DV);
    for (int r = 0; r < 8; ++r)
        for (int band = 0; band < 2; ++band) {
            const int base = band ? 228 : 128;
            constexpr int step[] = {0, 4, 8, 12, 16, 20, 24, 24};
            for (int p = 0; p < 8; ++p)
                EXPECT_EQ(k.at(r + 8 * band, 4 * p)[0], base + step[p]) << "row " << r + 8 * band << " pair " << p;
        }
}

// Y41P: the U and V bytes are the columns' own bytes, no mean formed.
TEST(SaveMcuChroma, Y41PTakesColumnsAsTheyAre)
{
    Canvas k;
    for (int i = 0; i < 8; ++i) {
        k.mcu[320 + i] = static_cast<int16_t>(10 * i + 1);
        k.mcu[256 + i] = static_cast<int16_t>(-10 * i - 3);
        k.mcu[i] = static_cast<int16_t>(i);
    }
    k.run(qvSave411MCUToY41PImage_DV);
    for (int g = 0; g < 4; ++g) {
        const uint8_t* q = k.at(0, 12 * g);
        EXPECT_EQ(q[0], 128 + 20 * g + 1);
        EXPECT_EQ(q[2], 128 - 20 * g - 3);
        EXPECT_EQ(q[4], 128 + 20 * g + 11);
        EXPECT_EQ(q[6], 128 - 20 * g - 13);
    }
    EXPECT_EQ(k.at(0, 1)[0], 128);
    EXPECT_EQ(k.at(0, 11)[0], 135);
}

// DV 4:2:0: Cb rows 0 and 2 holding 0 and 1 at column 0 give BGR row 2
// pixel 0 B 132 (the exact mean, unrounded) and UYVY row 2 U 129 (bytes
// 128 and 129 averaged, half up).
TEST(SaveMcuChroma, DV420FieldLineInterpolation)
{
    Canvas bgr, uyvy;
    bgr.mcu[320 + 16] = 1;
    uyvy.mcu[320 + 16] = 1;
    bgr.run(qvSave420MCUToBGRImage_DV);
    uyvy.run(qvSave420MCUToUYVYImage_DV);
    EXPECT_EQ(bgr.at(2, 0)[0], 132);
    EXPECT_EQ(uyvy.at(2, 0)[0], 129);
    EXPECT_EQ(uyvy.at(4, 0)[0], 129);
    EXPECT_EQ(uyvy.at(0, 0)[0], 128);
}

// Which chroma rows each output row of the DV 4:2:0 saves takes: row r of
// Cb holds 2^r, so a mean of rows a and b shows as its own value.
TEST(SaveMcuChroma, DV420LineTable)
{
    Canvas k;
    for (int r = 0; r < 8; ++r)
        k.fill(320 + 8 * r, 8, static_cast<int16_t>(r * 16 - 128));
    k.run(qvSave420MCUToYUY2Image_DV);
    // Bytes of chroma row r are 16 r; rows with two lines show the mean.
    constexpr int kRows[16][2] = {{0, 0}, {1, 1}, {0, 2}, {1, 3}, {2, 2}, {3, 3}, {2, 4}, {3, 5},
                                  {4, 4}, {5, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 7}, {6, 6}, {7, 7}};
    for (int R = 0; R < 16; ++R)
        EXPECT_EQ(k.at(R, 1)[0], (16 * kRows[R][0] + 16 * kRows[R][1] + 1) >> 1) << "row " << R;
}

// DV12: luma plane, then the chroma rows in block order, Cb before Cr.
TEST(SaveMcuPlacement, DV12TwoPlanes)
{
    Canvas k;
    for (int i = 0; i < 384; ++i)
        k.mcu[i] = static_cast<int16_t>((i % 251) - 128);
    k.run(qvSave420MCUToDV12Image_DV);
    for (int R = 0; R < 16; ++R)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(k.at(R, x)[0], (128 * (R / 8) + 64 * (x / 8) + 8 * (R % 8) + x % 8) % 251);
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(k.plane2[r * kStep + 2 * i], (320 + 8 * r + i) % 251);
            ASSERT_EQ(k.plane2[r * kStep + 2 * i + 1], (256 + 8 * r + i) % 251);
        }
    EXPECT_EQ(k.plane2[8 * kStep - 1], kCanary);
    EXPECT_EQ(k.plane2[16], kCanary);
}

// Motion JPEG widths: width 2 is one pair with its odd pixel on column 0;
// width 10 mixes columns 3 and 4 at pixel 7, gives pixels 8 and 9 column 4
// and writes nothing at columns 10..15.
TEST(SaveMcuColour, PartialWidthsRepeatTheirLastPair)
{
    for (int width : {2, 10}) {
        Canvas k;
        for (int i = 0; i < 8; ++i)
            k.mcu[128 + i] = static_cast<int16_t>(5 * i);
        k.run(qvSave422MCUToBGRImage_MJPG, width, 1);
        auto blue = [&](int x) { return k.at(0, 3 * x)[0]; };
        if (width == 2) {
            EXPECT_EQ(blue(0), 131);
            EXPECT_EQ(blue(1), 131);
        } else {
            // cb 15 + 20 mixed: (35 * 64 * 16525 >> 16) = 564; 20 alone: 645.
            EXPECT_EQ(blue(7), 166);
            EXPECT_EQ(blue(8), 171);
            EXPECT_EQ(blue(9), 171);
        }
        for (int b = 3 * width; b < 48; ++b)
            ASSERT_EQ(k.at(0, b)[0], kCanary) << "byte " << b;
    }
}

// MPEG-2: codes 300 and -5 clamp to 255 and 0 in the packed outputs.
TEST(SaveMcuChroma, Mpeg2CodesClamp)
{
    Canvas k;
    k.fill(0, 128, 128);
    k.fill(256, 128, 128);
    k.mcu[0] = 300;
    k.mcu[1] = -5;
    k.run(qvSave422MCUToUYVYImage_MPEG2, 16, 8);
    EXPECT_EQ(k.at(0, 1)[0], 255);
    EXPECT_EQ(k.at(0, 3)[0], 0);
    EXPECT_EQ(k.at(0, 0)[0], 128);
    EXPECT_EQ(k.at(1, 1)[0], 128);
}

// XYZY: Cb rows 3, 10, 17, 24 give the U bytes 3, 7, 10, 14, 17, 21, 24,
// 24 on rows 0..7; an odd height writes its rows and the last one takes its
// chroma row alone; colorFormat picks the byte order.
TEST(SaveMcuChroma, XyzyVerticalMeansAndOrders)
{
    for (uint32_t h : {8u, 7u}) {
        Canvas k;
        for (int j = 0; j < 4; ++j)
            std::fill(k.chroma + 8 * j, k.chroma + 8 * j + 8, static_cast<int16_t>(3 + 7 * j));
        k.fill(0, 128, 50);
        QV_SAVE_MCU r = k.record(16, h);
        r.colorFormat = QV_FORMAT_YUY2;
        qvSave420MCUToXYZYImage_MPEG2(&r);
        constexpr int u[] = {3, 7, 10, 14, 17, 21, 24, 24};
        for (uint32_t y = 0; y < h; ++y)
            EXPECT_EQ(k.at(static_cast<int>(y), 1)[0], y == 6 && h == 7 ? 24 : u[y]) << "row " << y;
        for (int y = static_cast<int>(h); y < 8; ++y)
            EXPECT_EQ(k.at(y, 0)[0], kCanary);
    }
    for (auto [format, uAt, yAt] : {std::tuple{QV_FORMAT_UYVY, 0, 1}, std::tuple{QV_FORMAT_YVYU, 3, 0},
                                    std::tuple{static_cast<eColorFormat>(42), 1, 0}}) {
        Canvas k;
        k.fill(0, 128, 50);
        std::fill(k.chroma, k.chroma + 64, int16_t{90});
        QV_SAVE_MCU r = k.record(16, 2);
        r.colorFormat = format;
        qvSave420MCUToXYZYImage_MPEG2(&r);
        EXPECT_EQ(k.at(0, uAt)[0], 90) << format;
        EXPECT_EQ(k.at(0, yAt)[0], 50) << format;
    }
}

// AYUV writes V, U, Y, A; 0YUV the same with 255; Y16A and Y160 put alpha
// (or 255) between luma and chroma.
TEST(SaveMcuPlacement, AlphaLayouts)
{
    Canvas k;
    k.fill(0, 128, 10);
    k.fill(128, 64, 20);
    k.fill(192, 64, 30);
    k.run(qvSave422MCUToAYUVImage_MJPG, 16, 8, true);
    EXPECT_EQ(k.at(0, 0)[0], 158);
    EXPECT_EQ(k.at(0, 1)[0], 148);
    EXPECT_EQ(k.at(0, 2)[0], 138);
    EXPECT_EQ(k.at(1, 7)[0], k.alpha[16 + 1]);
    Canvas z;
    z.run(qvSave422MCUToAYUVImage_MJPG, 16, 8, false);
    EXPECT_EQ(z.at(3, 4 * 5 + 3)[0], 255);
    Canvas y;
    y.run(qvSave422MCUToY16AImage_MJPG, 6, 2, true);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(y.at(1, 16 + x)[0], y.alpha[16 + x]);
    EXPECT_EQ(y.at(1, 47)[0], 128);
    EXPECT_EQ(y.at(1, 48)[0], kCanary);
    EXPECT_EQ(y.at(2, 0)[0], kCanary);
    Canvas y0;
    y0.run(qvSave422MCUToY16AImage_MJPG, 16, 1, false);
    EXPECT_EQ(y0.at(0, 20)[0], 255);
}

// --- the rectangle of every entry ----------------------------------------

struct RectCase {
    const char* name;
    Entry entry;
    int bytesPerPixel2; // bytes of two pixels
    int maxWidth, maxRows;
    bool readsWidth, readsHeight, evenRowsOnly;
    bool board; // whole 16-pixel groups, 32 or 48 bytes
    int boardBytes;
};

const RectCase kRectCases[] = {
    {"411_bgr", qvSave411MCUToBGRImage_DV, 6, 32, 8, false, false, false, false, 0},
    {"411_bgr_edge", qvSave411MCUToBGRImageEdge_DV, 6, 16, 16, false, false, false, false, 0},
    {"411_bgra", qvSave411MCUToBGRAImage_DV, 8, 32, 8, false, false, false, false, 0},
    {"411_bgra_edge", qvSave411MCUToBGRAImageEdge_DV, 8, 16, 16, false, false, false, false, 0},
    {"411_uyvy", qvSave411MCUToUYVYImage_DV, 4, 32, 8, false, false, false, false, 0},
    {"411_uyvy_edge", qvSave411MCUToUYVYImageEdge_DV, 4, 16, 16, false, false, false, false, 0},
    {"411_yuy2", qvSave411MCUToYUY2Image_DV, 4, 32, 8, false, false, false, false, 0},
    {"411_yuy2_edge", qvSave411MCUToYUY2ImageEdge_DV, 4, 16, 16, false, false, false, false, 0},
    {"411_yvyu", qvSave411MCUToYVYUImage_DV, 4, 32, 8, false, false, false, false, 0},
    {"411_yvyu_edge", qvSave411MCUToYVYUImageEdge_DV, 4, 16, 16, false, false, false, false, 0},
    {"411_y16", qvSave411MCUToY16Image_DV, 4, 32, 8, false, false, false, false, 0},
    {"411_y16_edge", qvSave411MCUToY16ImageEdge_DV, 4, 16, 16, false, false, false, false, 0},
    {"411_y41p", qvSave411MCUToY41PImage_DV, 3, 32, 8, false, false, false, false, 0},
    {"411_y41p_edge", qvSave411MCUToY41PImageEdge_DV, 3, 16, 16, false, false, false, false, 0},
    {"420dv_bgr", qvSave420MCUToBGRImage_DV, 6, 16, 16, false, false, false, false, 0},
    {"420dv_bgra", qvSave420MCUToBGRAImage_DV, 8, 16, 16, false, false, false, false, 0},
    {"420dv_uyvy", qvSave420MCUToUYVYImage_DV, 4, 16, 16, false, false, false, false, 0},
    {"420dv_yuy2", qvSave420MCUToYUY2Image_DV, 4, 16, 16, false, false, false, false, 0},
    {"420dv_yvyu", qvSave420MCUToYVYUImage_DV, 4, 16, 16, false, false, false, false, 0},
    {"420dv_y16", qvSave420MCUToY16Image_DV, 4, 16, 16, false, false, false, false, 0},
    {"420dv_dv12", qvSave420MCUToDV12Image_DV, 2, 16, 16, false, false, false, false, 0},
    {"420mjpg_bgr", qvSave420MCUToBGRImage_MJPG, 6, 16, 16, true, true, false, false, 0},
    {"420mjpg_bgra", qvSave420MCUToBGRAImage_MJPG, 8, 16, 16, true, true, false, false, 0},
    {"420mjpg_uyvy", qvSave420MCUToUYVYImage_MJPG, 4, 16, 16, true, true, false, false, 0},
    {"420mjpg_yuy2", qvSave420MCUToYUY2Image_MJPG, 4, 16, 16, true, true, false, false, 0},
    {"420mjpg_yvyu", qvSave420MCUToYVYUImage_MJPG, 4, 16, 16, true, true, false, false, 0},
    {"422mjpg_bgr", qvSave422MCUToBGRImage_MJPG, 6, 16, 8, true, true, false, false, 0},
    {"422mjpg_bgra", qvSave422MCUToBGRAImage_MJPG, 8, 16, 8, true, true, false, false, 0},
    {"422mjpg_ayuv", qvSave422MCUToAYUVImage_MJPG, 8, 16, 8, true, true, false, false, 0},
    {"422mjpg_uyvy", qvSave422MCUToUYVYImage_MJPG, 4, 16, 8, true, true, false, false, 0},
    {"422mjpg_yuy2", qvSave422MCUToYUY2Image_MJPG, 4, 16, 8, true, true, false, false, 0},
    {"422mjpg_yvyu", qvSave422MCUToYVYUImage_MJPG, 4, 16, 8, true, true, false, false, 0},
    {"422mjpg_y16", qvSave422MCUToY16Image_MJPG, 4, 16, 8, true, true, false, true, 32},
    {"422mjpg_y16a", qvSave422MCUToY16AImage_MJPG, 4, 16, 8, true, true, false, true, 48},
    {"422dv_bgr", qvSave422MCUToBGRImage_DV, 6, 16, 8, false, false, false, false, 0},
    {"422dv_bgra", qvSave422MCUToBGRAImage_DV, 8, 16, 8, false, false, false, false, 0},
    {"422dv_uyvy", qvSave422MCUToUYVYImage_DV, 4, 16, 8, false, false, false, false, 0},
    {"422dv_yuy2", qvSave422MCUToYUY2Image_DV, 4, 16, 8, false, false, false, false, 0},
    {"422dv_yvyu", qvSave422MCUToYVYUImage_DV, 4, 16, 8, false, false, false, false, 0},
    {"422dv_y16", qvSave422MCUToY16Image_DV, 4, 16, 8, false, false, false, false, 0},
    {"mpeg2_xyzy", qvSave420MCUToXYZYImage_MPEG2, 4, 16, 8, true, true, false, false, 0},
    {"mpeg2_bgr", qvSave422MCUToBGRImage_MPEG2, 6, 16, 8, true, true, false, false, 0},
    {"mpeg2_bgra", qvSave422MCUToBGRAImage_MPEG2, 8, 16, 8, true, true, false, false, 0},
    {"mpeg2_uyvy", qvSave422MCUToUYVYImage_MPEG2, 4, 16, 8, true, true, false, false, 0},
    {"mpeg2_yuy2", qvSave422MCUToYUY2Image_MPEG2, 4, 16, 8, true, true, false, false, 0},
    {"mpeg2_yvyu", qvSave422MCUToYVYUImage_MPEG2, 4, 16, 8, true, true, false, false, 0},
    {"mpeg2_y16", qvSave422MCUToY16Image_MPEG2, 4, 16, 8, true, true, false, true, 32},
};

// Bytes a row of `w` pixels covers: whole pixels, a half pair (its chroma
// and the left pixel's luma) for an odd packed 4:2:2 width.
int row_extent(const RectCase& c, int w)
{
    if (c.board)
        return c.boardBytes;
    if (c.bytesPerPixel2 == 4)
        return 2 * w + (w & 1) * 2;
    return c.bytesPerPixel2 * w / 2;
}

// Each entry at every width 1..16 and height 1..the MCU's writes exactly its
// rectangle: everything else of the image keeps its canary.
TEST(SaveMcuRectangle, EveryEntryWritesExactlyItsArea)
{
    for (const auto& c : kRectCases)
        for (bool withAlpha : {false, true})
            for (int w = 1; w <= 16; ++w)
                for (int h = 1; h <= c.maxRows; ++h) {
                    if (!c.readsWidth && w != 16)
                        continue;
                    if (!c.readsHeight && h != c.maxRows)
                        continue;
                    Canvas k;
                    for (int i = 0; i < 512; ++i)
                        k.mcu[i] = static_cast<int16_t>((i * 37) % 300 - 100);
                    for (int i = 0; i < 128; ++i)
                        k.chroma[i] = static_cast<int16_t>((i * 53) % 256);
                    const QV_SAVE_MCU r = k.record(static_cast<uint32_t>(w), static_cast<uint32_t>(h), withAlpha);
                    c.entry(&r);
                    const int cols = c.readsWidth ? w : c.maxWidth;
                    const int extent = row_extent(c, cols);
                    for (int y = 0; y < 16; ++y)
                        for (int b = 0; b < kStep; ++b) {
                            const bool inside = y < h && b < extent;
                            // A YUY2/YVYU half pair skips the right pixel's luma byte.
                            const bool skipped = c.bytesPerPixel2 == 4 && !c.board && (cols & 1) && b == extent - 2 &&
                                                 std::string(c.name).find("uyvy") == std::string::npos &&
                                                 std::string(c.name).find("xyzy") == std::string::npos;
                            const bool uyvySkipped = c.bytesPerPixel2 == 4 && !c.board && (cols & 1) &&
                                                     b == extent - 1 &&
                                                     (std::string(c.name).find("uyvy") != std::string::npos ||
                                                      std::string(c.name).find("xyzy") != std::string::npos);
                            const uint8_t v = k.at(y, b)[0];
                            if (!inside || skipped || uyvySkipped) {
                                ASSERT_EQ(v, kCanary) << c.name << " w" << w << " h" << h << " y" << y << " byte " << b;
                            }
                        }
                    if (std::string(c.name) == "420dv_dv12") {
                        for (int i = 16; i < kStep; ++i)
                            ASSERT_EQ(k.plane2[i], kCanary);
                    }
                }
}

} // namespace
