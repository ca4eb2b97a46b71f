// The RGB to YUV conversion of the buffer adds and moves against two
// oracles, read where a move at region alpha 255 over opaque pixels leaves
// exactly the converted values: libyuv's ARGBToUYVY and ARGBToYUY2 (BT.601,
// limited range) and a double-precision model of BT.601, BT.709, full range
// and grey with each pair's chroma from the mean of its two pixels.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_rgb_buffer.h"

#include <libyuv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

IMAGE Image(eColorFormat format, void* pixels, uint32_t width, uint32_t height, int32_t stride,
            eColorSpace space = DEFAULT)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    image.format.colorSpace = space;
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

// Opaque random BGRA rows; every fourth pair is flat, every fifth a step
// between saturated colours.
std::vector<uint8_t> opaque_source(uint32_t width, uint32_t height, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<uint8_t> src(size_t{width} * height * 4);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(rng());
    for (size_t p = 0; p + 1 < src.size() / 4; p += 2) {
        uint8_t* a = &src[4 * p];
        if (p % 8 == 0)
            std::memcpy(a + 4, a, 4);
        else if (p % 10 == 2)
            for (int c = 0; c < 3; ++c) {
                a[c] = (p >> c) & 1 ? 255 : 0;
                a[4 + c] = 255 - a[c];
            }
        a[3] = a[7] = 255;
    }
    return src;
}

struct Distance {
    int luma = 0, chroma = 0;
};

TEST(RgbBufferPeers, ConversionAgainstLibyuvArgbToUyvyAndYuy2)
{
    constexpr uint32_t w = 640, h = 48;
    const std::vector<uint8_t> src = opaque_source(w, h, 42);
    for (const eColorFormat format : {QV_FORMAT_UYVY, QV_FORMAT_YUY2})
        for (const auto entry : {qvMoveBGRAToXYZYBuffer, qvAddBGRAToXYZYBuffer}) {
            std::vector<uint8_t> ours(size_t{w} * h * 2, 77), peer(ours.size());
            const IMAGE s = Image(QV_FORMAT_BGRA, const_cast<uint8_t*>(src.data()), w, h, 4 * w);
            const IMAGE b = Image(format, ours.data(), w, h, 2 * w, ITUR_BT601_5);
            ASSERT_EQ(entry(&b, &s, 255), QV_STATUS_OK);
            // libyuv's ARGB is our BGRA byte for byte; its rows run the other way.
            if (format == QV_FORMAT_UYVY)
                libyuv::ARGBToUYVY(src.data(), 4 * w, peer.data() + size_t{h - 1} * 2 * w, -2 * int(w), w, h);
            else
                libyuv::ARGBToYUY2(src.data(), 4 * w, peer.data() + size_t{h - 1} * 2 * w, -2 * int(w), w, h);
            Distance d;
            const size_t lumaAt = format == QV_FORMAT_UYVY ? 1 : 0;
            for (size_t i = 0; i < ours.size(); ++i) {
                const int diff = std::abs(int(ours[i]) - int(peer[i]));
                int& worst = i % 2 == lumaAt ? d.luma : d.chroma;
                worst = std::max(worst, diff);
            }
            std::printf("libyuv ARGBTo%s: luma within %d, chroma within %d\n",
                        format == QV_FORMAT_UYVY ? "UYVY" : "YUY2", d.luma, d.chroma);
            EXPECT_LE(d.luma, 1) << "format " << format;
            EXPECT_LE(d.chroma, 2) << "format " << format;
        }
}

// The real-number conversion: Kr, Kb of the colour space, limited range
// 16..235 / 16..240 or full range, the grey set's chroma fixed at 128.
struct Model {
    double kr, kb;
    bool full, grey;
};

Model model_of(eColorSpace space)
{
    switch (space % 6) {
    case 2:
    case 3:
        return {0.2126, 0.0722, false, false};
    case 4:
        return {0.299, 0.114, true, false};
    case 5:
        return {0.299, 0.114, false, true};
    default:
        return {0.299, 0.114, false, false};
    }
}

int clamp_round(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Y0, Cb, Y1, Cr of one pair of (B, G, R) pixels.
std::array<int, 4> model_pair(const Model& m, const uint8_t* p, const uint8_t* q)
{
    const double kg = 1.0 - m.kr - m.kb;
    const double ys = m.full ? 1.0 : 219.0 / 255.0, cs = m.full ? 1.0 : 224.0 / 255.0, yo = m.full ? 0.0 : 16.0;
    auto luma = [&](const uint8_t* x) { return m.kr * x[2] + kg * x[1] + m.kb * x[0]; };
    const double b = (p[0] + q[0]) / 2.0, r = (p[2] + q[2]) / 2.0, y = (luma(p) + luma(q)) / 2.0;
    const double cb = m.grey ? 128.0 : 128.0 + cs * (b - y) / (2.0 * (1.0 - m.kb));
    const double cr = m.grey ? 128.0 : 128.0 + cs * (r - y) / (2.0 * (1.0 - m.kr));
    return {clamp_round(yo + ys * luma(p)), clamp_round(cb), clamp_round(yo + ys * luma(q)), clamp_round(cr)};
}

TEST(RgbBufferModel, ConversionWithinOneOfTheRealNumberModelInEveryColourSpace)
{
    // 64^3 colours on a grid through both limits, each beside a random one.
    constexpr uint32_t w = 2 * 64 * 64, h = 64;
    std::mt19937_64 rng(7);
    std::vector<uint8_t> src(size_t{w} * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; x += 2) {
            uint8_t* p = &src[(size_t{y} * w + x) * 4];
            const uint32_t i = y * (w / 2) + x / 2;
            auto level = [](uint32_t v) { return static_cast<uint8_t>(v * 255 / 63); };
            p[0] = level(i & 63);
            p[1] = level(i >> 6 & 63);
            p[2] = level(i >> 12 & 63);
            for (int c = 4; c < 7; ++c)
                p[c] = static_cast<uint8_t>(rng());
            p[3] = p[7] = 255;
        }
    const IMAGE s = Image(QV_FORMAT_BGRA, src.data(), w, h, 4 * w);
    for (const eColorSpace space : {DEFAULT, ITUR_BT601_5, ITUR_BT709_5, ITUR_BT2020, ITUR_BT601_5_FULL_RANGE,
                                    GRAYSCALE, UNKNOWN}) {
        const Model m = model_of(space);
        std::vector<uint8_t> bytes(size_t{w} * h * 2);
        std::vector<uint16_t> words(size_t{w} * h * 2);
        const IMAGE b8 = Image(QV_FORMAT_YUY2, bytes.data(), w, h, 2 * w, space);
        const IMAGE b16 = Image(QV_FORMAT_Y216, words.data(), w, h, 4 * w, space);
        ASSERT_EQ(qvMoveBGRAToXYZYBuffer(&b8, &s, 255), QV_STATUS_OK);
        ASSERT_EQ(qvMoveBGRAToXYZYBuffer(&b16, &s, 255), QV_STATUS_OK);
        int worst = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; x += 2) {
                const uint8_t* p = &src[(size_t{y} * w + x) * 4];
                const auto want = model_pair(m, p, p + 4);
                const size_t at = (size_t{h - 1 - y} * w + x) * 2;
                for (int k = 0; k < 4; ++k) {
                    worst = std::max(worst, std::abs(bytes[at + k] - want[k]));
                    // The Y216 move at A 255, r 255 is the same code times 256.
                    ASSERT_EQ(words[at + k], bytes[at + k] * 256) << "space " << space;
                }
            }
        std::printf("colour space %d: within %d of the model\n", int(space), worst);
        EXPECT_LE(worst, 1) << "colour space " << space;
    }
}

// A swapped coefficient or a wrong colour-space row is far outside the
// model's distance: the model of another row misses by more than 1.
TEST(RgbBufferModel, TheModelTellsTheColourSpacesApart)
{
    const uint8_t red[8] = {0, 0, 255, 255, 0, 0, 255, 255}, blue[8] = {255, 0, 0, 255, 255, 0, 0, 255};
    for (const uint8_t* px : {red, blue}) {
        const auto a = model_pair(model_of(ITUR_BT601_5), px, px + 4);
        const auto b = model_pair(model_of(ITUR_BT709_5), px, px + 4);
        EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[3] - b[3]), 2);
    }
}

} // namespace
