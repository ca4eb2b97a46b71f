// Grey-plane resizes through the routes against libswscale's area filter
// and libyuv's bilinear enlargement (both end-aligned like ours for these
// cases).
#include "qv_image_resize/qv_image_resize.h"

#include <gtest/gtest.h>
#include <libyuv/scale.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// A tight plane with stride equal to width. The descriptor points into px of the same object:
// returning a Grey by value is fine, since a moved vector keeps its storage, but a copy would
// point at the pixels of the original.
struct Grey {
    uint32_t w, h;
    std::vector<uint8_t> px;
    IMAGE image{};
    Grey(uint32_t width, uint32_t height) : w(width), h(height), px(size_t{width} * height)
    {
        image.format = {QV_FORMAT_Y400, {w, h}, 0, 0, {}};
        image.pvPlane[0] = px.data();
        image.planeStride[0] = w;
    }
};

Grey noise(uint32_t w, uint32_t h, uint64_t seed)
{
    Grey g(w, h);
    std::mt19937_64 rng(seed);
    for (auto& v : g.px)
        v = static_cast<uint8_t>(rng());
    return g;
}

// The values stay within 128 - 110 = 18 and 128 + 110 = 238, so the cast to a byte never wraps.
// Neighbours differ by about four levels at most, so slightly different weights give slightly
// different results.
Grey smooth(uint32_t w, uint32_t h)
{
    Grey g(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            g.px[size_t{y} * w + x] = static_cast<uint8_t>(128 + 60 * std::sin(x * 0.05) + 50 * std::cos(y * 0.07));
    return g;
}

Grey swscale_area(const Grey& s, uint32_t w, uint32_t h)
{
    Grey d(w, h);
    SwsContext* c = sws_getContext(static_cast<int>(s.w), static_cast<int>(s.h), AV_PIX_FMT_GRAY8,
                                   static_cast<int>(w), static_cast<int>(h), AV_PIX_FMT_GRAY8,
                                   SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    EXPECT_NE(c, nullptr);
    // The library takes arrays of planes and strides; grey fills the first entry and the rest are
    // zero.
    const uint8_t* sp[4] = {s.px.data()};
    const int ss[4] = {static_cast<int>(s.w)};
    uint8_t* dp[4] = {d.px.data()};
    const int ds[4] = {static_cast<int>(w)};
    // Passes the whole source as one slice, from row 0 over all s.h rows.
    sws_scale(c, sp, ss, 0, static_cast<int>(s.h), dp, ds);
    sws_freeContext(c);
    return d;
}

// Both planes must have the same size, since b is indexed up to the size of a. The bytes are
// promoted to int before the subtraction, so a negative difference does not wrap.
int max_diff(const Grey& a, const Grey& b)
{
    int m = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        m = std::max(m, std::abs(a.px[i] - b.px[i]));
    return m;
}

// The tolerance is the largest difference allowed at any single pixel, in grey levels.
struct PeerCase {
    uint32_t sw, sh, dw, dh;
    int tolerance;
};

TEST(ResizePeers, AreaAgainstSwscale)
{
    // Each row changes one dimension alone. The simple width ratios must match exactly, other
    // widths may differ by one or two levels and heights by two.
    const PeerCase cases[] = {
        {640, 8, 320, 8, 0},   // 2:1
        {960, 8, 320, 8, 0},   // 3:1
        {960, 8, 640, 8, 0},   // 3:2
        {1920, 8, 1280, 8, 0}, // 3:2
        {1000, 8, 333, 8, 1},  {1920, 4, 500, 4, 1}, {720, 4, 640, 4, 1},
        // At 4:3 the peer's own coefficients stray up to 2 on noise, while
        // ours round the exact mean (the model test holds that ratio).
        {1920, 4, 1440, 4, 2},
        {64, 1080, 64, 720, 2}, {64, 1080, 64, 540, 2}, {64, 576, 64, 480, 2}, {64, 1000, 64, 77, 2},
    };
    for (const PeerCase& c : cases) {
        // The seed comes from the sizes, so a case keeps its noise when rows are added or moved:
        // 640 wide to 8 high gives 640 * 31 + 8 = 19848.
        const Grey s = noise(c.sw, c.sh, c.sw * 31 + c.dh);
        Grey ours(c.dw, c.dh);
        // ASSERT, because after a refused resize the comparison would say nothing.
        ASSERT_EQ(qvResizeImage(&ours.image, &s.image), QV_STATUS_OK);
        EXPECT_LE(max_diff(ours, swscale_area(s, c.dw, c.dh)), c.tolerance)
            << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}

TEST(ResizePeers, BilinearEnlargementAgainstLibyuv)
{
    // Again one dimension per row: widths may differ by one level, heights by two.
    const PeerCase cases[] = {
        {320, 8, 720, 8, 1}, {1280, 4, 1920, 4, 1}, {960, 4, 1280, 4, 1}, {121, 4, 242, 4, 1},
        {64, 540, 64, 1080, 2}, {64, 720, 64, 1080, 2}, {64, 100, 64, 333, 2},
    };
    for (const PeerCase& c : cases) {
        const Grey s = smooth(c.sw, c.sh);
        Grey ours(c.dw, c.dh), peer(c.dw, c.dh);
        ASSERT_EQ(qvResizeImage(&ours.image, &s.image), QV_STATUS_OK);
        // The width appears twice for each plane, first as the stride and then as the width,
        // because Grey has no padding.
        libyuv::ScalePlane(s.px.data(), static_cast<int>(s.w), static_cast<int>(s.w), static_cast<int>(s.h),
                           peer.px.data(), static_cast<int>(c.dw), static_cast<int>(c.dw), static_cast<int>(c.dh),
                           libyuv::kFilterBilinear);
        EXPECT_LE(max_diff(ours, peer), c.tolerance) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}

} // namespace
