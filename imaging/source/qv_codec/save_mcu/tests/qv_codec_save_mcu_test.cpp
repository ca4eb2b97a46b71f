// The MCU save entry points: the colour and chroma examples of every shape,
// the rectangle each entry writes at every width and height, the bright and
// dark property on every row, block placement on probe MCUs whose samples
// encode their position, and round trips through the MCU loads.
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"
#include "qv_codec/tests/qv_codec_entry_points.h"
#include "qv_codec/tests/qv_codec_entry_routing.h"

#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from.h>
#include <libyuv/planar_functions.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <tuple>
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

// --- routing -------------------------------------------------------------

using Spies = qv_codec_test::entry_spies<QV_SAVE_MCU>;

// Every entry at widths 1..16, odd and even heights, with and without an
// alpha plane: the registered routing decides whether the family pointer is
// called; a call that skipped it ran the reference, which wrote the image.
TEST(SaveMcuEntries, RoutingOfEveryEntry)
{
    // Every save family is called by one of the entry points run here.
    const auto entries = Spies::entries();
    EXPECT_EQ(qv_codec_test::families_not_routed_once(entries, "/save_mcu/tests/"), std::vector<std::string>{});
    ASSERT_FALSE(entries.empty());
    for (const auto* e : entries) {
        ASSERT_TRUE(Spies::spies_fit(*e)) << e->name << ": a family of another type";
        for (uint32_t width = 1; width <= 16; ++width)
            for (uint32_t height : {7u, 8u})
                for (bool alpha : {false, true}) {
                    SCOPED_TRACE(std::string(e->name) + " width " + std::to_string(width) + " height " +
                                 std::to_string(height) + (alpha ? " alpha" : ""));
                    Canvas k;
                    const QV_SAVE_MCU r = k.record(width, height, alpha);
                    const auto [first, second] = Spies::run(*e, &r);
                    qv_codec_test::expect_routing(e->routing, first, second, width, height, alpha);
                    if (first + second == 0) {
                        EXPECT_NE(k.image[0], kCanary);
                    }
                }
    }
}

// --- every row: bright and dark samples -------------------------------------

// Rows of one family that this processor runs, as (name, function).
template <class Impl>
std::vector<std::pair<std::string, Entry>> runnable_rows()
{
    std::vector<std::pair<std::string, Entry>> rows;
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i)
        if ((Impl::table[i].requiredCpu & ~cpu) == 0)
            rows.emplace_back(std::string(Impl::names[i]), Impl::table[i].pFunction);
    return rows;
}

struct ColourFamily {
    std::vector<std::pair<std::string, Entry>> rows;
    int lumaEnd, cbAt, crAt, level, pixelBytes, width, height;
};

// With neutral chroma, a luma sample of 256 or more gives white and one of
// -257 or less black, in the reference and every row (the samples are
// clamped before converting, so no 16-bit lane wraps).
TEST(SaveMcuColour, BrightAndDarkOnEveryRow)
{
    const ColourFamily families[] = {
        {runnable_rows<qv_save_411_mcu_to_bgr_dv_8u_namespace::impl>(), 256, 320, 256, 0, 3, 32, 8},
        {runnable_rows<qv_save_411_mcu_to_bgr_edge_dv_8u_namespace::impl>(), 256, 320, 256, 0, 3, 16, 16},
        {runnable_rows<qv_save_411_mcu_to_bgr0_dv_8u_namespace::impl>(), 256, 320, 256, 0, 4, 32, 8},
        {runnable_rows<qv_save_411_mcu_to_bgr0_edge_dv_8u_namespace::impl>(), 256, 320, 256, 0, 4, 16, 16},
        {runnable_rows<qv_save_420_mcu_to_bgr_dv_8u_namespace::impl>(), 256, 320, 256, 0, 3, 16, 16},
        {runnable_rows<qv_save_420_mcu_to_bgr0_dv_8u_namespace::impl>(), 256, 320, 256, 0, 4, 16, 16},
        {runnable_rows<qv_save_420_mcu_to_bgr_mjpg_8u_namespace::impl>(), 256, 256, 320, 0, 3, 16, 16},
        {runnable_rows<qv_save_420_mcu_to_bgr0_mjpg_8u_namespace::impl>(), 256, 256, 320, 0, 4, 16, 16},
        {runnable_rows<qv_save_422_mcu_to_bgr_mjpg_8u_namespace::impl>(), 128, 128, 192, 0, 3, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgr0_mjpg_8u_namespace::impl>(), 128, 128, 192, 0, 4, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgra_mjpg_8u_namespace::impl>(), 128, 128, 192, 0, 4, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u_namespace::impl>(), 128, 128, 192, 0, 4, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u_namespace::impl>(), 128, 128, 192, 0, 4, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgr_dv_8u_namespace::impl>(), 128, 192, 128, 0, 3, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgr0_dv_8u_namespace::impl>(), 128, 192, 128, 0, 4, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgr_mpeg2_8u_namespace::impl>(), 128, 256, 320, 128, 3, 16, 8},
        {runnable_rows<qv_save_422_mcu_to_bgr0_mpeg2_8u_namespace::impl>(), 128, 256, 320, 128, 4, 16, 8},
    };
    constexpr int kLuma[] = {256, 300, 1000, 4000, 32767, -257, -300, -1000, -32768};
    for (const auto& f : families)
        for (const auto& [name, fn] : f.rows)
            for (int luma : kLuma) {
                SCOPED_TRACE(name + " luma " + std::to_string(luma));
                Canvas k;
                k.fill(0, f.lumaEnd, static_cast<int16_t>(std::clamp(luma + f.level, -32768, 32767)));
                k.fill(f.cbAt, 64, static_cast<int16_t>(f.level));
                k.fill(f.crAt, 64, static_cast<int16_t>(f.level));
                const QV_SAVE_MCU r = k.record(16, static_cast<uint32_t>(f.height), true);
                fn(&r);
                const int want = luma > 0 ? 255 : 0;
                for (int y = 0; y < f.height; ++y)
                    for (int x = 0; x < f.width; ++x)
                        for (int c = 0; c < 3; ++c)
                            ASSERT_EQ(k.at(y, f.pixelBytes * x + c)[0], want) << "x" << x << " y" << y;
            }
}

} // namespace

namespace {

// --- placement probes -------------------------------------------------------

// Luma samples that name their block, row and column (64 b + 8 r + c), read
// back from the Y bytes of a YUY2 save at every pixel of each shape.
TEST(SaveMcuPlacement, LumaBlocksOfEveryShape)
{
    struct Shape {
        const char* name;
        Entry entry;
        int width, height;
        int (*block)(int x, int y);
        int (*row)(int y);
    };
    const Shape shapes[] = {
        {"411", qvSave411MCUToYUY2Image_DV, 32, 8, [](int x, int) { return x / 8; }, [](int y) { return y; }},
        {"411_edge", qvSave411MCUToYUY2ImageEdge_DV, 16, 16, [](int x, int y) { return 2 * (y / 8) + x / 8; },
         [](int y) { return y % 8; }},
        {"420dv", qvSave420MCUToYUY2Image_DV, 16, 16, [](int x, int y) { return 2 * (y / 8) + x / 8; },
         [](int y) { return y % 8; }},
        {"420mjpg", qvSave420MCUToYUY2Image_MJPG, 16, 16, [](int x, int y) { return 2 * (y / 8) + x / 8; },
         [](int y) { return y % 8; }},
        {"422mjpg", qvSave422MCUToYUY2Image_MJPG, 16, 8, [](int x, int) { return x / 8; }, [](int y) { return y; }},
        {"422dv", qvSave422MCUToYUY2Image_DV, 16, 8, [](int x, int) { return x / 8; }, [](int y) { return y; }},
    };
    for (const auto& s : shapes) {
        Canvas k;
        for (int i = 0; i < 256; ++i)
            k.mcu[i] = static_cast<int16_t>(i - 128);
        k.run(s.entry, 16, 16);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                ASSERT_EQ(k.at(y, 2 * x)[0], 64 * s.block(x, y) + 8 * s.row(y) + x % 8) << s.name << " x" << x << " y" << y;
    }
}

// An MPEG-2 4:2:2 macroblock (Y0 Y1 Y2 Y3 Cb0 Cr0 Cb1 Cr1) saved as the
// writer does: stacked halves (rows 0-7, then rows 8-15 from the buffer's
// second half) and interleaved halves (step doubled, even rows, then odd).
TEST(SaveMcuPlacement, Mpeg2StackedAndInterleavedHalves)
{
    for (bool interleaved : {false, true}) {
        Canvas k;
        alignas(64) int16_t buffer[512];
        for (int i = 0; i < 256; ++i)
            buffer[i] = static_cast<int16_t>(i);
        for (int b = 0; b < 4; ++b)
            for (int i = 0; i < 64; ++i)
                buffer[256 + 64 * b + i] = static_cast<int16_t>(64 * b + i % 8 * 8 + i / 8); // distinct per block
        for (int half = 0; half < 2; ++half) {
            QV_SAVE_MCU r = k.record(16, 8);
            r.psMCU = buffer + 128 * half;
            r.imageStep = interleaved ? 2 * kStep : kStep;
            r.pbImage[0] = k.image + (interleaved ? half : 8 * half) * kStep;
            qvSave422MCUToYUY2Image_MPEG2(&r);
        }
        for (int y = 0; y < 16; ++y) {
            const int half = interleaved ? y % 2 : y / 8, row = interleaved ? y / 2 : y % 8;
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(k.at(y, 2 * x)[0], 128 * half + 64 * (x / 8) + 8 * row + x % 8)
                    << (interleaved ? "interleaved" : "stacked") << " x" << x << " y" << y;
            for (int p = 0; p < 8; ++p) {
                const int cb = 256 + 128 * half + 8 * row + p, cr = cb + 64;
                ASSERT_EQ(k.at(y, 4 * p + 1)[0], buffer[cb]) << "U row " << y << " pair " << p;
                ASSERT_EQ(k.at(y, 4 * p + 3)[0], buffer[cr]) << "V row " << y << " pair " << p;
            }
        }
    }
}

// Chroma samples that name their row and column, read back from the U and
// V bytes: the 4:2:2 layouts put chroma row y on image row y (DV with Cr
// before Cb), the 4:2:0 motion-JPEG layout on rows 2j and 2j + 1.
TEST(SaveMcuPlacement, ChromaRowsAndColumns)
{
    struct Shape {
        const char* name;
        Entry entry;
        int cbAt, crAt, rows, rowsPerChroma;
    };
    const Shape shapes[] = {
        {"422mjpg", qvSave422MCUToYUY2Image_MJPG, 128, 192, 8, 1},
        {"422dv", qvSave422MCUToYUY2Image_DV, 192, 128, 8, 1},
        {"420mjpg", qvSave420MCUToYUY2Image_MJPG, 256, 320, 16, 2},
    };
    for (const auto& s : shapes) {
        Canvas k;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                k.mcu[s.cbAt + 8 * r + c] = static_cast<int16_t>(16 * r + 2 * c - 128);
                k.mcu[s.crAt + 8 * r + c] = static_cast<int16_t>(127 - 16 * r - 2 * c);
            }
        k.run(s.entry, 16, 16);
        for (int y = 0; y < s.rows; ++y)
            for (int p = 0; p < 8; ++p) {
                const int r = y / s.rowsPerChroma;
                ASSERT_EQ(k.at(y, 4 * p + 1)[0], 16 * r + 2 * p) << s.name << " row " << y << " pair " << p;
                ASSERT_EQ(k.at(y, 4 * p + 3)[0], 255 - 16 * r - 2 * p) << s.name << " row " << y << " pair " << p;
            }
    }
}

// --- round trips through the loads ------------------------------------------

using LoadEntry = void (*)(const QV_LOAD_MCU*);

// Random packed rows, loaded and saved again: the same bytes. The motion-JPEG,
// DV 4:2:2 and MPEG-2 4:2:2 layouts keep every byte; DV 4:1:1 keeps luma and,
// with chroma constant along each row, chroma; DV 4:2:0 keeps luma and, with
// chroma constant down each column, chroma.
TEST(SaveMcuRoundTrip, PackedThroughLoadAndSave)
{
    enum class Chroma { any, perRow, perColumn };
    struct Trip {
        const char* name;
        LoadEntry load;
        Entry save;
        int rowBytes, rows;
        Chroma chroma;
        int uAt, vAt; // chroma bytes within a 4-byte pair (-1: a board layout)
        bool alpha;
    };
    const Trip trips[] = {
        {"mjpg_uyvy", qvLoad422MCUFromUYVYImage_MJPG, qvSave422MCUToUYVYImage_MJPG, 32, 8, Chroma::any, 0, 2, false},
        {"mjpg_yuy2", qvLoad422MCUFromYUY2Image_MJPG, qvSave422MCUToYUY2Image_MJPG, 32, 8, Chroma::any, 1, 3, false},
        {"mjpg_yvyu", qvLoad422MCUFromYVYUImage_MJPG, qvSave422MCUToYVYUImage_MJPG, 32, 8, Chroma::any, 3, 1, false},
        {"mjpg_y16", qvLoad422MCUFromY16Image_MJPG, qvSave422MCUToY16Image_MJPG, 32, 8, Chroma::any, -1, -1, false},
        {"mjpg_y16a", qvLoad422MCUFromY16AImage_MJPG, qvSave422MCUToY16AImage_MJPG, 48, 8, Chroma::any, -1, -1, true},
        {"dv422_uyvy", qvLoad422MCUFromUYVYImage_DV, qvSave422MCUToUYVYImage_DV, 32, 8, Chroma::any, 0, 2, false},
        {"dv422_yuy2", qvLoad422MCUFromYUY2Image_DV, qvSave422MCUToYUY2Image_DV, 32, 8, Chroma::any, 1, 3, false},
        {"dv422_yvyu", qvLoad422MCUFromYVYUImage_DV, qvSave422MCUToYVYUImage_DV, 32, 8, Chroma::any, 3, 1, false},
        {"dv422_y16", qvLoad422MCUFromY16Image_DV, qvSave422MCUToY16Image_DV, 32, 8, Chroma::any, -1, -1, false},
        {"mpeg2_uyvy", qvLoad422MCUFromUYVYImage_MPEG2, qvSave422MCUToUYVYImage_MPEG2, 32, 8, Chroma::any, 0, 2, false},
        {"mpeg2_yuy2", qvLoad422MCUFromYUY2Image_MPEG2, qvSave422MCUToYUY2Image_MPEG2, 32, 8, Chroma::any, 1, 3, false},
        {"mpeg2_yvyu", qvLoad422MCUFromYVYUImage_MPEG2, qvSave422MCUToYVYUImage_MPEG2, 32, 8, Chroma::any, 3, 1, false},
        {"mpeg2_y16", qvLoad422MCUFromY16Image_MPEG2, qvSave422MCUToY16Image_MPEG2, 32, 8, Chroma::any, -1, -1, false},
        {"411_uyvy", qvLoad411MCUFromUYVYImage_DV, qvSave411MCUToUYVYImage_DV, 64, 8, Chroma::perRow, 0, 2, false},
        {"411_yuy2_edge", qvLoad411MCUFromYUY2ImageEdge_DV, qvSave411MCUToYUY2ImageEdge_DV, 32, 16, Chroma::perRow, 1, 3, false},
        {"411_y16", qvLoad411MCUFromY16Image_DV, qvSave411MCUToY16Image_DV, 64, 8, Chroma::perRow, -1, -1, false},
        {"420dv_uyvy", qvLoad420MCUFromUYVYImage_DV, qvSave420MCUToUYVYImage_DV, 32, 16, Chroma::perColumn, 0, 2, false},
        {"420dv_yvyu", qvLoad420MCUFromYVYUImage_DV, qvSave420MCUToYVYUImage_DV, 32, 16, Chroma::perColumn, 3, 1, false},
        {"420dv_y16", qvLoad420MCUFromY16Image_DV, qvSave420MCUToY16Image_DV, 32, 16, Chroma::perColumn, -1, -1, false},
    };
    auto& rng = qvts::test_rng();
    for (const auto& t : trips)
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(std::string(t.name) + " round " + std::to_string(round));
            alignas(64) uint8_t image[16 * kStep], out[16 * kStep];
            alignas(64) int16_t mcu[512] = {};
            alignas(64) uint8_t alphaIn[8 * 16], alphaOut[8 * 16];
            qvts::fill_random(image, sizeof image, rng);
            qvts::fill_random(alphaIn, sizeof alphaIn, rng);
            std::memset(out, kCanary, sizeof out);
            // Chroma bytes of the trip's constraint: the same on every pair of
            // a row, or the same down every column.
            const bool board = t.uAt < 0;
            for (int y = 0; y < t.rows; ++y)
                for (int b = 0; b < t.rowBytes; ++b) {
                    const bool isChroma = board ? (b % 32) >= 16 : (b % 4 == t.uAt || b % 4 == t.vAt);
                    if (!isChroma || t.chroma == Chroma::any)
                        continue;
                    const int src = t.chroma == Chroma::perRow ? (board ? (b % 32 < 24 ? 16 : 24) : b % 4)
                                                               : b;
                    image[y * kStep + b] = t.chroma == Chroma::perRow ? image[y * kStep + src] : image[b];
                }
            QV_LOAD_MCU l{};
            l.psMCU[0] = mcu;
            l.pbImage[0] = image;
            l.imageStep = kStep;
            l.width = 16;
            l.height = 8;
            l.pbAlpha = alphaOut;
            l.alphaStep = 16;
            t.load(&l);
            QV_SAVE_MCU s{};
            s.pbImage[0] = out;
            s.imageStep = kStep;
            s.psMCU = mcu;
            s.width = 16;
            s.height = 8;
            s.pbAlpha = t.alpha ? alphaOut : nullptr;
            s.alphaStep = 16;
            t.save(&s);
            for (int y = 0; y < t.rows; ++y)
                for (int b = 0; b < t.rowBytes; ++b)
                    ASSERT_EQ(out[y * kStep + b], image[y * kStep + b]) << "row " << y << " byte " << b;
            EXPECT_EQ(out[t.rowBytes], kCanary);
        }
}

// A uniform BGR area loaded and saved again comes back within 2 of each
// channel, for every block layout with a BGR load and save.
TEST(SaveMcuRoundTrip, UniformBgrWithinTwo)
{
    struct Trip {
        const char* name;
        LoadEntry load;
        Entry save;
        int width, rows;
    };
    const Trip trips[] = {
        {"mjpg", qvLoad422MCUFromBGRImage_MJPG, qvSave422MCUToBGRImage_MJPG, 16, 8},
        {"dv422", qvLoad422MCUFromBGRImage_DV, qvSave422MCUToBGRImage_DV, 16, 8},
        {"mpeg2", qvLoad422MCUFromBGRImage_MPEG2, qvSave422MCUToBGRImage_MPEG2, 16, 8},
        {"411", qvLoad411MCUFromBGRImage_DV, qvSave411MCUToBGRImage_DV, 32, 8},
        {"411_edge", qvLoad411MCUFromBGRImageEdge_DV, qvSave411MCUToBGRImageEdge_DV, 16, 16},
        {"420dv", qvLoad420MCUFromBGRImage_DV, qvSave420MCUToBGRImage_DV, 16, 16},
    };
    auto& rng = qvts::test_rng();
    for (const auto& t : trips)
        for (int round = 0; round < 200; ++round) {
            // Colours inside what limited-range YCbCr can carry unclamped.
            const int b = 20 + static_cast<int>(rng() % 216), g = 20 + static_cast<int>(rng() % 216),
                      r = 20 + static_cast<int>(rng() % 216);
            alignas(64) uint8_t image[16 * kStep], out[16 * kStep];
            alignas(64) int16_t mcu[512] = {};
            for (int y = 0; y < t.rows; ++y)
                for (int x = 0; x < t.width; ++x) {
                    image[y * kStep + 3 * x] = static_cast<uint8_t>(b);
                    image[y * kStep + 3 * x + 1] = static_cast<uint8_t>(g);
                    image[y * kStep + 3 * x + 2] = static_cast<uint8_t>(r);
                }
            QV_LOAD_MCU l{};
            l.psMCU[0] = mcu;
            l.pbImage[0] = image;
            l.imageStep = kStep;
            l.width = 16;
            l.height = 8;
            t.load(&l);
            QV_SAVE_MCU s{};
            s.pbImage[0] = out;
            s.imageStep = kStep;
            s.psMCU = mcu;
            s.width = 16;
            s.height = 8;
            t.save(&s);
            for (int y = 0; y < t.rows; ++y)
                for (int x = 0; x < 3 * t.width; ++x)
                    ASSERT_NEAR(out[y * kStep + x], image[y * kStep + x], 2)
                        << t.name << " bgr " << b << "," << g << "," << r << " byte " << x;
        }
}

// --- libyuv as a peer -------------------------------------------------------

// Planes of 16x16 luma and 8-column chroma as a 4:2:2 or 4:2:0 MCU.
struct Planes {
    uint8_t y[16 * 16], u[8 * 16], v[8 * 16];
};

void to_mcu(const Planes& p, int16_t* mcu, bool is420)
{
    const int rows = is420 ? 16 : 8;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 16; ++x)
            mcu[128 * (y / 8) + 64 * (x / 8) + 8 * (y % 8) + x % 8] = static_cast<int16_t>(p.y[16 * y + x] - 128);
    const int cbAt = is420 ? 256 : 128, crAt = is420 ? 320 : 192;
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) {
            mcu[cbAt + 8 * r + k] = static_cast<int16_t>(p.u[8 * r + k] - 128);
            mcu[crAt + 8 * r + k] = static_cast<int16_t>(p.v[8 * r + k] - 128);
        }
}

// I422ToUYVY, I422ToYUY2 and I420ToUYVY write exactly our motion-JPEG YUV
// saves' bytes; I422ToRGB24 and I420ToRGB24 (BT.601 limited range, B, G, R
// in memory) are within 2 of our BGR saves on even pixels, where both take
// one chroma column (libyuv repeats it on odd pixels, we interpolate).
TEST(SaveMcuPeers, LibyuvPackedAndRgb)
{
    auto& rng = qvts::test_rng();
    for (int round = 0; round < 50; ++round) {
        Planes p;
        qvts::fill_random(p.y, sizeof p.y, rng);
        qvts::fill_random(p.u, sizeof p.u, rng);
        qvts::fill_random(p.v, sizeof p.v, rng);
        if (round % 2) {
            // Limited-range samples too: no channel clips at either end.
            for (auto& b : p.y)
                b = static_cast<uint8_t>(16 + b % 220);
            for (auto& b : p.u)
                b = static_cast<uint8_t>(16 + b % 225);
            for (auto& b : p.v)
                b = static_cast<uint8_t>(16 + b % 225);
        }
        for (bool is420 : {false, true}) {
            SCOPED_TRACE(std::string(is420 ? "4:2:0" : "4:2:2") + " round " + std::to_string(round));
            const int rows = is420 ? 16 : 8;
            Canvas k;
            to_mcu(p, k.mcu, is420);
            uint8_t peer[16 * 64];
            struct Pair {
                Entry ours;
                int bytes;
                bool rgb;
            };
            std::vector<std::pair<Pair, std::function<void(uint8_t*)>>> pairs;
            if (is420) {
                pairs.push_back({{qvSave420MCUToUYVYImage_MJPG, 32, false},
                                 [&](uint8_t* d) { libyuv::I420ToUYVY(p.y, 16, p.u, 8, p.v, 8, d, 64, 16, 16); }});
                pairs.push_back({{qvSave420MCUToBGRImage_MJPG, 48, true},
                                 [&](uint8_t* d) { libyuv::I420ToRGB24(p.y, 16, p.u, 8, p.v, 8, d, 64, 16, 16); }});
            } else {
                pairs.push_back({{qvSave422MCUToUYVYImage_MJPG, 32, false},
                                 [&](uint8_t* d) { libyuv::I422ToUYVY(p.y, 16, p.u, 8, p.v, 8, d, 64, 16, 8); }});
                pairs.push_back({{qvSave422MCUToYUY2Image_MJPG, 32, false},
                                 [&](uint8_t* d) { libyuv::I422ToYUY2(p.y, 16, p.u, 8, p.v, 8, d, 64, 16, 8); }});
                pairs.push_back({{qvSave422MCUToBGRImage_MJPG, 48, true},
                                 [&](uint8_t* d) { libyuv::I422ToRGB24(p.y, 16, p.u, 8, p.v, 8, d, 64, 16, 8); }});
            }
            for (auto& [pair, peerRun] : pairs) {
                Canvas out;
                to_mcu(p, out.mcu, is420);
                out.run(pair.ours, 16, static_cast<uint32_t>(rows));
                std::memset(peer, 0, sizeof peer);
                peerRun(peer);
                for (int y = 0; y < rows; ++y)
                    for (int b = 0; b < pair.bytes; ++b) {
                        if (pair.rgb) {
                            // libyuv's 6-bit chroma gains part from ours at the ends of
                            // the full range; both agree within 2 on limited-range data.
                            if ((b / 3) % 2 == 0 && round % 2) {
                                ASSERT_NEAR(out.at(y, b)[0], peer[64 * y + b], 2) << "row " << y << " byte " << b;
                            }
                        } else {
                            ASSERT_EQ(out.at(y, b)[0], peer[64 * y + b]) << "row " << y << " byte " << b;
                        }
                    }
            }
        }
    }
}

} // namespace

namespace {

// A negative step writes row n at pbImage[0] + n * imageStep, upwards, with
// the bytes a positive step writes (DV12's chroma plane follows the sign).
TEST(SaveMcuRectangle, NegativeStepWritesUpwards)
{
    const std::pair<const char*, Entry> entries[] = {
        {"411_bgr", qvSave411MCUToBGRImage_DV},       {"411_y41p_edge", qvSave411MCUToY41PImageEdge_DV},
        {"420dv_uyvy", qvSave420MCUToUYVYImage_DV},   {"420dv_dv12", qvSave420MCUToDV12Image_DV},
        {"420mjpg_bgra", qvSave420MCUToBGRAImage_MJPG}, {"422dv_y16", qvSave422MCUToY16Image_DV},
        {"mpeg2_bgr", qvSave422MCUToBGRImage_MPEG2},  {"422mjpg_ayuv", qvSave422MCUToAYUVImage_MJPG},
    };
    for (const auto& [name, entry] : entries) {
        Canvas up, down;
        for (int i = 0; i < 512; ++i)
            up.mcu[i] = down.mcu[i] = static_cast<int16_t>((i * 29) % 320 - 100);
        QV_SAVE_MCU r = up.record(16, 16, true);
        entry(&r);
        QV_SAVE_MCU d = down.record(16, 16, true);
        d.pbImage[0] = down.image + 15 * kStep;
        d.pbImage[1] = down.plane2 + 7 * kStep;
        d.imageStep = -kStep;
        entry(&d);
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(std::memcmp(up.at(y, 0), down.at(15 - y, 0), kStep), 0) << name << " row " << y;
        for (int y = 0; y < 8; ++y)
            ASSERT_EQ(std::memcmp(up.plane2 + y * kStep, down.plane2 + (7 - y) * kStep, kStep), 0) << name << " row " << y;
    }
}

} // namespace
