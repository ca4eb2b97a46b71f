// The 10-bit and 16-bit packed 4:2:2 families against worked values (every
// row), the test system's layout accessors, libavcodec's V210 encoder and
// libavutil's Y210 descriptor; the three source orders give one output.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::Sample;

IMAGE_FORMAT Format(eColorFormat f, uint32_t w, uint32_t h)
{
    return IMAGE_FORMAT{f, {w, h}, 0, 0, DEFAULT};
}

// A one-row image over caller bytes.
IMAGE Row(eColorFormat f, uint32_t width, void* bytes)
{
    IMAGE image{};
    image.format = Format(f, width, 1);
    // The image only borrows the caller's buffer, which has to outlive it.
    image.pvPlane[0] = bytes;
    // With a height of 1 no second row is accessed, so the stride only has to be a plausible
    // value.
    image.planeStride[0] = 64;
    return image;
}

// The same 8-bit pixels in each order.
struct Pixels {
    uint32_t width, height;
    // Stored row after row without padding: y has width * height entries, u and v have width / 2 *
    // height each.
    std::vector<uint8_t> y, u, v; // u and v per pair
};

Pixels RandomPixels(uint32_t width, uint32_t height, uint8_t low = 0, uint8_t high = 255)
{
    // The distribution is over int because the standard does not allow uint8_t as its type; both
    // bounds are inclusive.
    std::uniform_int_distribution<int> value(low, high);
    Pixels p{width, height, {}, {}, {}};
    for (uint32_t i = 0; i < width * height; ++i)
        p.y.push_back(static_cast<uint8_t>(value(qvts::test_rng())));
    // Chroma is counted per pair, which makes an even width a precondition of every user of
    // Pixels.
    for (uint32_t i = 0; i < width / 2 * height; ++i) {
        p.u.push_back(static_cast<uint8_t>(value(qvts::test_rng())));
        p.v.push_back(static_cast<uint8_t>(value(qvts::test_rng())));
    }
    return p;
}

std::unique_ptr<GuardedImage> PackedImage(eColorFormat order, const Pixels& p, const qvts::PlaneLayout& layout = {})
{
    auto image = std::make_unique<GuardedImage>(Format(order, p.width, p.height), layout);
    const PixelAccess a(*image->image());
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) {
            a.set(Sample::Y, x, y, p.y[y * p.width + x]);
            // x / 2 hands both pixels of a pair the same chroma sample, so setting it for each of
            // them is consistent.
            a.set(Sample::U, x, y, p.u[y * (p.width / 2) + x / 2]);
            a.set(Sample::V, x, y, p.v[y * (p.width / 2) + x / 2]);
        }
    return image;
}

// Expected destination: fill, then the accessors' writes of every pixel
// (a V210 write keeps the word's other components and clears bits 30-31).
void WriteExpected(const IMAGE& image, const Pixels& p, unsigned shift)
{
    const PixelAccess a(image);
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) {
            // The callers pass shift 2 for the 10-bit fields of QV10 and V210, and 8 for the words
            // of Y210 and Y216. The sample is widened first, so the shifted value is not cut to
            // eight bits.
            a.set(Sample::Y, x, y, uint32_t{p.y[y * p.width + x]} << shift);
            a.set(Sample::U, x, y, uint32_t{p.u[y * (p.width / 2) + x / 2]} << shift);
            a.set(Sample::V, x, y, uint32_t{p.v[y * (p.width / 2) + x / 2]} << shift);
        }
}

template <class Impl>
void ExpectEveryRow(eColorFormat destination, eColorFormat order, const Pixels& p, unsigned shift, uint8_t prefill)
{
    const auto source = PackedImage(order, p, {0, false, qvts::kEndAtGuard});
    GuardedImage expected(Format(destination, p.width, p.height), {});
    // The expected image and each output start from the same fill. A partial V210 block keeps some
    // of the destination's bits, and these would differ if the fills did.
    expected.fill(prefill);
    WriteExpected(*expected.image(), p, shift);
    qvts::for_each_runnable_row<Impl>([&](const auto& row) {
        // Each row gets a fresh output, so pixels written by an earlier row cannot hide ones that
        // a later row leaves out.
        GuardedImage out(Format(destination, p.width, p.height), {0, false, qvts::kEndAtGuard});
        out.fill(prefill);
        row.function(out.image(), source->image());
        EXPECT_TRUE(out.same_pixels(expected)) << row.label << " w" << p.width << " order " << order;
        EXPECT_EQ(out.damage(), "") << row.label;
    });
}

TEST(PackedToTenBit, WorkedPairThroughEveryRow)
{
    // U 0x80 Y0 0x10 V 0xFF Y1 0xEB as UYVY.
    uint8_t uyvy[64] = {0x80, 0x10, 0xFF, 0xEB};
    // Two pixels are fewer than the 16 of a vector step, so the SSSE3 and AVX2 rows to QV10 do
    // this pair in their scalar loop.
    const IMAGE source = Row(QV_FORMAT_UYVY, 2, uyvy);
    qvts::for_each_runnable_row<qv_convert_xyzy_to_qv10_8u16u_namespace::impl>([&](const auto& row) {
        uint8_t out[64];
        std::memset(out, 0xCC, sizeof out);
        const IMAGE d = Row(QV_FORMAT_QV10, 2, out);
        row.function(&d, &source);
        // The samples times four are U 0x200, Y0 0x040, V 0x3FC, Y1 0x3AC. Placed at bits 0, 10,
        // 20 and 30 they make 0xEB3FC10200, stored lowest byte first. The sixth byte is the fill
        // and shows that the write stops after five.
        const uint8_t group[] = {0x00, 0x02, 0xC1, 0x3F, 0xEB, 0xCC};
        EXPECT_EQ(std::memcmp(out, group, sizeof group), 0) << row.label;
    });
    qvts::for_each_runnable_row<qv_convert_xyzy_to_y21x_8u16u_namespace::impl>([&](const auto& row) {
        for (const eColorFormat f : {QV_FORMAT_Y210, QV_FORMAT_Y216}) {
            uint16_t out[8];
            std::memset(out, 0xCC, sizeof out);
            const IMAGE d = Row(f, 2, out);
            row.function(&d, &source);
            // The order changes from U, Y0, V, Y1 to Y0, U, Y1, V. A pair takes four words, so the
            // fifth must still hold the fill.
            const uint16_t words[] = {0x1000, 0x8000, 0xEB00, 0xFF00, 0xCCCC};
            EXPECT_EQ(std::memcmp(out, words, sizeof words), 0) << row.label;
        }
    });
    // Y216 whose top ten bits are Y0 0x040, U 0x200, Y1 0x3AC, V 0x3FF, the
    // low six bits all ones: they are dropped.
    uint16_t y216[32] = {0x040 << 6 | 0x3F, 0x200 << 6 | 0x3F, 0x3AC << 6 | 0x3F, 0x3FF << 6 | 0x3F};
    // The same words are passed under both codes, and the result must not depend on which one is
    // named.
    for (const eColorFormat f : {QV_FORMAT_Y216, QV_FORMAT_Y210}) {
        const IMAGE s = Row(f, 2, y216);
        qvts::for_each_runnable_row<qv_convert_y21x_to_qv10_16u_namespace::impl>([&](const auto& row) {
            uint8_t out[64];
            std::memset(out, 0xCC, sizeof out);
            const IMAGE d = Row(QV_FORMAT_QV10, 2, out);
            row.function(&d, &s);
            // This differs from the 8-bit case in V alone: 0x3FF instead of 0x3FC sets bits 20 and
            // 21, which turns the third byte from 0xC1 into 0xF1.
            const uint8_t group[] = {0x00, 0x02, 0xF1, 0x3F, 0xEB, 0xCC};
            EXPECT_EQ(std::memcmp(out, group, sizeof group), 0) << row.label << " exactly five bytes";
        });
    }
}

TEST(PackedToTenBit, EveryRowWritesWhatTheAccessorsDescribe)
{
    // Widths past each row's main step and its single pairs; sources end at
    // an inaccessible page, so a row reading past 2 * width bytes dies.
    for (const uint32_t w : {2u, 4u, 14u, 16u, 18u, 30u, 32u, 34u, 66u, 160u})
        for (const eColorFormat order : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
            // Three rows make the stride count as well. For QV10, width 14 is single pairs only,
            // 16 is one vector step, and 34 is two steps and a pair.
            const Pixels p = RandomPixels(w, 3);
            ExpectEveryRow<qv_convert_xyzy_to_qv10_8u16u_namespace::impl>(QV_FORMAT_QV10, order, p, 2, 0xA5);
            ExpectEveryRow<qv_convert_xyzy_to_y21x_8u16u_namespace::impl>(QV_FORMAT_Y210, order, p, 8, 0xA5);
            ExpectEveryRow<qv_convert_xyzy_to_y21x_8u16u_namespace::impl>(QV_FORMAT_Y216, order, p, 8, 0xA5);
            // These widths leave 0, 2 and 4 pixels after the whole V210 blocks (18, 14 and 16, for
            // example), so each ending of the row is reached.
            ExpectEveryRow<qv_convert_xyzy_to_v210_8u16u_namespace::impl>(QV_FORMAT_V210, order, p, 2, 0xA5);
        }
}

TEST(PackedToTenBit, PartialV210BlocksKeepTheDestinationsOtherBits)
{
    // Over a destination of all ones: the words of missing pixels stay, the
    // word written in part keeps its other components and loses bits 30-31.
    for (const uint32_t w : {2u, 4u, 6u, 8u, 12u, 14u}) {
        // Widths 2, 8 and 14 end in one pair, 4 ends in two, and 6 and 12 are whole blocks that
        // keep nothing of the fill.
        const Pixels p = RandomPixels(w, 2);
        ExpectEveryRow<qv_convert_xyzy_to_v210_8u16u_namespace::impl>(QV_FORMAT_V210, QV_FORMAT_UYVY, p, 2, 0xFF);
    }
    // Width 8 by hand: block 1 holds word 0 whole and Y1 in word 1.
    uint8_t uyvy[64] = {};
    // Each byte's value gives its position: the fourth pair starts at byte 12 and so holds 0x1C to
    // 0x1F.
    for (int i = 0; i < 16; ++i)
        uyvy[i] = static_cast<uint8_t>(0x10 + i);
    const IMAGE s = Row(QV_FORMAT_UYVY, 8, uyvy);
    uint8_t out[64];
    std::memset(out, 0xFF, sizeof out);
    const IMAGE d = Row(QV_FORMAT_V210, 8, out);
    qv_convert_xyzy_to_v210_8u16u_namespace::impl::p(&d, &s);
    uint32_t words[8];
    std::memcpy(words, out, sizeof words);
    // Pixels 6 and 7: U 0x1C, Y6 0x1D, V 0x1E, Y7 0x1F.
    EXPECT_EQ(words[4], 0x1Cu << 2 | 0x1Du << 12 | 0x1Eu << 22);
    // Y7 becomes 0x7C in the lowest field. The fill's ones stay in bits 10-29 and bits 30-31 are
    // cleared, which makes 0x3FFFFC7C.
    EXPECT_EQ(words[5], 0x3FFFFC00u | 0x1Fu << 2);
    // Words 6 and 7 belong wholly to pixels the image does not have, so they keep even their bits
    // 30-31.
    EXPECT_EQ(words[6], 0xFFFFFFFFu);
    EXPECT_EQ(words[7], 0xFFFFFFFFu);
    EXPECT_EQ(out[32], 0xFF) << "nothing past the second block";
}

TEST(PackedToTenBit, TheThreeOrdersGiveOneOutput)
{
    // Width 46 is two 16-pixel steps and seven single pairs for QV10, and seven whole blocks and a
    // four-pixel rest for V210.
    const Pixels p = RandomPixels(46, 3);
    struct Family {
        eColorFormat destination;
        void (*run)(const IMAGE*, const IMAGE*);
    };
    // Each family's impl is a type of its own; lambdas without captures convert to one plain
    // function pointer type, so the families fit in one array.
    const Family families[] = {
        {QV_FORMAT_QV10, [](const IMAGE* d, const IMAGE* s) { qv_convert_xyzy_to_qv10_8u16u_namespace::impl::p(d, s); }},
        {QV_FORMAT_V210, [](const IMAGE* d, const IMAGE* s) { qv_convert_xyzy_to_v210_8u16u_namespace::impl::p(d, s); }},
        {QV_FORMAT_Y216, [](const IMAGE* d, const IMAGE* s) { qv_convert_xyzy_to_y21x_8u16u_namespace::impl::p(d, s); }},
    };
    for (const Family& f : families) {
        std::vector<std::unique_ptr<GuardedImage>> outs;
        for (const eColorFormat order : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
            const auto source = PackedImage(order, p);
            outs.push_back(std::make_unique<GuardedImage>(Format(f.destination, 46, 3), qvts::PlaneLayout{}));
            // A common fill is needed because the last V210 block of each row keeps destination
            // bits, which would otherwise differ between the three outputs.
            outs.back()->fill(0);
            f.run(outs.back()->image(), source->image());
        }
        // Comparing both others with the first output is enough: if both equal it, they equal each
        // other.
        EXPECT_TRUE(outs[0]->same_pixels(*outs[1])) << f.destination;
        EXPECT_TRUE(outs[0]->same_pixels(*outs[2])) << f.destination;
    }
}

// One V210 frame from libavcodec's encoder of the planar 10-bit samples.
std::vector<uint8_t> EncodeV210(const Pixels& p)
{
    // Any failure returns an empty vector, which the caller's size check turns into a test
    // failure.
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_V210);
    if (!codec)
        return {};
    // The free function takes the address of a pointer, so the deleter is a lambda that passes its
    // own copy.
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    context->width = static_cast<int>(p.width);
    context->height = static_cast<int>(p.height);
    context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    // The encoder needs a time base before it is opened; the rate has no effect on the samples
    // compared.
    context->time_base = {1, 25};
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return {};
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    // Format and size have to be set before av_frame_get_buffer, which works out the planes from
    // them.
    frame->format = AV_PIX_FMT_YUV422P10LE;
    frame->width = context->width;
    frame->height = context->height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    for (uint32_t y = 0; y < p.height; ++y) {
        // linesize is in bytes and may exceed the row's samples, so it is added before the cast to
        // 16-bit samples.
        auto* luma = reinterpret_cast<uint16_t*>(frame->data[0] + y * frame->linesize[0]);
        auto* cb = reinterpret_cast<uint16_t*>(frame->data[1] + y * frame->linesize[1]);
        auto* cr = reinterpret_cast<uint16_t*>(frame->data[2] + y * frame->linesize[2]);
        for (uint32_t x = 0; x < p.width; ++x)
            luma[x] = static_cast<uint16_t>(p.y[y * p.width + x] << 2);
        for (uint32_t x = 0; x < p.width / 2; ++x) {
            cb[x] = static_cast<uint16_t>(p.u[y * (p.width / 2) + x] << 2);
            cr[x] = static_cast<uint16_t>(p.v[y * (p.width / 2) + x] << 2);
        }
    }
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* k) { av_packet_free(&k); });
    // One frame is sent and its packet fetched at once, without a flush: V210 codes each frame by
    // itself.
    if (avcodec_send_frame(context.get(), frame.get()) < 0 || avcodec_receive_packet(context.get(), packet.get()) < 0)
        return {};
    // The bytes are copied out because the packet is freed on return.
    return std::vector<uint8_t>(packet->data, packet->data + packet->size);
}

TEST(PackedToTenBit, V210BlocksEqualTheV210Encoder)
{
    // Whole blocks only (the encoder pads rows to 48 pixels); 8-bit samples
    // 1..254 stay clear of the codes the encoder reserves (0-3, 1020-1023).
    for (const uint32_t w : {48u, 66u, 96u}) {
        const Pixels p = RandomPixels(w, 3, 1, 254);
        const std::vector<uint8_t> encoded = EncodeV210(p);
        // 48 pixels are eight blocks of 16 bytes, hence 128. Width 66 rounds up to two such units,
        // 256 bytes a row, of which the first 176 hold pixels.
        const size_t encodedPitch = (w + 47) / 48 * 128;
        // The assertion stops the test before the comparisons below could read past a shorter
        // buffer.
        ASSERT_EQ(encoded.size(), encodedPitch * 3) << "no V210 encoder, or another row padding";
        for (const eColorFormat order : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
            const auto source = PackedImage(order, p);
            // No fill is needed: the widths are multiples of 6, so every block is written whole
            // and no destination bits are kept.
            GuardedImage out(Format(QV_FORMAT_V210, w, 3), {});
            qv_convert_xyzy_to_v210_8u16u_namespace::impl::p(out.image(), source->image());
            for (uint32_t y = 0; y < 3; ++y)
                EXPECT_EQ(std::memcmp(out.plane(0).row(y), encoded.data() + y * encodedPitch, w / 6 * 16), 0)
                    << "row " << y << " width " << w << " order " << order;
        }
    }
}

TEST(PackedToTenBit, Y21XReadsBackThroughTheY210Descriptor)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AV_PIX_FMT_Y210LE);
    ASSERT_NE(desc, nullptr);
    const Pixels p = RandomPixels(38, 2);
    for (const eColorFormat order : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU})
        for (const eColorFormat f : {QV_FORMAT_Y210, QV_FORMAT_Y216}) {
            const auto source = PackedImage(order, p);
            GuardedImage out(Format(f, 38, 2), {});
            qv_convert_xyzy_to_y21x_8u16u_namespace::impl::p(out.image(), source->image());
            // All components lie in one plane; the descriptor supplies the offset and step of each
            // within it.
            const uint8_t* data[4] = {out.plane(0).origin(), nullptr, nullptr, nullptr};
            const int linesize[4] = {static_cast<int>(out.plane(0).stride()), 0, 0, 0};
            for (int y = 0; y < 2; ++y)
                for (int c = 0; c < 3; ++c) {
                    // Chroma has one sample per pair, 19 for 38 pixels. The same w serves below as
                    // the row length of p.u and p.v.
                    const int w = c == 0 ? 38 : 19;
                    std::vector<uint16_t> line(w);
                    // The last two arguments ask for no palette lookup and for 2-byte elements,
                    // which has to match the uint16_t of line.
                    av_read_image_line2(line.data(), data, linesize, desc, 0, y, c, w, 0, 2);
                    for (int x = 0; x < w; ++x) {
                        // A stored word is the sample times 256, and its top ten bits are the
                        // sample times four: 0xEB00 reads back as 0x3AC. The low byte is zero, so
                        // Y216 output can be read through the Y210 descriptor too.
                        const uint8_t* samples = c == 0 ? p.y.data() : c == 1 ? p.u.data() : p.v.data();
                        // The descriptor gives the 10 significant bits.
                        EXPECT_EQ(line[x], samples[y * w + x] << 2) << "component " << c << " at " << x << "," << y;
                    }
                }
        }
}

} // namespace
