// The MCU load entry points: the colour examples, the right-edge completion,
// the odd-width and odd-height pair rules, block placement on probe images
// whose bytes encode their position, the routing of every entry and the
// luma and chroma of libyuv's BT.601 rows as a peer.
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_families.h"
#include "qv_codec/tests/qv_codec_entry_points.h"
#include "qv_codec/tests/qv_codec_entry_routing.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/cpu_id.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Entry = void (*)(const QV_LOAD_MCU*);
using qvts::Sample;

// An image of 32x16 pixels in any of the sources, rows 256 bytes apart,
// with MCU, chroma and alpha buffers aligned for every row.
struct Bench {
    alignas(64) uint8_t image[16 * 256];
    alignas(64) int16_t mcu[512];
    alignas(64) int16_t chroma[128];
    alignas(64) uint8_t alpha[8 * 16];
    Bench()
    {
        std::memset(image, 0, sizeof image);
        std::fill(std::begin(mcu), std::end(mcu), int16_t{-32000});
        std::fill(std::begin(chroma), std::end(chroma), int16_t{-32000});
        std::memset(alpha, 0xEE, sizeof alpha);
    }
    QV_LOAD_MCU record(uint32_t width = 16, uint32_t height = 8)
    {
        QV_LOAD_MCU r{};
        r.psMCU[0] = mcu;
        r.psMCU[1] = chroma;
        r.pbImage[0] = image;
        r.imageStep = 256;
        r.width = width;
        r.height = height;
        r.pbAlpha = alpha;
        r.alphaStep = 16;
        r.colorFormat = QV_FORMAT_UYVY;
        return r;
    }
    IMAGE view(eColorFormat format)
    {
        IMAGE i{};
        i.format.colorFormat = format;
        i.format.dimension = {format == QV_FORMAT_Y16A ? 16u : 32u, 16};
        i.pvPlane[0] = image;
        i.planeStride[0] = 256;
        return i;
    }
    void set_bgr(int bytes, int x, int y, int b, int g, int r)
    {
        uint8_t* p = image + y * 256 + x * bytes;
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
    }
};

// --- the colour examples ------------------------------------------------

// Where an entry's samples lie: luma samples [0, lumaEnd), the Cb and Cr
// blocks, and the level its samples carry (128 for MPEG-2).
struct BgrEntry {
    const char* name;
    Entry entry;
    int bytes;
    int cbAt, crAt, lumaEnd, level;
};

const BgrEntry kBgrEntries[] = {
    {"422 DV BGR", qvLoad422MCUFromBGRImage_DV, 3, 192, 128, 128, 0},
    {"422 DV BGRA", qvLoad422MCUFromBGRAImage_DV, 4, 192, 128, 128, 0},
    {"422 MJPG BGR", qvLoad422MCUFromBGRImage_MJPG, 3, 128, 192, 128, 0},
    {"422 MJPG BGRA", qvLoad422MCUFromBGRAImage_MJPG, 4, 128, 192, 128, 0},
    {"422 MPEG-2 BGR", qvLoad422MCUFromBGRImage_MPEG2, 3, 256, 320, 128, 128},
    {"422 MPEG-2 BGRA", qvLoad422MCUFromBGRAImage_MPEG2, 4, 256, 320, 128, 128},
    {"411 BGR", qvLoad411MCUFromBGRImage_DV, 3, 320, 256, 256, 0},
    {"411 BGRA", qvLoad411MCUFromBGRAImage_DV, 4, 320, 256, 256, 0},
    {"411 BGR edge", qvLoad411MCUFromBGRImageEdge_DV, 3, 320, 256, 256, 0},
    {"411 BGRA edge", qvLoad411MCUFromBGRAImageEdge_DV, 4, 320, 256, 256, 0},
    {"420 DV BGR", qvLoad420MCUFromBGRImage_DV, 3, 320, 256, 256, 0},
    {"420 DV BGRA", qvLoad420MCUFromBGRAImage_DV, 4, 320, 256, 256, 0},
};

TEST(LoadMcu, UniformColoursFromBgr)
{
    struct Colour {
        const char* name;
        int b, g, r, y, cb, cr;
    };
    // BT.601 limited range: Y 16..235 and chroma 16..240 less 128.
    const Colour colours[] = {
        {"black", 0, 0, 0, -112, 0, 0},      {"white", 255, 255, 255, 107, 0, 0}, {"grey", 128, 128, 128, -2, 0, 0},
        {"red", 0, 0, 255, -46, -38, 112},   {"green", 0, 255, 0, 17, -74, -94},  {"blue", 255, 0, 0, -87, 112, -18},
    };
    for (const BgrEntry& e : kBgrEntries)
        for (const Colour& c : colours) {
            SCOPED_TRACE(std::string(e.name) + " " + c.name);
            Bench bench;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x) {
                    bench.set_bgr(e.bytes, x, y, c.b, c.g, c.r);
                    bench.image[y * 256 + x * 4 + 3] = static_cast<uint8_t>(x * 7); // BGRX: ignored
                }
            QV_LOAD_MCU r = bench.record();
            r.pbAlpha = nullptr;
            e.entry(&r);
            for (int i = 0; i < e.lumaEnd; ++i)
                ASSERT_EQ(bench.mcu[i], c.y + e.level) << "luma " << i;
            for (int i = 0; i < 64; ++i) {
                ASSERT_EQ(bench.mcu[e.cbAt + i], c.cb + e.level) << "Cb " << i;
                ASSERT_EQ(bench.mcu[e.crAt + i], c.cr + e.level) << "Cr " << i;
            }
        }
}

// A packed or board-block image whose every pair holds the same U and V.
void fill_yuv(Bench& bench, eColorFormat format, uint32_t w, uint32_t h, const std::function<int(int, int)>& y,
              const std::function<int(int, int)>& u, const std::function<int(int, int)>& v)
{
    const qvts::PixelAccess px(bench.view(format));
    for (uint32_t yy = 0; yy < h; ++yy)
        for (uint32_t x = 0; x < w; ++x) {
            px.set(Sample::Y, x, yy, static_cast<uint32_t>(y(int(x), int(yy))));
            px.set(Sample::U, x, yy, static_cast<uint32_t>(u(int(x) / 2, int(yy))));
            px.set(Sample::V, x, yy, static_cast<uint32_t>(v(int(x) / 2, int(yy))));
        }
}

struct YuvEntry {
    const char* name;
    Entry entry;
    eColorFormat format;
    int cbAt, crAt, level;
    uint32_t width, rows;
};

const YuvEntry kYuvEntries[] = {
    {"422 DV UYVY", qvLoad422MCUFromUYVYImage_DV, QV_FORMAT_UYVY, 192, 128, 128, 16, 8},
    {"422 DV YUY2", qvLoad422MCUFromYUY2Image_DV, QV_FORMAT_YUY2, 192, 128, 128, 16, 8},
    {"422 DV YVYU", qvLoad422MCUFromYVYUImage_DV, QV_FORMAT_YVYU, 192, 128, 128, 16, 8},
    {"422 DV Y16", qvLoad422MCUFromY16Image_DV, QV_FORMAT_Y16, 192, 128, 128, 16, 8},
    {"422 MJPG UYVY", qvLoad422MCUFromUYVYImage_MJPG, QV_FORMAT_UYVY, 128, 192, 128, 16, 8},
    {"422 MJPG YUY2", qvLoad422MCUFromYUY2Image_MJPG, QV_FORMAT_YUY2, 128, 192, 128, 16, 8},
    {"422 MJPG YVYU", qvLoad422MCUFromYVYUImage_MJPG, QV_FORMAT_YVYU, 128, 192, 128, 16, 8},
    {"422 MJPG Y16", qvLoad422MCUFromY16Image_MJPG, QV_FORMAT_Y16, 128, 192, 128, 16, 8},
    {"422 MJPG Y16A", qvLoad422MCUFromY16AImage_MJPG, QV_FORMAT_Y16A, 128, 192, 128, 16, 8},
    {"422 MPEG-2 UYVY", qvLoad422MCUFromUYVYImage_MPEG2, QV_FORMAT_UYVY, 256, 320, 0, 16, 8},
    {"422 MPEG-2 YUY2", qvLoad422MCUFromYUY2Image_MPEG2, QV_FORMAT_YUY2, 256, 320, 0, 16, 8},
    {"422 MPEG-2 YVYU", qvLoad422MCUFromYVYUImage_MPEG2, QV_FORMAT_YVYU, 256, 320, 0, 16, 8},
    {"422 MPEG-2 Y16", qvLoad422MCUFromY16Image_MPEG2, QV_FORMAT_Y16, 256, 320, 0, 16, 8},
    {"411 UYVY", qvLoad411MCUFromUYVYImage_DV, QV_FORMAT_UYVY, 320, 256, 128, 32, 8},
    {"411 YUY2", qvLoad411MCUFromYUY2Image_DV, QV_FORMAT_YUY2, 320, 256, 128, 32, 8},
    {"411 YVYU", qvLoad411MCUFromYVYUImage_DV, QV_FORMAT_YVYU, 320, 256, 128, 32, 8},
    {"411 Y16", qvLoad411MCUFromY16Image_DV, QV_FORMAT_Y16, 320, 256, 128, 32, 8},
    {"411 UYVY edge", qvLoad411MCUFromUYVYImageEdge_DV, QV_FORMAT_UYVY, 320, 256, 128, 16, 16},
    {"411 YUY2 edge", qvLoad411MCUFromYUY2ImageEdge_DV, QV_FORMAT_YUY2, 320, 256, 128, 16, 16},
    {"411 YVYU edge", qvLoad411MCUFromYVYUImageEdge_DV, QV_FORMAT_YVYU, 320, 256, 128, 16, 16},
    {"411 Y16 edge", qvLoad411MCUFromY16ImageEdge_DV, QV_FORMAT_Y16, 320, 256, 128, 16, 16},
    {"420 DV UYVY", qvLoad420MCUFromUYVYImage_DV, QV_FORMAT_UYVY, 320, 256, 128, 16, 16},
    {"420 DV YUY2", qvLoad420MCUFromYUY2Image_DV, QV_FORMAT_YUY2, 320, 256, 128, 16, 16},
    {"420 DV YVYU", qvLoad420MCUFromYVYUImage_DV, QV_FORMAT_YVYU, 320, 256, 128, 16, 16},
    {"420 DV Y16", qvLoad420MCUFromY16Image_DV, QV_FORMAT_Y16, 320, 256, 128, 16, 16},
};

// U 10 and V 200 everywhere: Cb -118 and Cr 72 centred, luma byte - 128.
TEST(LoadMcu, PackedChromaAndLumaLevels)
{
    for (const YuvEntry& e : kYuvEntries) {
        SCOPED_TRACE(e.name);
        Bench bench;
        fill_yuv(bench, e.format, e.width, e.rows, [](int x, int) { return x & 1 ? 235 : 16; },
                 [](int, int) { return 10; }, [](int, int) { return 200; });
        QV_LOAD_MCU r = bench.record();
        r.pbAlpha = nullptr;
        e.entry(&r);
        const int shift = e.level ? 128 : 0;
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(bench.mcu[e.cbAt + i], 10 - shift);
            ASSERT_EQ(bench.mcu[e.crAt + i], 200 - shift);
        }
        // Even pixels 16, odd 235 in every luma block.
        for (int i = 0; i < (e.cbAt == 256 ? 128 : std::min(e.cbAt, e.crAt)); ++i)
            ASSERT_EQ(bench.mcu[i], ((i & 1) ? 235 : 16) - shift) << "luma " << i;
    }
}

// 4:1:1 chroma is the mean of two 4:2:2 samples with halves going up.
TEST(LoadMcu, QuadChromaRoundsHalvesUp)
{
    Bench bench;
    fill_yuv(bench, QV_FORMAT_UYVY, 32, 8, [](int, int) { return 128; }, [](int k, int) { return k & 1; },
             [](int k, int) { return k & 1 ? 255 : 0; });
    QV_LOAD_MCU r = bench.record();
    qvLoad411MCUFromUYVYImage_DV(&r);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(bench.mcu[320 + i], -127); // (0 + 1 + 1) >> 1 = 1
        EXPECT_EQ(bench.mcu[256 + i], 0);    // (0 + 255 + 1) >> 1 = 128
    }
}

// Rows 0, 1, 4, 5, ... red, the others blue: each chroma block sees one
// colour only, so no two rows were mixed.
TEST(LoadMcu, Dv420LinePattern)
{
    for (int bytes : {3, 4}) {
        Bench bench;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                (y & 2) ? bench.set_bgr(bytes, x, y, 255, 0, 0) : bench.set_bgr(bytes, x, y, 0, 0, 255);
        QV_LOAD_MCU r = bench.record();
        (bytes == 3 ? qvLoad420MCUFromBGRImage_DV : qvLoad420MCUFromBGRAImage_DV)(&r);
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(bench.mcu[256 + i], 112);
            EXPECT_EQ(bench.mcu[320 + i], 112);
        }
        for (int i = 0; i < 256; ++i) {
            const int row = (i / 128) * 8 + (i % 64) / 8;
            EXPECT_EQ(bench.mcu[i], (row & 2) ? -87 : -46) << i;
        }
    }
    // Packed: the U bytes of Cr rows and the V bytes of Cb rows are not used.
    Bench bench;
    fill_yuv(bench, QV_FORMAT_UYVY, 16, 16, [](int x, int) { return x & 1 ? 110 : 100; },
             [](int, int y) { return (y & 2) ? 10 : 77; }, [](int, int y) { return (y & 2) ? 99 : 200; });
    QV_LOAD_MCU r = bench.record();
    qvLoad420MCUFromUYVYImage_DV(&r);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(bench.mcu[256 + i], 72);
        EXPECT_EQ(bench.mcu[320 + i], -118);
    }
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(bench.mcu[i], (i & 1) ? -18 : -28);
}

TEST(LoadMcu, Mpeg2FourTwoZeroMeansAndOrders)
{
    struct Case {
        uint32_t format;
        int lumaAt, firstAt, secondAt; // byte offsets in a pair
        bool firstIsCr;
    };
    const Case cases[] = {
        {QV_FORMAT_UYVY, 1, 0, 2, false}, {QV_FORMAT_YUY2, 0, 1, 3, false}, {QV_FORMAT_YVYU, 0, 1, 3, true},
        {QV_FORMAT_BGR, 0, 1, 3, false},  {0xFFFFFFFFu, 0, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colorFormat " + std::to_string(c.format));
        Bench bench;
        // Upper rows 10 / 0, lower rows 11 / 255 in the two chroma bytes.
        for (int y = 0; y < 8; ++y)
            for (int k = 0; k < 8; ++k) {
                uint8_t* p = bench.image + y * 256 + 4 * k;
                p[c.lumaAt] = static_cast<uint8_t>(y * 16 + 2 * k);
                p[c.lumaAt + 2] = static_cast<uint8_t>(y * 16 + 2 * k + 1);
                p[c.firstAt] = static_cast<uint8_t>((y & 1) ? 11 : 10);
                p[c.secondAt] = static_cast<uint8_t>((y & 1) ? 255 : 0);
            }
        QV_LOAD_MCU r = bench.record();
        r.colorFormat = static_cast<eColorFormat>(c.format);
        qvLoad420MCUFromXYZYImage_MPEG2(&r);
        const int16_t* cb = bench.chroma;
        const int16_t* cr = bench.chroma + 64;
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ((c.firstIsCr ? cr : cb)[i], 11);
            EXPECT_EQ((c.firstIsCr ? cb : cr)[i], 128);
        }
        for (int i = 32; i < 64; ++i)
            EXPECT_EQ(cb[i], -32000) << "a chroma row of the other half";
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(bench.mcu[i], ((i % 64) / 8) * 16 + (i / 64) * 8 + i % 8);
    }
}

// --- the right-edge completion and the pair rules -------------------------

// Every width 1..16 on one row: pixel x's own sample up to the loaded
// count, then the last one repeated; an odd BGR width pairs its last pixel
// with itself, the pixels right of the area (white) never show.
TEST(LoadMcu, RightEdgeCompletionAndOddWidths)
{
    for (uint32_t width = 1; width <= 16; ++width)
        for (bool rgb : {true, false}) {
            SCOPED_TRACE("width " + std::to_string(width) + (rgb ? " BGR" : " UYVY"));
            Bench bench;
            // Distinct greys for RGB (chroma 0) and distinct luma for UYVY;
            // the pixels right of the area are white, which must not show.
            for (int x = 0; x < 32; ++x) {
                const int v = x < static_cast<int>(rgb ? width : ((width + 1) & ~1u)) ? 20 + 10 * x : 255;
                if (rgb) {
                    bench.set_bgr(3, x, 0, v, v, v);
                } else {
                    bench.image[2 * x + 1] = static_cast<uint8_t>(v);
                    if (x % 2 == 0)
                        bench.image[2 * x] = static_cast<uint8_t>(x < 32 ? 40 + 12 * (x / 2) : 0);
                }
            }
            QV_LOAD_MCU r = bench.record(width, 1);
            (rgb ? qvLoad422MCUFromBGRImage_MJPG : qvLoad422MCUFromUYVYImage_MJPG)(&r);
            // Expected luma: pixel x's own sample up to the loaded count,
            // then the last one repeated.
            const int loaded = static_cast<int>((width + 1) & ~1u);
            std::vector<int> want(16);
            for (int x = 0; x < 16; ++x) {
                int src = std::min(x, loaded - 1);
                if (rgb && src >= static_cast<int>(width))
                    src = static_cast<int>(width) - 1; // the odd last pixel paired with itself
                const int v = 20 + 10 * src;
                want[x] = rgb ? (((v * 802) >> 8) + ((v * 4130) >> 8) + ((v * 2104) >> 8) - 3567) >> 5 : v - 128;
            }
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(bench.mcu[64 * (x / 8) + x % 8], want[x]) << "luma column " << x;
            for (int k = 0; k < 8; ++k) {
                const int src = std::min(k, loaded / 2 - 1);
                EXPECT_EQ(bench.mcu[128 + k], rgb ? 0 : 40 + 12 * src - 128) << "Cb column " << k;
            }
            // Row 1 and below are not written.
            EXPECT_EQ(bench.mcu[8], -32000);
        }
}

// The examples of the motion-JPEG completion, on distinct BGR pixels.
TEST(LoadMcu, CompletionExamples)
{
    Bench bench;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            bench.set_bgr(4, x, y, 16 * x, 255 - 16 * x, 8 * y);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            bench.image[256 * y + 4 * x + 3] = static_cast<uint8_t>(100 + x);
    QV_LOAD_MCU full = bench.record(16, 8);
    qvLoad422MCUFromBGRAImage_MJPG(&full);
    const std::vector<int16_t> whole(bench.mcu, bench.mcu + 256);
    for (uint32_t width : {10u, 6u, 7u, 12u}) {
        SCOPED_TRACE("width " + std::to_string(width));
        std::fill(std::begin(bench.mcu), std::end(bench.mcu), int16_t{-32000});
        std::memset(bench.alpha, 0xEE, sizeof bench.alpha);
        QV_LOAD_MCU r = bench.record(width, 5);
        qvLoad422MCUFromBGRAImage_MJPG(&r);
        const int loaded = static_cast<int>(width);
        for (int row = 0; row < 8; ++row)
            for (int x = 0; x < 16; ++x) {
                const int at = 64 * (x / 8) + 8 * row + x % 8;
                if (row >= 5) {
                    ASSERT_EQ(bench.mcu[at], -32000) << "row " << row << " written";
                    continue;
                }
                const int src = std::min(x, loaded - 1);
                if (width == 7 && x == 7) {
                    // The odd last pixel is paired with itself: luma twice.
                    EXPECT_EQ(bench.mcu[at], whole[8 * row + 6]);
                    continue;
                }
                EXPECT_EQ(bench.mcu[at], whole[64 * (src / 8) + 8 * row + src % 8]) << "row " << row << " x " << x;
            }
        const int lastPair = (loaded + 1) / 2 - 1;
        for (int k = 0; k < 8; ++k)
            if (width == 7 && k >= 3) {
                // Column 3 is pixel 6 with itself (checked below), then repeated.
                EXPECT_EQ(bench.mcu[128 + k], bench.mcu[128 + 3]) << "Cb " << k;
            } else {
                EXPECT_EQ(bench.mcu[128 + k], whole[128 + std::min(k, lastPair)]) << "Cb " << k;
            }
        for (int row = 0; row < 8; ++row)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(bench.alpha[16 * row + x], row < 5 ? 100 + std::min(x, loaded - 1) : 0xEE);
    }
}

// Width 7 from BGR: the last pair is pixel 6 with itself, pixel 7 unread.
TEST(LoadMcu, OddWidthPairsTheLastPixelWithItself)
{
    Bench bench;
    for (int x = 0; x < 16; ++x)
        bench.set_bgr(3, x, 0, x == 6 ? 255 : 0, 0, x == 6 ? 0 : 255);
    QV_LOAD_MCU r = bench.record(7, 1);
    qvLoad422MCUFromBGRImage_MJPG(&r);
    EXPECT_EQ(bench.mcu[6], -87);
    EXPECT_EQ(bench.mcu[7], -87);
    EXPECT_EQ(bench.mcu[128 + 3], 112); // blue's Cb, not a mix with red
    EXPECT_EQ(bench.mcu[192 + 3], -18);
    qvLoad422MCUFromBGRImage_MPEG2(&r);
    EXPECT_EQ(bench.mcu[7], -87 + 128);
    EXPECT_EQ(bench.mcu[256 + 3], 240);
}

TEST(LoadMcu, Y16AAlphaAndY16XSkipsIt)
{
    Bench bench;
    for (int y = 0; y < 8; ++y)
        for (int i = 0; i < 48; ++i)
            bench.image[y * 256 + i] = static_cast<uint8_t>(i < 16 ? 128 + i : (i < 32 ? 200 + y : 128));
    QV_LOAD_MCU r = bench.record(16, 6);
    qvLoad422MCUFromY16AImage_MJPG(&r);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(bench.alpha[16 * y + x], y < 6 ? 200 + y : 0xEE);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(bench.mcu[64 * (x / 8) + x % 8], x);
    std::memset(bench.alpha, 0xEE, sizeof bench.alpha);
    r.pbAlpha = nullptr;
    qvLoad422MCUFromY16AImage_MJPG(&r);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(bench.alpha[i], 0xEE);
    EXPECT_EQ(bench.mcu[128], 0);
}

// Height 6 of 4:2:0 writes luma rows 0..5 and chroma rows 0..2; an odd
// height pairs its last row with itself and reads no row below the area.
TEST(LoadMcu, Mpeg2FourTwoZeroHeights)
{
    for (uint32_t height : {6u, 5u, 1u}) {
        SCOPED_TRACE("height " + std::to_string(height));
        Bench bench;
        for (int y = 0; y < 8; ++y)
            for (int i = 0; i < 32; ++i)
                bench.image[y * 256 + i] = static_cast<uint8_t>(y < static_cast<int>(height) ? 10 * y + (i & 1) : 255);
        QV_LOAD_MCU r = bench.record(16, height);
        r.colorFormat = QV_FORMAT_YUY2;
        qvLoad420MCUFromXYZYImage_MPEG2(&r);
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(bench.mcu[8 * row], row < static_cast<int>(height) ? 10 * row : -32000);
        for (int k = 0; k < 4; ++k) {
            const int upper = 2 * k, lower = std::min(2 * k + 1, static_cast<int>(height) - 1);
            const int want = 2 * k < static_cast<int>(height) ? (10 * upper + 1 + 10 * lower + 1 + 1) >> 1 : -32000;
            EXPECT_EQ(bench.chroma[8 * k], want) << "chroma row " << k;
        }
    }
}

// The reader's second call at +128 / +32 completes the macroblock and
// leaves the first call's samples as they were.
TEST(LoadMcu, Mpeg2SecondHalf)
{
    Bench bench;
    for (int y = 0; y < 16; ++y)
        for (int i = 0; i < 32; ++i)
            bench.image[y * 256 + i] = static_cast<uint8_t>(y < 8 ? 50 : 150);
    QV_LOAD_MCU r = bench.record();
    r.psMCU[1] = bench.mcu + 256;
    qvLoad422MCUFromUYVYImage_MPEG2(&r);
    QV_LOAD_MCU second = r;
    second.psMCU[0] += 128;
    second.pbImage[0] += 8 * 256;
    qvLoad422MCUFromUYVYImage_MPEG2(&second);
    for (int i = 0; i < 512; ++i) {
        const bool lower = (i >= 128 && i < 256) || i >= 384;
        ASSERT_EQ(bench.mcu[i], lower ? 150 : 50) << i;
    }
    Bench b420;
    for (int y = 0; y < 16; ++y)
        for (int i = 0; i < 32; ++i)
            b420.image[y * 256 + i] = static_cast<uint8_t>(y < 8 ? 50 : 150);
    QV_LOAD_MCU q = b420.record();
    q.psMCU[1] = b420.mcu + 256;
    qvLoad420MCUFromXYZYImage_MPEG2(&q);
    q.psMCU[0] += 128;
    q.psMCU[1] += 32;
    q.pbImage[0] += 8 * 256;
    qvLoad420MCUFromXYZYImage_MPEG2(&q);
    for (int i = 0; i < 384; ++i) {
        const bool lower = (i >= 128 && i < 256) || (i >= 256 + 32 && i < 320) || i >= 320 + 32;
        ASSERT_EQ(b420.mcu[i], lower ? 150 : 50) << i;
    }
}

// --- placement probes --------------------------------------------------

// Probe bytes: luma 8y + x/2-ish codes are too narrow, so the probe puts
// x (0..31) in luma, y in U and 100 + pair in V, each row distinct through
// the chroma; every MCU sample then says where it came from.
struct Probe {
    int kind; // 0 Y, 1 Cb, 2 Cr
    int x, y; // pixel (luma) or pair (chroma) and image row
};

using PlacementModel = std::function<Probe(int sample)>;

void check_placement(const char* name, Entry entry, eColorFormat format, uint32_t w, uint32_t h,
                     const PlacementModel& model, int samples, int level)
{
    SCOPED_TRACE(name);
    Bench bench;
    fill_yuv(bench, format, w, h, [](int x, int y) { return 8 * y + x % 8 + 64 * ((x / 8) & 1) + 128 * (x >= 16); },
             [](int k, int y) { return 16 * y + k; }, [](int k, int y) { return 255 - (16 * y + k); });
    QV_LOAD_MCU r = bench.record();
    r.pbAlpha = nullptr;
    entry(&r);
    for (int i = 0; i < samples; ++i) {
        const Probe p = model(i);
        int want;
        if (p.kind == 0)
            want = 8 * p.y + p.x % 8 + 64 * ((p.x / 8) & 1) + 128 * (p.x >= 16);
        else if (p.kind == 1)
            want = 16 * p.y + p.x;
        else
            want = 255 - (16 * p.y + p.x);
        ASSERT_EQ(bench.mcu[i], want - level) << "sample " << i << " kind " << p.kind << " x " << p.x << " y " << p.y;
    }
}

TEST(LoadMcu, PlacementProbes)
{
    // 4:2:2: blocks Y0, Y1 then the chroma blocks in the layout's order.
    auto layout422 = [](int cbAt, int crAt) {
        return [=](int i) -> Probe {
            const int r = (i % 64) / 8, c = i % 8;
            if (i < 128)
                return {0, 8 * (i / 64) + c, r};
            return {i >= cbAt && i < cbAt + 64 ? 1 : 2, c, r};
        };
    };
    check_placement("422 DV", qvLoad422MCUFromYUY2Image_DV, QV_FORMAT_YUY2, 16, 8, layout422(192, 128), 256, 128);
    check_placement("422 MJPG", qvLoad422MCUFromYVYUImage_MJPG, QV_FORMAT_YVYU, 16, 8, layout422(128, 192), 256, 128);
    check_placement("422 MPEG-2", qvLoad422MCUFromY16Image_MPEG2, QV_FORMAT_Y16, 16, 8,
                    [&](int i) { return i < 128 ? layout422(256, 320)(i) : layout422(256, 320)(i + 0); }, 128, 0);
    // DV 4:1:1 normal: Y0..Y3 side by side, chroma of quads (probe pairs 2j, 2j+1 round up).
    check_placement("411 normal luma", qvLoad411MCUFromYUY2Image_DV, QV_FORMAT_YUY2, 32, 8,
                    [](int i) -> Probe { return {0, 8 * (i / 64) + i % 8, (i % 64) / 8}; }, 256, 128);
    // 4:1:1 edge and 4:2:0 DV: Y0 Y1 over Y2 Y3.
    auto square = [](int i) -> Probe { return {0, 8 * ((i / 64) & 1) + i % 8, 8 * (i / 128) + (i % 64) / 8}; };
    check_placement("411 edge luma", qvLoad411MCUFromUYVYImageEdge_DV, QV_FORMAT_UYVY, 16, 16, square, 256, 128);
    check_placement("420 DV", qvLoad420MCUFromY16Image_DV, QV_FORMAT_Y16, 16, 16,
                    [&](int i) -> Probe {
                        if (i < 256)
                            return square(i);
                        const bool cb = i >= 320;
                        const int k = (i % 64) / 8;
                        return {cb ? 1 : 2, i % 8, 4 * (k / 2) + (cb ? 2 : 0) + (k % 2)};
                    },
                    384, 128);
    // 4:1:1 chroma: element (r, j) is the rounded mean of pairs 2j and 2j+1
    // of row r (normal), the edge form folding rows 8..15 into columns 4..7.
    for (bool edge : {false, true}) {
        SCOPED_TRACE(edge ? "411 edge chroma" : "411 normal chroma");
        Bench bench;
        const uint32_t w = edge ? 16 : 32, h = edge ? 16 : 8;
        fill_yuv(bench, QV_FORMAT_YVYU, w, h, [](int, int) { return 0; }, [](int k, int y) { return 16 * y + 2 * k; },
                 [](int k, int y) { return 250 - (16 * y + k); });
        QV_LOAD_MCU r = bench.record();
        (edge ? qvLoad411MCUFromYVYUImageEdge_DV : qvLoad411MCUFromYVYUImage_DV)(&r);
        for (int row = 0; row < 8; ++row)
            for (int j = 0; j < 8; ++j) {
                const int y = edge && j >= 4 ? row + 8 : row, q = edge ? j % 4 : j;
                const int u0 = 16 * y + 4 * q, u1 = u0 + 2;
                const int v0 = 250 - (16 * y + 2 * q), v1 = v0 - 1;
                EXPECT_EQ(bench.mcu[320 + 8 * row + j], ((u0 + u1 + 1) >> 1) - 128);
                EXPECT_EQ(bench.mcu[256 + 8 * row + j], ((v0 + v1 + 1) >> 1) - 128);
            }
    }
}

// --- routing -------------------------------------------------------------

using Spies = qv_codec_test::entry_spies<QV_LOAD_MCU>;

TEST(LoadMcuEntries, RoutingOfEveryEntry)
{
    // Every load family is called by one of the entry points run here.
    const auto entries = Spies::entries();
    EXPECT_EQ(qv_codec_test::families_not_routed_once(entries, "/load_mcu/tests/"), std::vector<std::string>{});
    ASSERT_FALSE(entries.empty());
    for (const auto* e : entries) {
        ASSERT_TRUE(Spies::spies_fit(*e)) << e->name << ": a family of another type";
        for (uint32_t width = 1; width <= 16; ++width)
            for (bool alpha : {false, true}) {
                SCOPED_TRACE(std::string(e->name) + " width " + std::to_string(width) + (alpha ? " alpha" : ""));
                Bench bench;
                QV_LOAD_MCU r = bench.record(width, 8);
                if (!alpha)
                    r.pbAlpha = nullptr;
                const auto [first, second] = Spies::run(*e, &r);
                qv_codec_test::expect_routing(e->routing, first, second, width, 8, alpha);
                // A call that went to a reference wrote the MCU.
                if (first + second == 0) {
                    EXPECT_NE(bench.mcu[0], -32000);
                }
            }
    }
}

// With SSE2 only, the 4:2:0 load has no row to take but its reference.
TEST(LoadMcuEntries, XyzyWithoutSsse3TakesTheReference)
{
    using impl = qv_load_420_mcu_from_xyzy_mpeg2_8u_namespace::impl;
    EXPECT_EQ(QuovantSoftware::select_row(impl::table.data(), impl::tableSize, eCpu_sse2), 0u);
}

// --- libyuv's BT.601 rows as a peer --------------------------------------

// libyuv's C rows: luma within 1; its chroma coefficients are in 1/256 and
// its pair mean is rounded first, so pair chroma may land 2 away (the
// double-precision model below holds ours within 1).
TEST(LoadMcuPeers, LibyuvArgbToI422)
{
    libyuv::MaskCpuFlags(libyuv::kCpuInitialized);
    auto& rng = qvts::test_rng();
    for (int bytes : {3, 4})
        for (int round = 0; round < 20; ++round) {
            Bench bench;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    bench.set_bgr(bytes, x, y, int(rng() % 256), int(rng() % 256), int(rng() % 256));
            std::vector<uint8_t> argb(16 * 8 * 4);
            if (bytes == 3)
                libyuv::RGB24ToARGB(bench.image, 256, argb.data(), 64, 16, 8);
            else
                for (int y = 0; y < 8; ++y)
                    std::memcpy(argb.data() + 64 * y, bench.image + 256 * y, 64);
            uint8_t py[128], pu[64], pv[64];
            libyuv::ARGBToI422(argb.data(), 64, py, 16, pu, 8, pv, 8, 16, 8);
            QV_LOAD_MCU r = bench.record();
            r.pbAlpha = nullptr;
            (bytes == 3 ? qvLoad422MCUFromBGRImage_MJPG : qvLoad422MCUFromBGRAImage_MJPG)(&r);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 16; ++x)
                    EXPECT_NEAR(bench.mcu[64 * (x / 8) + 8 * y + x % 8] + 128, py[16 * y + x], 1);
                for (int k = 0; k < 8; ++k) {
                    EXPECT_NEAR(bench.mcu[128 + 8 * y + k] + 128, pu[8 * y + k], 2);
                    EXPECT_NEAR(bench.mcu[192 + 8 * y + k] + 128, pv[8 * y + k], 2);
                }
            }
        }
    libyuv::MaskCpuFlags(-1);
}

// 4:1:1 quads, DV 4:2:0 and motion-JPEG pairs against BT.601 in double
// precision on the same pixel means.
TEST(LoadMcuPeers, QuadAndLineChromaAgainstBt601)
{
    auto cb = [](double b, double g, double r) { return 0.439 * b - 0.291 * g - 0.148 * r; };
    auto cr = [](double b, double g, double r) { return 0.439 * r - 0.368 * g - 0.071 * b; };
    auto& rng = qvts::test_rng();
    for (int round = 0; round < 20; ++round) {
        Bench bench;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                bench.set_bgr(3, x, y, int(rng() % 256), int(rng() % 256), int(rng() % 256));
        auto mean = [&](int x0, int n, int y, int c) {
            double s = 0;
            for (int x = x0; x < x0 + n; ++x)
                s += bench.image[256 * y + 3 * x + c];
            return s / n;
        };
        QV_LOAD_MCU r = bench.record();
        qvLoad411MCUFromBGRImage_DV(&r);
        for (int y = 0; y < 8; ++y)
            for (int j = 0; j < 8; ++j) {
                const double b = mean(4 * j, 4, y, 0), g = mean(4 * j, 4, y, 1), rr = mean(4 * j, 4, y, 2);
                EXPECT_NEAR(bench.mcu[320 + 8 * y + j], cb(b, g, rr), 1.0);
                EXPECT_NEAR(bench.mcu[256 + 8 * y + j], cr(b, g, rr), 1.0);
            }
        qvLoad422MCUFromBGRImage_MJPG(&r);
        for (int y = 0; y < 8; ++y)
            for (int k = 0; k < 8; ++k) {
                const double b = mean(2 * k, 2, y, 0), g = mean(2 * k, 2, y, 1), rr = mean(2 * k, 2, y, 2);
                EXPECT_NEAR(bench.mcu[128 + 8 * y + k], cb(b, g, rr), 1.0);
                EXPECT_NEAR(bench.mcu[192 + 8 * y + k], cr(b, g, rr), 1.0);
            }
        qvLoad420MCUFromBGRImage_DV(&r);
        for (int k = 0; k < 8; ++k)
            for (int j = 0; j < 8; ++j) {
                const int yr = 4 * (k / 2) + (k % 2), yb = yr + 2;
                EXPECT_NEAR(bench.mcu[256 + 8 * k + j], cr(mean(2 * j, 2, yr, 0), mean(2 * j, 2, yr, 1), mean(2 * j, 2, yr, 2)), 1.0);
                EXPECT_NEAR(bench.mcu[320 + 8 * k + j], cb(mean(2 * j, 2, yb, 0), mean(2 * j, 2, yb, 1), mean(2 * j, 2, yb, 2)), 1.0);
            }
    }
}

} // namespace
