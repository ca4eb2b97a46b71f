// The families of the board-block and Y41P sources against other
// implementations: every UYVY and YUY2 to BGRA row beside libyuv's
// UYVYToARGB and YUY2ToARGB on rows of one chroma (another fixed point, so
// within 4), and Y41P to
// UYVY against libavcodec's y41p decoder, whose luma and sited chroma must
// come through unchanged.
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

#include "qv_cpu_features/qv_cpu_type.h"

#include <gtest/gtest.h>
#include <libyuv.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

IMAGE image_of(eColorFormat f, uint32_t w, uint32_t h, void* plane, ptrdiff_t stride)
{
    IMAGE i{};
    i.format = {f, {w, h}, 0, 0, ITUR_BT601_5};
    i.pvPlane[0] = plane;
    i.planeStride[0] = stride;
    return i;
}

template <class Impl>
void against_libyuv(eColorFormat source, bool uyvy)
{
    constexpr uint32_t w = 722, h = 6;
    // libyuv gives both pixels of a pair the pair's chroma where ours
    // interpolates the odd one: random luma, one chroma pair per row.
    std::vector<uint8_t> packed(size_t{2} * w * h);
    std::mt19937 rng(17);
    for (uint32_t r = 0; r < h; ++r) {
        const uint8_t u = static_cast<uint8_t>(16 + rng() % 225), v = static_cast<uint8_t>(16 + rng() % 225);
        for (uint32_t k = 0; k < w / 2; ++k) {
            uint8_t* pair = &packed[size_t{2} * w * r + 4 * k];
            const uint8_t y0 = static_cast<uint8_t>(16 + rng() % 220), y1 = static_cast<uint8_t>(16 + rng() % 220);
            if (uyvy) {
                pair[0] = u, pair[1] = y0, pair[2] = v, pair[3] = y1;
            } else {
                pair[0] = y0, pair[1] = u, pair[2] = y1, pair[3] = v;
            }
        }
    }
    std::vector<uint8_t> peer(size_t{4} * w * h);
    // A negative height: libyuv's picture upside down, our bottom-up order.
    if (uyvy)
        libyuv::UYVYToARGB(packed.data(), 2 * w, peer.data(), 4 * w, w, -static_cast<int>(h));
    else
        libyuv::YUY2ToARGB(packed.data(), 2 * w, peer.data(), 4 * w, w, -static_cast<int>(h));
    const uint32_t cpu = qvGetCpuType();
    for (size_t r = 0; r < Impl::tableSize; ++r) {
        if ((Impl::table[r].requiredCpu & ~cpu) != 0)
            continue;
        std::vector<uint8_t> ours(peer.size());
        const IMAGE d = image_of(QV_FORMAT_BGRA, w, h, ours.data(), 4 * w);
        const IMAGE s = image_of(source, w, h, packed.data(), 2 * w);
        Impl::table[r].pFunction(&d, &s, 255u);
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(peer[i])));
        EXPECT_LE(worst, 4) << Impl::names[r];
    }
}

TEST(BoardBlockPeers, PackedToBgraWithinFourOfLibyuv)
{
    against_libyuv<qv_convert_uyvy_to_bgra_8u_namespace::impl>(QV_FORMAT_UYVY, true);
    against_libyuv<qv_convert_yuy2_to_bgra_8u_namespace::impl>(QV_FORMAT_YUY2, false);
}

TEST(BoardBlockPeers, Y41PSamplesAreWhatTheLibavcodecDecoderReads)
{
    constexpr int w = 32, h = 3, rowBytes = w * 3 / 2;
    std::vector<uint8_t> packet(size_t{rowBytes} * h);
    std::mt19937 rng(19);
    for (uint8_t& b : packet)
        b = static_cast<uint8_t>(rng());

    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_Y41P);
    ASSERT_NE(codec, nullptr) << "no Y41P decoder";
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    context->width = w;
    context->height = h;
    ASSERT_GE(avcodec_open2(context.get(), codec, nullptr), 0);
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> pkt(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    ASSERT_GE(av_new_packet(pkt.get(), static_cast<int>(packet.size())), 0);
    std::copy(packet.begin(), packet.end(), pkt->data);
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    ASSERT_EQ(avcodec_send_packet(context.get(), pkt.get()), 0);
    ASSERT_EQ(avcodec_receive_frame(context.get(), frame.get()), 0);
    ASSERT_EQ(frame->format, AV_PIX_FMT_YUV411P);

    std::vector<uint8_t> uyvy(size_t{2} * w * h);
    const IMAGE d = image_of(QV_FORMAT_UYVY, w, h, uyvy.data(), 2 * w);
    const IMAGE s = image_of(QV_FORMAT_Y41P, w, h, packet.data(), rowBytes);
    qv_convert_y41p_to_uyvy_8u_namespace::impl::p(&d, &s);
    // The decoder's rows run bottom-up through the packet.
    for (int r = 0; r < h; ++r) {
        const int fr = h - 1 - r;
        const uint8_t* out = &uyvy[size_t{2} * w * r];
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(out[2 * x + 1], frame->data[0][fr * frame->linesize[0] + x]) << "luma " << x << " row " << r;
        // Pairs 0 and 2 of each group sit on the group's chroma samples.
        for (int x = 0; x < w; x += 4) {
            ASSERT_EQ(out[2 * x], frame->data[1][fr * frame->linesize[1] + x / 4]) << "U " << x << " row " << r;
            ASSERT_EQ(out[2 * x + 2], frame->data[2][fr * frame->linesize[2] + x / 4]) << "V " << x << " row " << r;
        }
    }
}

} // namespace
