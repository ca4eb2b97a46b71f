// Y16 and Y16A block images to BGRA, and the gamma tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "CYUVConverter.h"
#include "CYUVConverterGamma.h"
#include "qv_test_system/guarded_buffer.h"

namespace {

using qvcvi::CYUVConverter;
using qvcvi::CYUVConverterGamma;

// A block image of w x h pixels, blocks of 32 (Y16) or 48 (Y16A) bytes.
struct BlockImage {
    // Chroma follows luma at byte 16, or alpha at byte 32. The width must be a multiple of 16, as
    // w / 16 drops the rest. The pitch is computed from blockSize and the vector from pitch, so
    // the members have to stay declared in that order.
    BlockImage(uint32_t w, uint32_t h, bool alpha)
        : width(w), height(h), blockSize(alpha ? 48 : 32), chroma(alpha ? 32 : 16), pitch(w / 16 * blockSize),
          bytes(static_cast<size_t>(pitch) * h)
    {
    }
    // Whole blocks first, then the place in the block: pixel 17 of row 0 is byte 48 + 1 = 49 in
    // Y16A and 32 + 1 = 33 in Y16.
    uint8_t& Y(uint32_t x, uint32_t y) { return bytes[y * pitch + x / 16 * blockSize + x % 16]; }
    // Valid for Y16A images alone; in Y16 the same offset is chroma.
    uint8_t& A(uint32_t x, uint32_t y) { return bytes[y * pitch + x / 16 * blockSize + 16 + x % 16]; }
    // Chroma of the pair holding pixel x.
    uint8_t& U(uint32_t x, uint32_t y) { return bytes[y * pitch + x / 16 * blockSize + chroma + x % 16 / 2]; }
    // The 8 V bytes come right after the 8 U bytes. Pixel 17 of a Y16 row is in pair 0 of block 1,
    // so its V is byte 32 + 16 + 8 = 56.
    uint8_t& V(uint32_t x, uint32_t y) { return bytes[y * pitch + x / 16 * blockSize + chroma + 8 + x % 16 / 2]; }

    uint32_t width, height;
    int32_t blockSize, chroma, pitch;
    std::vector<uint8_t> bytes;
};

// Channels are held as int so that a failure prints numbers, not characters.
struct Bgra {
    int b, g, r, a;
    bool operator==(const Bgra&) const = default;
};

// Found by the test framework through the type's namespace, it makes a mismatch print as
// (b,g,r,a).
std::ostream& operator<<(std::ostream& os, const Bgra& p)
{
    return os << "(" << p.b << "," << p.g << "," << p.r << "," << p.a << ")";
}

// Runs a new converter with no padding between output rows. The output starts as 0xEE, so pixels
// the converter skips do not look like black.
std::vector<uint8_t> Convert(BlockImage& image, bool alpha)
{
    std::vector<uint8_t> out(static_cast<size_t>(image.width) * 4 * image.height, 0xEE);
    CYUVConverter converter;
    if (alpha)
        converter.ConvertY16AToBGRA(out.data(), image.bytes.data(), image.width, image.height, image.width * 4,
                                    image.pitch);
    else
        converter.ConvertY16ToBGRA(out.data(), image.bytes.data(), image.width, image.height, image.width * 4,
                                   image.pitch);
    return out;
}

// The row counts from the start of the output, where the converter puts the image's last row. The
// tests that use this have a single row, for which both orders agree.
Bgra At(const std::vector<uint8_t>& out, uint32_t width, uint32_t x, uint32_t row)
{
    const uint8_t* p = &out[(static_cast<size_t>(row) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(YUVConverter, KnownPixels)
{
    struct Case {
        int y, u, v, a;
        Bgra expected;
        const char* why;
    };
    // Each channel is summed, 0.5 is added, and the result is clamped and truncated. Third row:
    // luma gives 112 x 1.164 = 130.368; G is 130.368 - 127 x 0.392 + 0.5 = 81.084, so 81, and B
    // adds 127 x 2.017, passes 255 and stays there.
    const Case cases[] = {
        {16, 128, 128, 255, {0, 0, 0, 255}, "black: 0.5 truncated"},
        {235, 128, 128, 255, {255, 255, 255, 255}, "white: 219 x 1.164 + 0.5 = 255.416, above 255"},
        {128, 255, 128, 255, {255, 81, 130, 255}, "B 387.027 saturates, G 81.084, R 130.868"},
        {0, 0, 0, 255, {0, 136, 0, 255}, "below black: B and R clamp to 0, G = -18.624 + 50.176 + 104.064 + 0.5"},
        {128, 128, 128, 77, {130, 130, 130, 77}, "Y16A keeps each pixel's alpha"},
    };
    for (const Case& c : cases)
        for (bool alpha : {false, true}) {
            BlockImage image(32, 1, alpha);
            // All pairs get the same chroma, so the averaging for odd pixels changes nothing and
            // all 32 pixels must agree.
            for (uint32_t x = 0; x < 32; ++x) {
                image.Y(x, 0) = static_cast<uint8_t>(c.y);
                image.U(x, 0) = static_cast<uint8_t>(c.u);
                image.V(x, 0) = static_cast<uint8_t>(c.v);
                if (alpha)
                    image.A(x, 0) = static_cast<uint8_t>(c.a);
            }
            const std::vector<uint8_t> out = Convert(image, alpha);
            // Y16 carries no alpha and comes out opaque; this matters for the last case, whose 77
            // applies to Y16A alone.
            Bgra expected = c.expected;
            if (!alpha)
                expected.a = 255;
            for (uint32_t x = 0; x < 32; ++x)
                ASSERT_EQ(At(out, 32, x, 0), expected) << c.why << (alpha ? " Y16A" : " Y16") << " pixel " << x;
        }
}

// The odd pixel of a pair averages its chroma with the next pair's, across
// a block border too; the last pair of a row has no next and uses its own.
TEST(YUVConverter, OddPixelsTakeTheNextPairsChroma)
{
    // Black luma keeps blue below saturation: B = (u - 128) x 2.017 + 0.5.
    BlockImage image(32, 1, false);
    for (uint32_t x = 0; x < 32; ++x) {
        image.Y(x, 0) = 16;
        image.V(x, 0) = 128;
    }
    // U rises by 4 from pair to pair, from 128 to 188, so each average lies 2 above the pair's own
    // value and gives a different blue.
    for (uint32_t x = 0; x < 32; x += 2)
        image.U(x, 0) = static_cast<uint8_t>(128 + 2 * x);  // U of pair x / 2
    const std::vector<uint8_t> out = Convert(image, false);
    auto blue = [](double u) { return static_cast<int>((u - 128) * 2.017 + 0.5); };
    for (uint32_t x = 0; x < 32; ++x) {
        const int pair = static_cast<int>(x / 2);
        const int own = 128 + 4 * pair;
        // Pair 15 is the last of the row, so it is averaged with itself.
        const int next = pair == 15 ? own : own + 4;
        const double u = x % 2 ? (own + next) * 0.5 : own;
        EXPECT_EQ(At(out, 32, x, 0).b, blue(u)) << "pixel " << x;
    }
    // The pixel at the block border: (U[7] + next block's U[0]) / 2.
    EXPECT_EQ(At(out, 32, 15, 0).b, blue((156 + 160) * 0.5));
    // The row's last pixel: U[7] of the last block alone.
    EXPECT_EQ(At(out, 32, 31, 0).b, blue(188));
}

TEST(YUVConverter, WritesRowsBottomUpAndStaysInsideThePitch)
{
    const uint32_t width = 48, height = 3;
    BlockImage image(width, height, false);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t x = 0; x < width; ++x) {
            // Luma 16, 116 and 216 in turn; the last gives 200 x 1.164 + 0.5 = 233.3, so 233.
            // Three distinct greys identify the rows after the flip.
            image.Y(x, row) = static_cast<uint8_t>(16 + 100 * row);  // grey 0, 116, 233
            image.U(x, row) = 128;
            image.V(x, row) = 128;
        }
    // Rows with padding between them and the last one against a guard page.
    qvts::GuardedPlane plane(width * 4, height, 24, false, qvts::kEndAtGuard);
    plane.fill(0xEE);
    // The destination pitch is the plane's own and not width x 4, so each step between rows has to
    // use it.
    CYUVConverter().ConvertY16ToBGRA(plane.origin(), image.bytes.data(), width, height,
                                     static_cast<int32_t>(plane.stride()), image.pitch);
    EXPECT_TRUE(plane.canaries_intact());
    const int grey[3] = {0, 116, 233};
    // Source row 0 is expected in the last output row, row 2.
    for (uint32_t row = 0; row < height; ++row)
        EXPECT_EQ(plane.row(height - 1 - row)[0], grey[row]) << "source row " << row;
}

TEST(YUVConverter, WidthZeroWritesNothing)
{
    qvts::GuardedBuffer buffer(64);
    // A block of no bytes right at the guard, so that even a single byte written at dst is caught.
    uint8_t* dst = buffer.place(0, qvts::kEndAtGuard);
    uint8_t src[48] = {};
    // The height is 4 in both calls, so the rows are still there and it is the empty width that
    // must stop the writing.
    CYUVConverter().ConvertY16ToBGRA(dst, src, 0, 4, 0, 32);
    // 15 pixels hold no whole block, so this width counts as zero.
    CYUVConverter().ConvertY16AToBGRA(dst, src, 15, 4, 0, 48);
    EXPECT_TRUE(buffer.canaries_intact());
}

// Y16 repacked as UYVY, rows reversed, converted by libswscale with BT.601
// studio-range coefficients (ITU-R BT.601-7, 2.5.2) and accurate rounding.
// Chroma is constant along each row, so both sides see the same chroma for
// every pixel whatever their chroma filters do. Samples stay within the
// studio ranges (luma 16..235, chroma 16..240): far outside them libswscale's
// full-chroma path wraps instead of clamping; the known-pixel table covers
// the clamps.
TEST(YUVConverter, AgreesWithLibswscaleWithinTwo)
{
    const int width = 64, height = 16;
    // The shared generator has a seed, which the last check prints so that a failing image can be
    // made again.
    auto& rng = qvts::test_rng();
    BlockImage image(width, height, false);
    std::vector<uint8_t> uyvy(static_cast<size_t>(width) * 2 * height);
    for (int row = 0; row < height; ++row) {
        const uint8_t u = static_cast<uint8_t>(16 + rng() % 225);
        const uint8_t v = static_cast<uint8_t>(16 + rng() % 225);
        // The converter writes its rows bottom-up and libswscale keeps their order, so the packed
        // copy is stored reversed to line both outputs up byte for byte.
        uint8_t* packed = &uyvy[static_cast<size_t>(height - 1 - row) * width * 2];
        for (int x = 0; x < width; ++x) {
            const uint8_t y = static_cast<uint8_t>(16 + rng() % 220);
            image.Y(x, row) = y;
            image.U(x, row) = u;
            image.V(x, row) = v;
            // In UYVY each pixel is a chroma byte and then its luma: U for even pixels, V for odd
            // ones.
            packed[2 * x] = x % 2 ? v : u;
            packed[2 * x + 1] = y;
        }
    }
    const std::vector<uint8_t> ours = Convert(image, false);

    // The sizes are equal, so nothing is scaled and only the format changes.
    SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_UYVY422, width, height, AV_PIX_FMT_BGRA,
                                     SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_BITEXACT, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(sws, nullptr);
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    // The 0 and 1 after the tables select studio-range input and full-range output; then come
    // brightness 0 and contrast and saturation of 1.0 in 16.16 fixed point. A negative result
    // means the settings were not taken, and the comparison would then be against other
    // coefficients.
    ASSERT_GE(sws_setColorspaceDetails(sws, bt601, 0, bt601, 1, 0, 1 << 16, 1 << 16), 0);
    std::vector<uint8_t> theirs(static_cast<size_t>(width) * 4 * height);
    const uint8_t* srcPlanes[1] = {uyvy.data()};
    const int srcStrides[1] = {width * 2};
    uint8_t* dstPlanes[1] = {theirs.data()};
    const int dstStrides[1] = {width * 4};
    // sws_scale returns the number of output rows, so anything but the height means an incomplete
    // image.
    ASSERT_EQ(sws_scale(sws, srcPlanes, srcStrides, 0, height, dstPlanes, dstStrides), height);
    sws_freeContext(sws);

    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        // Every fourth byte is alpha, which must be exactly 255; the tolerance is for the colours.
        if (i % 4 == 3) {
            ASSERT_EQ(ours[i], 255);
            continue;
        }
        // Reports just the first byte that is off by more than 2: worst is updated after this
        // test, and from then on it exceeds 2.
        if (std::abs(ours[i] - theirs[i]) > 2 && worst <= 2)
            ADD_FAILURE() << "byte " << i << ": " << int(ours[i]) << " vs " << int(theirs[i]);
        worst = std::max(worst, std::abs(ours[i] - theirs[i]));
    }
    EXPECT_LE(worst, 2) << "seed " << qvts::test_seed();
}

TEST(YUVConverterGamma, TableEntries)
{
    CYUVConverterGamma gamma;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(gamma.GammaTable()[i], i) << "a new converter has the identity";
    struct Case {
        double gamma;
        int entry128;
    };
    // round(255 x (128 / 255)^gamma)
    for (const Case& c : {Case{2.2, 56}, Case{2.8, 37}, Case{1.0, 128}, Case{0.5, 181}}) {
        ASSERT_TRUE(gamma.SetGamma(c.gamma));
        EXPECT_EQ(gamma.GammaTable()[128], c.entry128) << c.gamma;
        EXPECT_EQ(gamma.GammaTable()[0], 0) << c.gamma;
        EXPECT_EQ(gamma.GammaTable()[255], 255) << c.gamma;
        // Rounding may give neighbours the same entry but must not make the table fall anywhere.
        for (int i = 1; i < 256; ++i)
            ASSERT_LE(gamma.GammaTable()[i - 1], gamma.GammaTable()[i]) << c.gamma << " rises at " << i;
    }
    // Set after other gammas, so the identity has to be computed again and can't be left over from
    // construction.
    ASSERT_TRUE(gamma.SetGamma(1.0));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(gamma.GammaTable()[i], i) << "1.0 is the identity";

    // Extreme but valid gammas stay inside 0..255 (the sanitizers watch the
    // double-to-byte conversions).
    ASSERT_TRUE(gamma.SetGamma(1e-300));
    EXPECT_EQ(gamma.GammaTable()[0], 0);
    EXPECT_EQ(gamma.GammaTable()[1], 255);
    // The other extreme: 254 / 255 to this power underflows to 0, while 1 stays 1 whatever the
    // power.
    ASSERT_TRUE(gamma.SetGamma(1e300));
    EXPECT_EQ(gamma.GammaTable()[254], 0);
    EXPECT_EQ(gamma.GammaTable()[255], 255);
}

TEST(YUVConverterGamma, RefusesGammasThatAreNotPositiveAndFinite)
{
    CYUVConverterGamma gamma;
    // Starts from 2.2 and not from the identity, so a refusal that falls back to the identity
    // table would be noticed.
    ASSERT_TRUE(gamma.SetGamma(2.2));
    const auto before = gamma.GammaTable();
    // -0.0 compares equal to 0.0, so a test of the sign bit is not what decides. NaN makes every
    // comparison false, so a check for gamma <= 0 would let it in.
    for (double bad : {0.0, -0.0, -2.2, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(gamma.SetGamma(bad)) << bad;
        EXPECT_EQ(gamma.GammaTable(), before) << bad;
    }
}

// Each converter has its own table: one client's gamma never reaches another's.
TEST(YUVConverterGamma, TablesBelongToTheirConverter)
{
    CYUVConverterGamma first;
    ASSERT_TRUE(first.SetGamma(2.2));
    // Created after the first has its gamma, since a shared table would be reset to the identity
    // by this constructor.
    CYUVConverterGamma second;
    EXPECT_EQ(first.GammaTable()[128], 56) << "a new converter leaves the others alone";
    EXPECT_EQ(second.GammaTable()[128], 128);
    // The other direction: setting the second must not reach the first, which is checked again
    // below.
    ASSERT_TRUE(second.SetGamma(2.8));
    EXPECT_EQ(first.GammaTable()[128], 56);
}

TEST(YUVConverterGamma, CorrectsColoursNotAlpha)
{
    // Random bytes in the Y16A layout give varied alpha, so a table wrongly applied to it would
    // show.
    BlockImage image(32, 2, true);
    auto& rng = qvts::test_rng();
    qvts::fill_random(image.bytes.data(), image.bytes.size(), rng);
    const std::vector<uint8_t> plain = Convert(image, true);

    CYUVConverterGamma gamma;
    ASSERT_TRUE(gamma.SetGamma(2.2));
    std::vector<uint8_t> corrected(plain.size());
    // The same size and pitches as Convert uses, so byte i means the same channel of the same
    // pixel in both outputs.
    gamma.ConvertY16AToBGRA(corrected.data(), image.bytes.data(), 32, 2, 32 * 4, image.pitch);
    for (size_t i = 0; i < plain.size(); ++i) {
        // The table is applied to the finished colour bytes, so looking up the plain output gives
        // the exact value and no tolerance is needed.
        const int expected = i % 4 == 3 ? plain[i] : gamma.GammaTable()[plain[i]];
        ASSERT_EQ(corrected[i], expected) << "byte " << i;
    }
}

}  // namespace
