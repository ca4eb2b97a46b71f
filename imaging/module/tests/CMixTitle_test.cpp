// Title RLE compression, byte for byte, read back by an independent reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "CMixTitle.h"
#include "CMixTitleStreamReader.h"
#include "qv_test_system/guarded_buffer.h"

namespace {

using qvcvi::CMixTitle;
using qvcvitest::RLEBuffer;
using qvcvitest::RLEStream;

// A BGRA picture of w x h pixels, rows `stride` bytes apart.
struct Bgra {
    // The bytes start at zero, so a pixel that a test never sets is fully transparent. Several
    // tests rely on this for their transparent blocks. Rows are packed without padding.
    Bgra(unsigned w, unsigned h) : width(w), height(h), stride(static_cast<int>(w * 4)), bytes(size_t{w} * 4 * h) {}
    uint8_t* Pixel(unsigned x, unsigned row) { return &bytes[size_t{row} * stride + 4 * x]; }
    void Set(unsigned x, unsigned row, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
    {
        uint8_t* p = Pixel(x, row);
        p[0] = b, p[1] = g, p[2] = r, p[3] = a;
    }
    void Fill(uint8_t b, uint8_t g, uint8_t r, uint8_t a)
    {
        for (unsigned row = 0; row < height; ++row)
            for (unsigned x = 0; x < width; ++x)
                Set(x, row, b, g, r, a);
    }
    unsigned width, height;
    int stride;
    std::vector<uint8_t> bytes;
};

// Title stands for colours already multiplied by alpha, Straight for colours that the routine
// still has to multiply. The choice also decides the row order of the stream.
enum class Source { Title, Straight };

// Passes the addresses of the buffer's output and count pointers, so the routine advances them in
// place and a second call with the same RLEBuffer continues the stream. The CMixTitle is new in
// each call, so nothing but those two pointers and the bytes carries over.
void Compress(Source source, RLEBuffer& out, Bgra& image, unsigned rowsFrom = 0, unsigned rows = ~0u)
{
    // The default of ~0u is cut to the rows that remain: from row 4 of 8 it becomes 4. rowsFrom
    // must not exceed the height, or the unsigned subtraction wraps.
    rows = std::min(rows, image.height - rowsFrom);
    CMixTitle mix;
    if (source == Source::Title)
        mix.CompressToMultiplyedRLEBuffer(&out.output, image.Pixel(0, rowsFrom), image.width, rows, image.stride,
                                          &out.count);
    else
        mix.CompressBGRAToMultiplyedRLEBuffer(&out.output, image.Pixel(0, rowsFrom), image.width, rows, image.stride,
                                              &out.count);
}

TEST(MixTitle, ATransparentPictureIsOneCountAndNoBytes)
{
    for (Source source : {Source::Title, Source::Straight}) {
        // 32 x 2 pixels make two blocks in each of two rows. The run carries on over the row end,
        // so the result is a single -4 and not two counts of -2.
        Bgra image(32, 2);
        RLEBuffer out(1024);
        Compress(source, out, image);
        EXPECT_EQ(out.FirstSlot(), -4);
        EXPECT_EQ(out.Used(), 4u) << "the output position does not move";
        // The count pointer still names the first slot, so a later call could extend the same run.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(out.count), out.bytes.data());
    }
}

TEST(MixTitle, AVisibleThenATransparentBlockOpenASecondRun)
{
    // Block 0 becomes opaque black; block 1 keeps its zero bytes and is transparent.
    Bgra image(32, 1);
    for (unsigned x = 0; x < 16; ++x)
        image.Set(x, 0, 0, 0, 0, 255);
    RLEBuffer out(1024);
    Compress(Source::Title, out, image);
    EXPECT_EQ(out.FirstSlot(), 1);
    EXPECT_EQ(out.Used(), 4u + 52u) << "a count, one block, a second count";
    // The change of kind opens a new slot directly behind the first block, at offset 4 + 48 = 52.
    // The count pointer moves there and the output pointer lands behind it, at 56.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(out.count), out.bytes.data() + 4 + 48);
    EXPECT_EQ(*out.count, -1);
}

TEST(MixTitle, ABlockIsVisibleFromAlphaTwo)
{
    Bgra faint(16, 1);
    faint.Fill(1, 1, 1, 1);
    RLEBuffer transparent(1024);
    Compress(Source::Title, transparent, faint);
    EXPECT_EQ(transparent.FirstSlot(), -1) << "alpha 1 everywhere is transparent";

    Bgra one(16, 1);
    // One pixel with alpha 2 among fifteen with alpha 0 is enough: the block's largest alpha
    // decides, not its sum or average.
    one.Set(5, 0, 2, 2, 2, 2);
    RLEBuffer visible(1024);
    Compress(Source::Title, visible, one);
    const RLEStream stream = visible.Read();
    ASSERT_EQ(stream.blocks.size(), 1u);
    ASSERT_TRUE(stream.blocks[0].has_value());
    const auto& block = *stream.blocks[0];
    for (int k = 0; k < 16; ++k) {
        if (k == 5)
            continue;
        // Luma is 0 here and not the studio black of 16, because the offset is multiplied by alpha
        // as well.
        EXPECT_EQ(block[k], 0) << "transparent pixel " << k << " has no luma";
        EXPECT_EQ(block[16 + k], 255) << "transparent pixel " << k;
    }
    // Alpha is stored inverted: 255 - 2 = 253.
    EXPECT_EQ(block[16 + 5], 253);
}

// Studio-range values of ITU-R BT.601-7, 2.5.3: white 235 with chroma 128,
// black 16.
TEST(MixTitle, KnownPixels)
{
    struct Case {
        Source source;
        uint8_t b, g, r, a;
        int luma, inverted, cb, cr;
        const char* why;
    };
    // The half-transparent rows show that the luma offset of 16 must shrink with alpha. For grey
    // 128 at alpha 128 the colour part is about 110 and the offset part about 8, giving 118;
    // adding a full 16 would give 126. Chroma follows the same rule: (128 x 128 + 128) / 255 = 64.
    const Case cases[] = {
        {Source::Straight, 255, 255, 255, 255, 235, 0, 128, 128, "opaque white"},
        {Source::Straight, 0, 0, 0, 255, 16, 0, 128, 128, "opaque black"},
        {Source::Title, 255, 255, 255, 255, 235, 0, 128, 128, "premultiplied opaque white"},
        {Source::Straight, 255, 255, 255, 128, 118, 127, 64, 64, "half-transparent white: (235 x 128 + 128) / 255"},
        {Source::Title, 128, 128, 128, 128, 118, 127, 64, 64, "the same pixel premultiplied"},
    };
    for (const Case& c : cases) {
        Bgra image(16, 1);
        image.Fill(c.b, c.g, c.r, c.a);
        RLEBuffer out(1024);
        Compress(c.source, out, image);
        const RLEStream stream = out.Read();
        ASSERT_EQ(stream.blocks.size(), 1u) << c.why;
        const auto& block = *stream.blocks[0];
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(block[k], c.luma) << c.why << " luma " << k;
            EXPECT_EQ(block[16 + k], c.inverted) << c.why;
        }
        // A block has eight Cb bytes from offset 32 and eight Cr bytes from offset 40, one of each
        // for a pair of pixels.
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(block[32 + j], c.cb) << c.why << " Cb " << j;
            EXPECT_EQ(block[40 + j], c.cr) << c.why << " Cr " << j;
        }
    }
}

// Cb weights by the even pixel's alpha, Cr by the odd pixel's.
TEST(MixTitle, ChromaTakesTheAlphaOfItsOwnPixel)
{
    Bgra image(16, 1);
    // Opaque white has neutral chroma, so a stored value is 128 where the deciding alpha is 255
    // and 0 where it is 0. That makes it visible which pixel supplied the weight.
    image.Fill(255, 255, 255, 255);
    image.Set(2, 0, 255, 255, 255, 0);  // the even pixel of pair 1
    image.Set(5, 0, 255, 255, 255, 0);  // the odd pixel of pair 2
    RLEBuffer out(1024);
    Compress(Source::Straight, out, image);
    const RLEStream stream = out.Read();
    const auto& block = *stream.blocks.at(0);
    // Pair 1 is pixels 2 and 3. Pixel 2 is transparent and takes Cb to 0, while Cr follows the
    // opaque pixel 3 and stays 128. Pair 2, pixels 4 and 5, is the mirror case.
    EXPECT_EQ(block[32 + 1], 0);
    EXPECT_EQ(block[40 + 1], 128);
    EXPECT_EQ(block[32 + 2], 128);
    EXPECT_EQ(block[40 + 2], 0);
}

TEST(MixTitle, RowOrderOfEachSource)
{
    // Row r carries luma marker r in its opaque grey.
    Bgra image(16, 3);
    // Opaque greys 0 and 255 become luma 16 and 235, so the first luma byte of a block tells which
    // stored row it came from.
    const uint8_t grey[3] = {0, 128, 255};
    for (unsigned row = 0; row < 3; ++row)
        for (unsigned x = 0; x < 16; ++x)
            image.Set(x, row, grey[row], grey[row], grey[row], 255);
    for (Source source : {Source::Title, Source::Straight}) {
        RLEBuffer out(1024);
        Compress(source, out, image);
        const RLEStream stream = out.Read();
        ASSERT_EQ(stream.blocks.size(), 3u);
        const int first = (*stream.blocks[0])[0];
        const int last = (*stream.blocks[2])[0];
        if (source == Source::Title) {
            EXPECT_EQ(first, 16) << "the title goes in memory order";
            EXPECT_EQ(last, 235);
        } else {
            EXPECT_EQ(first, 235) << "straight BGRA goes from its last stored row";
            EXPECT_EQ(last, 16);
        }
    }
}

// A picture with transparent and visible stretches; row 3 ends and row 4
// begins transparent, so a run crosses the middle.
Bgra MixedPicture(unsigned width, unsigned height)
{
    Bgra image(width, height);
    auto& rng = qvts::test_rng();
    for (unsigned row = 0; row < height; ++row)
        for (unsigned x = 0; x < width; ++x) {
            // Every third block is a candidate for visibility. At width 64 in memory order, blocks
            // 1 to 3 of row 3 and blocks 0 and 1 of row 4 then form one transparent run of five,
            // which the split into two calls of four rows cuts after its third block.
            const bool visible = ((x / 16 + row) % 3 == 0) && !(row == 3 && x >= 32) && !(row == 4 && x < 32);
            // Visible pixels get alpha 2 to 255 and the others 0 or 1, so whether a block is
            // visible never depends on the random seed.
            const uint8_t a = visible ? static_cast<uint8_t>(rng() % 254 + 2) : static_cast<uint8_t>(rng() % 2);
            // Keeping each colour at or below alpha makes the pixels valid premultiplied ones. The
            // + 1 also avoids a modulo by zero when alpha is 0.
            image.Set(x, row, static_cast<uint8_t>(rng() % (a + 1)), static_cast<uint8_t>(rng() % (a + 1)),
                      static_cast<uint8_t>(rng() % (a + 1)), a);
        }
    return image;
}

TEST(MixTitle, TwoCallsGiveTheStreamOfOne)
{
    Bgra image = MixedPicture(64, 8);
    for (Source source : {Source::Title, Source::Straight}) {
        RLEBuffer once(CMixTitle::MaxRLESize(64, 8));
        Compress(source, once, image);
        RLEBuffer twice(CMixTitle::MaxRLESize(64, 8));
        // Straight BGRA goes from the last stored row: its second call takes
        // the rows stored first.
        if (source == Source::Title) {
            Compress(source, twice, image, 0, 4);
            // This call starts in the middle of a transparent run. It has to add to the count left
            // open by the first call; opening a new slot would put two negative counts in a row
            // and make the stream longer.
            Compress(source, twice, image, 4, 4);
        } else {
            // In this order the first call ends on a transparent block of row 4 and the second
            // begins with the visible block 0 of row 3, so here the join falls on a change of
            // kind.
            Compress(source, twice, image, 4, 4);
            Compress(source, twice, image, 0, 4);
        }
        // Equal lengths must be established first, since the memcmp below uses the length of the
        // single-call stream for both buffers.
        ASSERT_EQ(twice.Used(), once.Used());
        EXPECT_EQ(std::memcmp(twice.bytes.data(), once.bytes.data(), once.Used()), 0);
        // The open count slot must also lie at the same offset, or a further call would continue
        // the two streams differently.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(twice.count) - twice.bytes.data(),
                  reinterpret_cast<uint8_t*>(once.count) - once.bytes.data());
        const RLEStream stream = once.Read();
        EXPECT_EQ(stream.blocks.size(), 4u * 8u);
        EXPECT_LE(once.Used(), CMixTitle::MaxRLESize(64, 8));
    }
}

TEST(MixTitle, EveryBlockIsAccountedForAndEachVisibleOneIsWhatItsPixelsSay)
{
    // At width 80 a row has five blocks, which gives the row * 5 + b index below. That index holds
    // because the title source is emitted in memory order.
    Bgra image = MixedPicture(80, 6);
    RLEBuffer out(CMixTitle::MaxRLESize(80, 6));
    Compress(Source::Title, out, image);
    const RLEStream stream = out.Read();
    ASSERT_EQ(stream.blocks.size(), 5u * 6u);
    for (unsigned row = 0; row < 6; ++row)
        for (unsigned b = 0; b < 5; ++b) {
            // The expected visibility is worked out from the picture itself, as the largest alpha
            // of the block's 16 pixels.
            int top = 0;
            for (unsigned k = 0; k < 16; ++k)
                top = std::max<int>(top, image.Pixel(16 * b + k, row)[3]);
            const auto& block = stream.blocks[row * 5 + b];
            ASSERT_EQ(block.has_value(), top >= 2) << "row " << row << " block " << b;
            if (!block)
                continue;
            // The comparison is exact: alpha is inverted but not rounded or scaled on its way into
            // the block.
            for (unsigned k = 0; k < 16; ++k)
                ASSERT_EQ((*block)[16 + k], 255 - image.Pixel(16 * b + k, row)[3]);
        }
}

// Alternating visible and transparent blocks cost the most per block.
TEST(MixTitle, TheOutputStaysWithinTheDocumentedBound)
{
    // Seven blocks to a row is odd on purpose: with row * 7 in the condition below, the
    // alternation also continues from the end of one row to the start of the next. An even number
    // with the same parity in each row would behave differently at the row ends.
    Bgra image(16 * 7, 5);
    for (unsigned row = 0; row < 5; ++row)
        for (unsigned x = 0; x < image.width; ++x)
            if ((x / 16 + row * 7) % 2 == 0)
                image.Set(x, row, 9, 9, 9, 200);
    RLEBuffer out(CMixTitle::MaxRLESize(image.width, 5));
    Compress(Source::Title, out, image);
    // All 35 blocks are runs of their own. The 18 visible ones make the stream 18 x 48 + 35 x 4 =
    // 1004 bytes long.
    EXPECT_EQ(out.Read().counts.size(), 35u);
    EXPECT_LE(out.Used(), CMixTitle::MaxRLESize(image.width, 5));
    // The buffer was filled with 0xCD when it was created, so any other value behind the stream is
    // a stray write.
    for (size_t i = out.Used(); i < out.bytes.size(); ++i)
        ASSERT_EQ(out.bytes[i], 0xCD) << "written past the stream at " << i;
}

// Opaque pixels through the straight routine against libswscale's BGRA to
// YUV 4:4:4 with BT.601 studio-range coefficients (ITU-R BT.601-7, 2.5.3).
TEST(MixTitle, LumaOfOpaquePixelsAgreesWithLibswscaleWithinOne)
{
    const unsigned width = 64, height = 8;
    Bgra image(width, height);
    auto& rng = qvts::test_rng();
    // Alpha 255 makes every block visible and leaves luma as it is after multiplying, (Y x 255 +
    // 128) / 255 = Y, so the stream can be compared with a plain conversion.
    for (unsigned row = 0; row < height; ++row)
        for (unsigned x = 0; x < width; ++x)
            image.Set(x, row, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                      255);
    RLEBuffer out(CMixTitle::MaxRLESize(width, height));
    Compress(Source::Straight, out, image);
    const RLEStream stream = out.Read();
    ASSERT_EQ(stream.blocks.size(), size_t{width / 16 * height});

    // Source and destination sizes are equal and 4:4:4 keeps all samples, so no scaling enters the
    // comparison. The rounding flags ask for accurate, reproducible arithmetic in place of faster
    // approximations.
    SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV444P,
                                     SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    ASSERT_NE(sws, nullptr);
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    // The 1 marks the RGB input as full range and the 0 the YUV output as studio range. Brightness
    // 0 with contrast and saturation at 1 << 16, which is 1.0 in 16.16 fixed point, leaves the
    // values unadjusted.
    ASSERT_GE(sws_setColorspaceDetails(sws, bt601, 1, bt601, 0, 0, 1 << 16, 1 << 16), 0);
    std::vector<uint8_t> y(size_t{width} * height), u(y.size()), v(y.size());
    const uint8_t* srcPlanes[1] = {image.bytes.data()};
    const int srcStrides[1] = {image.stride};
    uint8_t* dstPlanes[3] = {y.data(), u.data(), v.data()};
    const int dstStrides[3] = {static_cast<int>(width), static_cast<int>(width), static_cast<int>(width)};
    ASSERT_EQ(sws_scale(sws, srcPlanes, srcStrides, 0, static_cast<int>(height), dstPlanes, dstStrides),
              static_cast<int>(height));
    sws_freeContext(sws);

    for (unsigned i = 0; i < height; ++i) {
        // The reference planes are in memory order, the stream is not: with eight rows, emitted
        // row 0 is compared with stored row 7.
        const unsigned row = height - 1 - i;  // emitted from the last stored row
        for (unsigned b = 0; b < width / 16; ++b)
            for (unsigned k = 0; k < 16; ++k)
                ASSERT_NEAR((*stream.blocks[i * (width / 16) + b])[k], y[row * width + 16 * b + k], 1)
                    << "row " << row << " pixel " << 16 * b + k << " seed " << qvts::test_seed();
    }
}

// Widths that are not a multiple of 16 keep ceil(width / 16) blocks per
// row: the last block's pixels past the width count as transparent and are
// never read, here with the last row's end against an inaccessible page.
TEST(MixTitle, APartialLastBlockIsPaddedAndNothingPastTheRowIsRead)
{
    // These widths leave 1, 15, 4 and 1 pixels in the last block, covering the smallest and
    // largest partial fill, with one, two and three blocks to a row.
    for (unsigned width : {1u, 15u, 20u, 33u}) {
        const unsigned height = 3;
        const unsigned blocks = (width + 15) / 16;
        for (bool negative : {false, true}) {
            qvts::GuardedPlane plane(size_t{width} * 4, height, 12, negative, qvts::kEndAtGuard);
            for (unsigned row = 0; row < height; ++row)
                for (unsigned x = 0; x < width; ++x) {
                    uint8_t* p = plane.row(row) + 4 * x;
                    // Opaque white stands out from the padding: a real pixel gives luma 235 and
                    // inverted alpha 0, a padded one 0 and 255.
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
            const std::string label = "width " + std::to_string(width) + (negative ? " bottom-up" : "");
            CMixTitle mix;
            for (Source source : {Source::Title, Source::Straight}) {
                RLEBuffer out(CMixTitle::MaxRLESize(width, height));
                const int stride = static_cast<int>(plane.stride());
                if (source == Source::Title)
                    mix.CompressToMultiplyedRLEBuffer(&out.output, plane.origin(), width, height, stride, &out.count);
                else if (!negative)
                    mix.CompressBGRAToMultiplyedRLEBuffer(&out.output, plane.origin(), width, height, stride,
                                                          &out.count);
                else
                    continue;  // straight BGRA takes positive strides only
                const RLEStream stream = out.Read();
                ASSERT_EQ(stream.blocks.size(), size_t{blocks} * height) << label;
                // All rows hold the same pixels, so the final block of the stream is a partial one
                // whichever row order the source uses.
                const auto& last = *stream.blocks.back();
                for (unsigned k = 0; k < 16; ++k) {
                    // For width 20 there are two blocks, so 16 + k < 20 holds for k = 0 to 3 and
                    // the remaining twelve pixels must be padding.
                    const bool inside = (blocks - 1) * 16 + k < width;
                    EXPECT_EQ(last[k], inside ? 235 : 0) << label << " pixel " << k;
                    EXPECT_EQ(last[16 + k], inside ? 0 : 255) << label << " pixel " << k;
                }
            }
            // Rows are packed at 48 bytes a block, so the seven spare bytes lie directly behind
            // the last row and show a write past the end.
            std::vector<uint8_t> buffer(size_t{48} * blocks * height + 7, 0xCD);
            // This routine runs for both signs of the stride; the skip above concerns the straight
            // stream alone.
            mix.CompressBGRAToMultiplyedBuffer(buffer.data(), plane.origin(), width, height,
                                               static_cast<int>(48 * blocks), static_cast<int>(plane.stride()));
            EXPECT_EQ(buffer[48 * (blocks - 1)], 235) << label << ": the last block's first pixel";
            // Pixel 15 of the last block is padding for all four widths, even for 15, whose last
            // real pixel is number 14. Offset 31 below is the inverted alpha of the same pixel.
            EXPECT_EQ(buffer[48 * (blocks - 1) + 15], 0) << label << ": its padded last pixel";
            EXPECT_EQ(buffer[48 * (blocks - 1) + 31], 255) << label;
            for (size_t i = buffer.size() - 7; i < buffer.size(); ++i)
                EXPECT_EQ(buffer[i], 0xCD) << label;
            EXPECT_TRUE(plane.canaries_intact()) << label;
        }
    }
}

TEST(MixTitle, TheBlockBufferStoresNegativeChromaAsZero)
{
    // Colours above their alpha, which a broken title can carry: blue 255
    // with alpha 2 drives Cr below zero.
    Bgra image(16, 2);
    image.Fill(255, 0, 0, 2);
    RLEBuffer out(1024);
    Compress(Source::Title, out, image);
    // Offset 40 is the first Cr byte of the block.
    const int rle = (*out.Read().blocks.at(0))[40];
    // t = (28770 x 0 - 24117 x 0 - 4653 x 510 + 32768) >> 16 = -36; -18 + 1.
    EXPECT_EQ(rle, static_cast<uint8_t>(-17)) << "the stream keeps the low 8 bits";

    // The stride of 64 exceeds the 48 bytes of a block, so each row ends in a 16-byte gap that
    // must keep its 0xCD.
    std::vector<uint8_t> buffer(2 * 64, 0xCD);
    CMixTitle().CompressBGRAToMultiplyedBuffer(buffer.data(), image.bytes.data(), 16, 2, 64, image.stride);
    for (unsigned row = 0; row < 2; ++row) {
        EXPECT_EQ(buffer[row * 64 + 40], 0) << "the block buffer stores it as 0";
        EXPECT_EQ(buffer[row * 64 + 48], 0xCD) << "rows lie at the destination stride";
    }

    // A width or height of zero must write nothing at all; each is tried with the other dimension
    // valid.
    std::vector<uint8_t> untouched(64, 0xCD);
    CMixTitle().CompressBGRAToMultiplyedBuffer(untouched.data(), image.bytes.data(), 0, 2, 64, image.stride);
    CMixTitle().CompressBGRAToMultiplyedBuffer(untouched.data(), image.bytes.data(), 16, 0, 64, image.stride);
    EXPECT_EQ(untouched, std::vector<uint8_t>(64, 0xCD));
}

TEST(MixTitle, Y16AKeepsItsOwnScaling)
{
    // One opaque block of luma 235, chroma 128, and one with alpha 1.
    std::vector<uint8_t> y16a(96);
    for (int k = 0; k < 16; ++k) {
        y16a[k] = 235;
        y16a[16 + k] = 255;
        y16a[48 + 16 + k] = 1;
    }
    for (int j = 32; j < 48; ++j)
        y16a[j] = 128;
    RLEBuffer out(1024);
    // The width is given in pixels but the stride in bytes of block data: 32 pixels are two
    // blocks, hence 96.
    CMixTitle().CompressY16AToMultiplyedRLEBuffer(&out.output, y16a.data(), 32, 1, 96, &out.count);
    const RLEStream stream = out.Read();
    ASSERT_EQ(stream.blocks.size(), 2u);
    ASSERT_FALSE(stream.blocks[1].has_value());
    const auto& block = *stream.blocks[0];
    // The shift divides by 256, not 255, so even an opaque pixel loses a step: 235 becomes 234,
    // and chroma (128 x 255) >> 8 becomes 127. The BGRA routines keep 235 and 128, so sharing
    // their scaling would change this output.
    EXPECT_EQ(block[0], 234) << "(235 x 255) >> 8";
    EXPECT_EQ(block[16], 0);
    EXPECT_EQ(block[32], 127);
    EXPECT_EQ(block[40], 127);
}

}  // namespace
