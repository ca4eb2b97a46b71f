// Packed 4:2:2 into titles at region alpha 255 (colour as converted, alpha
// 255) against libswscale (BT.601 and BT.709, limited range, nearest
// chroma) and libyuv's UYVYToARGB and YUY2ToARGB (BT.601). Only even pixels
// are compared: there both take the pair's own chroma, where ours gives the
// odd pixel the mean of its pair's and the next pair's. Inputs stay legal
// (Y 16..235, C 16..240); outside that the peers clip differently.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_title_compositing.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Entry = eQvStatus (*)(const IMAGE*, const IMAGE*, uint32_t);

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

struct Order {
    eColorFormat format;
    AVPixelFormat av;
    Entry entry;
    int y0, u, v; // byte positions in a pair
};

const Order kOrders[] = {
    {QV_FORMAT_UYVY, AV_PIX_FMT_UYVY422, qvConvertUYVYToTitle, 1, 0, 2},
    {QV_FORMAT_YUY2, AV_PIX_FMT_YUYV422, qvConvertYUY2ToTitle, 0, 1, 3},
    {QV_FORMAT_YVYU, AV_PIX_FMT_YVYU422, qvConvertYVYUToTitle, 0, 3, 1},
};

// Legal random pairs, with every fourth pair at the legal limits.
std::vector<uint8_t> legal_source(const Order& o, uint32_t w, uint32_t h, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> luma(16, 235), chroma(16, 240);
    std::vector<uint8_t> src(size_t{w} * h * 2);
    for (size_t pair = 0; pair < src.size() / 4; ++pair) {
        uint8_t* p = &src[4 * pair];
        const bool edge = pair % 4 == 0;
        p[o.y0] = static_cast<uint8_t>(edge ? (pair & 8 ? 235 : 16) : luma(rng));
        p[o.y0 + 2] = static_cast<uint8_t>(luma(rng));
        p[o.u] = static_cast<uint8_t>(edge ? (pair & 16 ? 240 : 16) : chroma(rng));
        p[o.v] = static_cast<uint8_t>(edge ? (pair & 32 ? 16 : 240) : chroma(rng));
    }
    return src;
}

// Our title at region alpha 255, flipped back to the source's row order.
std::vector<uint8_t> our_title(const Order& o, const std::vector<uint8_t>& src, uint32_t w, uint32_t h,
                               eColorSpace space)
{
    std::vector<uint8_t> title(size_t{w} * h * 4);
    const IMAGE s = Image(o.format, const_cast<uint8_t*>(src.data()), w, h, 2 * w, space);
    const IMAGE t = Image(QV_FORMAT_BGRA, title.data() + size_t{h - 1} * 4 * w, w, h, -4 * int(w));
    EXPECT_EQ(o.entry(&t, &s, 255), QV_STATUS_OK);
    return title;
}

// Largest colour distance over even pixels; alpha must be 255 in ours.
int even_pixel_distance(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& peer)
{
    int worst = 0;
    for (size_t px = 0; px < ours.size() / 4; px += 2) {
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(ours[4 * px + c]) - int(peer[4 * px + c])));
        if (ours[4 * px + 3] != 255)
            return 1000;
    }
    return worst;
}

TEST(PackedTitlePeers, EvenPixelsWithinOneOfLibswscale)
{
    constexpr uint32_t w = 320, h = 24;
    const struct {
        eColorSpace space;
        int sws;
    } spaces[] = {{ITUR_BT601_5, SWS_CS_ITU601}, {ITUR_BT709_5, SWS_CS_ITU709}};
    for (const Order& o : kOrders)
        for (const auto& sp : spaces) {
            const std::vector<uint8_t> src = legal_source(o, w, h, 11 + o.format);
            const std::vector<uint8_t> ours = our_title(o, src, w, h, sp.space);
            std::vector<uint8_t> peer(ours.size());
            SwsContext* ctx = sws_alloc_context();
            ASSERT_NE(ctx, nullptr);
            av_opt_set_int(ctx, "srcw", w, 0);
            av_opt_set_int(ctx, "srch", h, 0);
            av_opt_set_int(ctx, "src_format", o.av, 0);
            av_opt_set_int(ctx, "dstw", w, 0);
            av_opt_set_int(ctx, "dsth", h, 0);
            av_opt_set_int(ctx, "dst_format", AV_PIX_FMT_BGRA, 0);
            av_opt_set_int(ctx, "sws_flags", SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT | SWS_FULL_CHR_H_INT, 0);
            ASSERT_GE(sws_init_context(ctx, nullptr, nullptr), 0);
            const int* k = sws_getCoefficients(sp.sws);
            ASSERT_GE(sws_setColorspaceDetails(ctx, k, 0, k, 1, 0, 1 << 16, 1 << 16), 0);
            const uint8_t* in[4] = {src.data()};
            const int inStride[4] = {int(2 * w)};
            uint8_t* out[4] = {peer.data()};
            const int outStride[4] = {int(4 * w)};
            sws_scale(ctx, in, inStride, 0, h, out, outStride);
            sws_freeContext(ctx);
            const int d = even_pixel_distance(ours, peer);
            std::printf("libswscale, format %d, space %d: within %d\n", int(o.format), int(sp.space), d);
            EXPECT_LE(d, 1) << "format " << o.format << " space " << sp.space;
        }
}

TEST(PackedTitlePeers, EvenPixelsWithinTwoOfLibyuv)
{
    constexpr uint32_t w = 320, h = 24;
    for (const Order& o : kOrders) {
        if (o.format == QV_FORMAT_YVYU)
            continue; // libyuv has no YVYU to ARGB
        const std::vector<uint8_t> src = legal_source(o, w, h, 5 + o.format);
        const std::vector<uint8_t> ours = our_title(o, src, w, h, ITUR_BT601_5);
        std::vector<uint8_t> peer(ours.size());
        if (o.format == QV_FORMAT_UYVY)
            libyuv::UYVYToARGB(src.data(), 2 * w, peer.data(), 4 * w, w, h);
        else
            libyuv::YUY2ToARGB(src.data(), 2 * w, peer.data(), 4 * w, w, h);
        const int d = even_pixel_distance(ours, peer);
        std::printf("libyuv, format %d: within %d\n", int(o.format), d);
        EXPECT_LE(d, 2) << "format " << o.format;
    }
}

} // namespace
