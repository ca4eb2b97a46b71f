// QV10 to P01X, P21X and V210: the worked group, the P010/P016 chroma
// masks, every V210 component read back through the sample accessors at
// widths 2 to 26, a width-6 row reading exactly 15 bytes, and the bits a
// partial block keeps, whole blocks against libavcodec's V210 encoder; V210
// through the reference and the selected row.
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::PlaneLayout;
using qvts::Sample;
using kernel_t = void (*)(const IMAGE*, const IMAGE*);

// Checks the conversions against hand-worked words, against the source samples read back, and
// against libavcodec's output. The tests get their images from image_of, run a kernel and compare
// what it wrote. P21x and P01x are called through their references, while the V210 tests loop over
// kV210, so the reference and the dispatched row have to meet the same expectations.
template <class Impl>
void selected(const IMAGE* pDestination, const IMAGE* pSource)
{
    Impl::p(pDestination, pSource);
}

// The reference has to stay at index 0, because the failure messages compare against kV210[0] to
// name the kernel.
const kernel_t kV210[] = {qv_convert_qv10_to_v210_16u_reference, selected<qv_convert_qv10_to_v210_16u_namespace::impl>};

// The 0xFF fill matters to the results: V210PartialBlockKeepsBits expects ones wherever a kernel
// leaves destination bits alone.
std::unique_ptr<GuardedImage> image_of(eColorFormat f, uint32_t w, uint32_t h, const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT format{f, {w, h}, 2, 2, DEFAULT};
    auto image = std::make_unique<GuardedImage>(format, layout);
    image->fill(0xFF);
    return image;
}

// The fields run from the lowest bit up: U is 0x00 plus the low two bits of 0x02 shifted by 8,
// which is 0x200; Y0 is the low nibble of 0xF1 shifted by 6, 0x040; V is 0xF plus 0x3F shifted by
// 4, 0x3FF; Y1 is 0xEB shifted by 2, 0x3AC.
constexpr std::array<uint8_t, 5> kWorked = {0x00, 0x02, 0xF1, 0x3F, 0xEB}; // U 0x200 Y0 0x040 V 0x3FF Y1 0x3AC

TEST(Qv10To16bit, WorkedGroupIntoP21x)
{
    // Two pixels are exactly one 5-byte group, placed to end at the guard.
    auto src = image_of(QV_FORMAT_QV10, 2, 1, {0, false, qvts::kEndAtGuard});
    std::memcpy(src->plane(0).row(0), kWorked.data(), 5);
    for (const eColorFormat to : {QV_FORMAT_P210, QV_FORMAT_P216}) {
        auto dst = image_of(to, 2, 1);
        qv_convert_qv10_to_p21x_16u_reference(dst->image(), src->image());
        EXPECT_EQ(dst->damage(), "");
        const PixelAccess out(*dst->image());
        // Each expected word is the sample times 64: 0x040 gives 0x1000 and 0x3AC gives 0xEB00.
        EXPECT_EQ(out.get(Sample::Y, 0, 0), 0x1000u);
        EXPECT_EQ(out.get(Sample::Y, 1, 0), 0xEB00u);
        EXPECT_EQ(out.get(Sample::U, 0, 0), 0x8000u);
        EXPECT_EQ(out.get(Sample::V, 0, 0), 0xFFC0u);
    }
}

// U 0x3FF over 0x000: the mean 0x1FF.8 is 0x7FC0 at ten bits, 0x7FE0 with
// the eleventh kept.
TEST(Qv10To16bit, P01xChromaMasks)
{
    auto src = image_of(QV_FORMAT_QV10, 4, 2);
    const PixelAccess in(*src->image());
    // U is high in the upper row and V in the lower one, so taking either row's chroma instead of
    // the mean would fail. Both pixels of a pair set their shared chroma to the same value.
    for (uint32_t x = 0; x < 4; ++x) {
        in.set(Sample::Y, x, 0, 0x100), in.set(Sample::Y, x, 1, 0x200);
        in.set(Sample::U, x, 0, 0x3FF), in.set(Sample::U, x, 1, 0);
        in.set(Sample::V, x, 0, 0), in.set(Sample::V, x, 1, 0x3FF);
    }
    for (const auto& [to, want] : {std::pair{QV_FORMAT_P010, 0x7FC0u}, std::pair{QV_FORMAT_P016, 0x7FE0u}}) {
        auto dst = image_of(to, 4, 2);
        qv_convert_qv10_to_p01x_16u_reference(dst->image(), src->image());
        const PixelAccess out(*dst->image());
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(out.get(Sample::Y, x, 0), 0x100u << 6);
            EXPECT_EQ(out.get(Sample::Y, x, 1), 0x200u << 6);
            EXPECT_EQ(out.get(Sample::U, x, 0), want);
            // U is read at row 0 and V at row 1, yet both come from the single chroma row that the
            // two luma rows share.
            EXPECT_EQ(out.get(Sample::V, x, 1), want);
        }
    }
}

TEST(Qv10To16bit, V210ComponentsReadBack)
{
    // A fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937_64 rng(0x210);
    for (const kernel_t k : kV210)
        for (uint32_t w = 2; w <= 26; w += 2) {
            SCOPED_TRACE("w" + std::to_string(w) + (k == kV210[0] ? " reference" : " selected"));
            auto src = image_of(QV_FORMAT_QV10, w, 2, {0, false, qvts::kEndAtGuard});
            const PixelAccess in(*src->image());
            // The two pixels of a pair share U and V, so the second write replaces the first. That
            // is why the comparison below reads the source back instead of remembering the random
            // values.
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    for (const Sample s : {Sample::Y, Sample::U, Sample::V})
                        in.set(s, x, y, static_cast<uint32_t>(rng() % 1024));
            auto dst = image_of(QV_FORMAT_V210, w, 2, {0, false, 16});
            k(dst->image(), src->image());
            EXPECT_EQ(src->damage(), "");
            EXPECT_EQ(dst->damage(), "");
            const PixelAccess out(*dst->image());
            // The assertion stops at the first wrong sample; one misplaced shift would otherwise
            // report nearly the whole image.
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    for (const Sample s : {Sample::Y, Sample::U, Sample::V})
                        ASSERT_EQ(out.get(s, x, y), in.get(s, x, y)) << "x" << x << " y" << y << " sample " << int(s);
        }
}

// Width 8: one whole block, then word 0 and Y1 of the second block; words
// 1 to 3 held 0xFFFFFFFF, so word 1 is 0x3FFFFC00 plus Y1, 2 and 3 are kept.
TEST(Qv10To16bit, V210PartialBlockKeepsBits)
{
    // Width 8 is the smallest at which the vector rows convert a block themselves and still leave
    // a partial one to finish_row.
    for (const kernel_t k : kV210) {
        auto src = image_of(QV_FORMAT_QV10, 8, 1, {0, false, qvts::kEndAtGuard});
        const PixelAccess in(*src->image());
        for (uint32_t x = 0; x < 8; ++x)
            in.set(Sample::Y, x, 0, 0x100 + x), in.set(Sample::U, x, 0, 0x200), in.set(Sample::V, x, 0, 0x300);
        auto dst = image_of(QV_FORMAT_V210, 8, 1);
        k(dst->image(), src->image());
        uint32_t words[4];
        // Skips the 16 bytes of the first block; all four words of the second are read, including
        // the two that must stay untouched.
        std::memcpy(words, dst->plane(0).row(0) + 16, 16);
        EXPECT_EQ(words[0], 0x200u | (0x106u << 10) | (0x300u << 20));
        EXPECT_EQ(words[1], 0x3FFFFC00u | 0x107u);
        EXPECT_EQ(words[2], 0xFFFFFFFFu);
        EXPECT_EQ(words[3], 0xFFFFFFFFu);
    }
}

// libavcodec's V210 of one frame of planar 10-bit samples; empty when the
// encoder is missing or refuses.
std::vector<uint8_t> encode_v210(const PixelAccess& in, uint32_t w, uint32_t h)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_V210);
    if (!codec)
        return {};
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    context->width = static_cast<int>(w);
    context->height = static_cast<int>(h);
    context->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    // The encoder has to be given a time base before it is opened; the value has no effect on the
    // packed samples.
    context->time_base = {1, 25};
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return {};
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    // Format, width and height must be set before av_frame_get_buffer, which sizes the planes from
    // them.
    frame->format = AV_PIX_FMT_YUV422P10LE;
    frame->width = context->width;
    frame->height = context->height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // linesize counts bytes, so the row offset is added before the cast to 16-bit samples.
            reinterpret_cast<uint16_t*>(frame->data[0] + y * frame->linesize[0])[x] = static_cast<uint16_t>(in.get(Sample::Y, x, y));
            // The chroma planes are half as wide, so each pair writes its U and V once, at x / 2.
            if (x % 2 == 0) {
                reinterpret_cast<uint16_t*>(frame->data[1] + y * frame->linesize[1])[x / 2] = static_cast<uint16_t>(in.get(Sample::U, x, y));
                reinterpret_cast<uint16_t*>(frame->data[2] + y * frame->linesize[2])[x / 2] = static_cast<uint16_t>(in.get(Sample::V, x, y));
            }
        }
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* k) { av_packet_free(&k); });
    // One frame in is expected to give one packet out at once; an encoder asking for more input
    // returns a negative code and ends in the empty result.
    if (avcodec_send_frame(context.get(), frame.get()) < 0 || avcodec_receive_packet(context.get(), packet.get()) < 0)
        return {};
    // Copied out because the packet's buffer is released when the function returns.
    return std::vector<uint8_t>(packet->data, packet->data + packet->size);
}

// Whole blocks only: the encoder pads its rows to 48 pixels. Samples 4 to
// 1019 stay clear of the codes it reserves.
TEST(Qv10To16bit, V210BlocksEqualTheV210Encoder)
{
    std::mt19937_64 rng(0xA210);
    // All three are multiples of 6, so no partial block arises; 66 is not a multiple of 48 and
    // covers a row the encoder pads.
    for (const uint32_t w : {48u, 66u, 96u}) {
        auto src = image_of(QV_FORMAT_QV10, w, 3);
        const PixelAccess in(*src->image());
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < w; ++x)
                for (const Sample s : {Sample::Y, Sample::U, Sample::V})
                    in.set(s, x, y, static_cast<uint32_t>(4 + rng() % 1016));
        const std::vector<uint8_t> encoded = encode_v210(in, w, 3);
        // 48 pixels are 8 blocks of 16 bytes, 128 in all. Width 66 rounds up to two such units,
        // 256 bytes, of which 11 blocks or 176 bytes hold pixels.
        const size_t pitch = (w + 47) / 48 * 128;
        // An empty result fails here, so a build without the encoder shows as a failure and not as
        // a silent pass.
        ASSERT_EQ(encoded.size(), pitch * 3) << "no V210 encoder, or another row padding";
        for (const kernel_t k : kV210) {
            auto dst = image_of(QV_FORMAT_V210, w, 3);
            k(dst->image(), src->image());
            // Compares only the blocks that hold pixels, leaving out the encoder's padding.
            for (uint32_t y = 0; y < 3; ++y)
                EXPECT_EQ(std::memcmp(dst->plane(0).row(y), encoded.data() + y * pitch, w / 6 * 16), 0)
                    << "row " << y << " width " << w << (k == kV210[0] ? " reference" : " selected");
        }
    }
}

} // namespace
