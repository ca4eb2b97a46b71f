// The two packed layouts libavutil has no pixel format for, V210 and Y41P,
// against libavcodec's encoders of them: what the encoder packs from planar
// samples, the accessors must read back sample for sample.
#include "qv_test_system/pixel_access.h"

#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <random>
#include <vector>

namespace {

using qvts::PixelAccess;
using qvts::Sample;

// Samples lie row after row without padding, one per uint32_t whatever bytesPerSample is; u and v
// each hold (width >> chromaShift) * height of them.
struct Planes {
    int width, height;
    int chromaShift; // log2 of the horizontal chroma subsampling
    int bytesPerSample;
    std::vector<uint32_t> y, u, v;
};

// Encodes one frame of the planar samples; the packet's bytes.
std::vector<uint8_t> Encode(AVCodecID id, AVPixelFormat format, const Planes& p)
{
    const AVCodec* codec = avcodec_find_encoder(id);
    // Every failure in here returns an empty vector, which the callers' size assertions turn into
    // a test failure.
    if (!codec)
        return {};
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    // Size, pixel format and time base have to be in the context before avcodec_open2, which
    // checks them.
    context->width = p.width;
    context->height = p.height;
    context->pix_fmt = format;
    context->time_base = {1, 25};
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return {};

    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    // av_frame_get_buffer sizes the planes from these three fields, so they come first.
    frame->format = format;
    frame->width = p.width;
    frame->height = p.height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    const int chromaWidth = p.width >> p.chromaShift;
    const std::vector<uint32_t>* planes[3] = {&p.y, &p.u, &p.v};
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? p.width : chromaWidth;
        for (int row = 0; row < p.height; ++row)
            for (int x = 0; x < w; ++x) {
                // libavutil may pad its rows, so the frame is addressed through linesize while the
                // source index row * w + x runs over tight rows.
                uint8_t* at = frame->data[plane] + row * frame->linesize[plane] + x * p.bytesPerSample;
                const uint32_t value = (*planes[plane])[row * w + x];
                // Low byte first, as the LE pixel format wants; one-byte formats get the low byte
                // alone.
                at[0] = static_cast<uint8_t>(value);
                if (p.bytesPerSample == 2)
                    at[1] = static_cast<uint8_t>(value >> 8);
            }
    }

    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* k) { av_packet_free(&k); });
    // One frame in must give one packet out without a flush; an encoder that held the frame back
    // would answer with a negative code and end in the empty result.
    if (avcodec_send_frame(context.get(), frame.get()) < 0 || avcodec_receive_packet(context.get(), packet.get()) < 0)
        return {};
    // The bytes are copied out because the packet is freed on return.
    return std::vector<uint8_t>(packet->data, packet->data + packet->size);
}

// Draws all luma first, then U and V in turn, each from min to max inclusive, so a caller can keep
// clear of codes an encoder alters.
Planes RandomPlanes(int width, int height, int chromaShift, int bytesPerSample, uint32_t min, uint32_t max)
{
    std::mt19937_64& rng = qvts::test_rng();
    std::uniform_int_distribution<uint32_t> value(min, max);
    Planes p{width, height, chromaShift, bytesPerSample, {}, {}, {}};
    for (int i = 0; i < width * height; ++i)
        p.y.push_back(value(rng));
    for (int i = 0; i < (width >> chromaShift) * height; ++i) {
        p.u.push_back(value(rng));
        p.v.push_back(value(rng));
    }
    return p;
}

// Asks for chroma at every luma pixel, so pixels that share a sample must all find the same one.
// With chromaShift 2 and width 24, pixel 5 of row 1 expects index 6 + 1 = 7.
void ExpectSamples(const PixelAccess& access, const Planes& p)
{
    const int chromaWidth = p.width >> p.chromaShift;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            ASSERT_EQ(access.get(Sample::Y, x, y), p.y[y * p.width + x]) << "Y at " << x << "," << y;
            const int c = y * chromaWidth + (x >> p.chromaShift);
            ASSERT_EQ(access.get(Sample::U, x, y), p.u[c]) << "U at " << x << "," << y;
            ASSERT_EQ(access.get(Sample::V, x, y), p.v[c]) << "V at " << x << "," << y;
        }
}

TEST(PixelLayoutsAgainstEncoders, V210BlocksAreWhatTheV210EncoderPacks)
{
    // Whole blocks only: the encoder pads rows to 48 pixels, 128 bytes.
    // The encoder keeps 0-3 and 1020-1023 out of its output (reserved codes
    // in SDI), so the samples stay inside 4..1019.
    const Planes p = RandomPlanes(24, 3, 1, 2, 4, 1019);
    // The 24 pixels fill four blocks of 16 bytes, 64 of the 128 bytes in each row; the rest is
    // padding that the accessor must step over by the stride.
    const std::vector<uint8_t> packed = Encode(AV_CODEC_ID_V210, AV_PIX_FMT_YUV422P10LE, p);
    ASSERT_EQ(packed.size(), 128u * 3) << "no V210 encoder, or another row padding";
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_V210;
    image.format.dimension = {24, 3};
    image.pvPlane[0] = const_cast<uint8_t*>(packed.data());
    image.planeStride[0] = 128;
    ExpectSamples(PixelAccess(image), p);
}

TEST(PixelLayoutsAgainstEncoders, Y41PGroupsAreWhatTheY41PEncoderPacks)
{
    const Planes p = RandomPlanes(24, 3, 2, 1, 0, 255);
    const std::vector<uint8_t> packed = Encode(AV_CODEC_ID_Y41P, AV_PIX_FMT_YUV411P, p);
    // Twelve bits a pixel: 36 bytes a row, 108 in all.
    ASSERT_EQ(packed.size(), 24u * 3 * 3 / 2) << "no Y41P encoder";
    // The encoder stores the bottom row first.
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_Y41P;
    image.format.dimension = {24, 3};
    // Row 0 is therefore the last one stored, at byte 72, and the negative stride walks back to 36
    // and 0.
    image.pvPlane[0] = const_cast<uint8_t*>(packed.data()) + 2 * 36;
    image.planeStride[0] = -36;
    ExpectSamples(PixelAccess(image), p);
}

} // namespace
