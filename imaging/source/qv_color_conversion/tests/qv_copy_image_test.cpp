// Image and plane copies: block or rows by pitch, every plane of the format,
// regions, the refusals, and the widening entry point.
#include <gtest/gtest.h>

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_expand/qv_expand_families.h"

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Owns the pixel buffer and the image that points into it. The plane pointers refer to this
// object's own bytes, so a copied Frame would still describe the first one's buffer.
struct Frame {
    std::vector<unsigned char> bytes;
    IMAGE image{};

    Frame(eColorFormat format, uint32_t width, uint32_t height, ptrdiff_t pitch, unsigned char fill)
    {
        image.format = {format, {width, height}, 0, 0, DEFAULT};
        // Twice the tight size plus two full pitches per row leaves slack for wide pitches. The
        // pitch is cast to unsigned here, so it must not be negative.
        bytes.assign(qvGetImageSize(&image.format) * 2 + size_t(pitch) * height * 2, fill);
        // EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(qvSetUpImageByPitch(&image, bytes.data(), pitch), QV_STATUS_OK);
    }
    void number()
    {
        // The i / 251 term breaks the 256-byte period of i * 7: bytes 0 and 256 get 0 and 1
        // instead of both 0. Without it, rows 256 bytes apart would look alike and a copy from the
        // wrong row could pass.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    }
    const unsigned char* at(size_t plane, uint32_t row, size_t x) const
    {
        return static_cast<const unsigned char*>(image.pvPlane[plane]) + ptrdiff_t(row) * image.planeStride[plane] + x;
    }
};

// Every byte of a plane's rows equal, every byte between rows untouched.
void expect_plane_copied(const Frame& d, const Frame& s, size_t plane, size_t width, uint32_t height,
                         unsigned char fill)
{
    // A fatal failure in here returns from this helper only; the calling test goes on to its next
    // statement.
    for (uint32_t r = 0; r < height; ++r) {
        ASSERT_EQ(std::memcmp(d.at(plane, r, 0), s.at(plane, r, 0), width), 0) << "plane " << plane << " row " << r;
        const ptrdiff_t pad = d.image.planeStride[plane] - ptrdiff_t(width);
        // A pitch equal to the width gives no padding and skips the loop. What follows the last
        // row is not checked.
        for (ptrdiff_t x = 0; x < pad && r + 1 < height; ++x)
            ASSERT_EQ(*d.at(plane, r, width + x), fill) << "padding of plane " << plane << " row " << r;
    }
}

TEST(CopyImage, PackedFrameInOneBlockOrRowByRow)
{
    // 1440 is 720 pixels of two bytes, the same as the source pitch, so the rows lie without gaps.
    // 1536 leaves 96 bytes after each row, which one block copy would overwrite.
    for (const ptrdiff_t destinationPitch : {ptrdiff_t{1440}, ptrdiff_t{1536}}) {
        Frame s(QV_FORMAT_UYVY, 720, 576, 1440, 0);
        s.number();
        Frame d(QV_FORMAT_UYVY, 720, 576, destinationPitch, 0xA5);
        ASSERT_EQ(qvCopyImage(&d.image, &s.image), QV_STATUS_OK);
        expect_plane_copied(d, s, 0, 1440, 576, 0xA5);
    }
}

// Odd sizes: the last pixel's pair and the last luma row's chroma row are
// part of the picture and travel with it.
TEST(CopyImage, OddSizesCopyTheLastPairAndTheLastChromaRow)
{
    // Half of 722 is 361, just enough for a chroma row of the odd width.
    Frame s(QV_FORMAT_I420, 721, 577, 722, 0);
    s.number();
    Frame d(QV_FORMAT_I420, 721, 577, 768, 0x5A);
    ASSERT_EQ(qvCopyImage(&d.image, &s.image), QV_STATUS_OK);
    expect_plane_copied(d, s, 0, 721, 577, 0x5A);
    expect_plane_copied(d, s, 1, 361, 289, 0x5A); // (721 + 1) / 2 by (577 + 1) / 2
    expect_plane_copied(d, s, 2, 361, 289, 0x5A);

    Frame ps(QV_FORMAT_UYVY, 721, 3, 1444, 0);
    ps.number();
    Frame pd(QV_FORMAT_UYVY, 721, 3, 1536, 0xA5);
    ASSERT_EQ(qvCopyImage(&pd.image, &ps.image), QV_STATUS_OK);
    expect_plane_copied(pd, ps, 0, 361 * 4, 3, 0xA5); // 361 pairs of four bytes

    // A pitch that leaves no room for the last pair or chroma sample is
    // refused, never copied past its rows.
    Frame odd(QV_FORMAT_I420, 721, 577, 721, 0);
    // The narrow image is tried as source, then as destination, as either side can be too tight.
    EXPECT_EQ(qvCopyImage(&d.image, &odd.image), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(qvCopyImage(&odd.image, &s.image), QV_ERROR_BAD_SIZE);
    // 1442 is 721 pixels of two bytes, two short of the 1444 that 361 whole pairs take.
    Frame cut(QV_FORMAT_UYVY, 721, 3, 1442, 0);
    EXPECT_EQ(qvCopyImage(&pd.image, &cut.image), QV_ERROR_BAD_SIZE);
}

TEST(CopyImage, I420CopiesItsThreePlanes)
{
    Frame s(QV_FORMAT_I420, 720, 576, 720, 0);
    s.number();
    Frame d(QV_FORMAT_I420, 720, 576, 768, 0x5A);
    ASSERT_EQ(qvCopyImage(&d.image, &s.image), QV_STATUS_OK);
    expect_plane_copied(d, s, 0, 720, 576, 0x5A);
    expect_plane_copied(d, s, 1, 360, 288, 0x5A);
    expect_plane_copied(d, s, 2, 360, 288, 0x5A);
}

TEST(CopyImage, Refusals)
{
    // b differs from a only in format and c only in height and fill, so each refusal has a single
    // cause.
    Frame a(QV_FORMAT_UYVY, 64, 8, 128, 0), b(QV_FORMAT_YUY2, 64, 8, 128, 0), c(QV_FORMAT_UYVY, 64, 6, 128, 0x11);
    EXPECT_EQ(qvCopyImage(&a.image, &b.image), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(qvCopyImage(&c.image, &a.image), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(qvCopyImage(nullptr, &a.image), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvCopyImage(&a.image, nullptr), QV_ERROR_NULL_POINTER);
    IMAGE none = a.image;
    none.format.colorFormat = QV_FORMAT_NONE;
    // The heights differ too, 6 against 8, yet the format is what gets reported.
    EXPECT_EQ(QuovantSoftware::qvCopyImage_8u(&c.image, &none), QV_ERROR_BAD_FORMAT);
    // c was the destination of two refused copies, so its whole buffer must still hold the fill.
    for (unsigned char byte : c.bytes)
        ASSERT_EQ(byte, 0x11);
}

TEST(CopyImage, DestinationWithoutAPlaneIsRefusedWhole)
{
    Frame s(QV_FORMAT_I420, 32, 8, 32, 0);
    s.number();
    for (const bool nullPlane : {true, false}) {
        Frame d(QV_FORMAT_I420, 32, 8, 32, 0x33);
        // A copy of the descriptor alone: it still points into d.bytes, so any write through it
        // shows up below.
        IMAGE lacking = d.image;
        if (nullPlane)
            lacking.pvPlane[2] = nullptr;
        else
            lacking.format.colorFormat = QV_FORMAT_Y400; // one plane: pitch 0 for the others
        EXPECT_EQ(QuovantSoftware::qvCopyImage_8u(&lacking, &s.image), QV_ERROR_BAD_FORMAT);
        // Luma is intact as well, so the planes have to be checked before the first one is
        // written.
        for (unsigned char byte : d.bytes)
            ASSERT_EQ(byte, 0x33);
    }
    // Relabelled as Y400 the source copies its luma plane alone.
    Frame d(QV_FORMAT_I420, 32, 8, 32, 0x33);
    IMAGE luma = s.image;
    luma.format.colorFormat = QV_FORMAT_Y400;
    // The formats differ here and the copy still succeeds: this entry point takes the planes to
    // copy from the source's format.
    ASSERT_EQ(QuovantSoftware::qvCopyImage_8u(&d.image, &luma), QV_STATUS_OK);
    expect_plane_copied(d, s, 0, 32, 8, 0x33);
    EXPECT_EQ(*d.at(1, 0, 0), 0x33);
}

TEST(CopyImage, RegionOfI420)
{
    Frame s(QV_FORMAT_I420, 128, 128, 128, 0);
    s.number();
    Frame d(QV_FORMAT_I420, 96, 96, 96, 0x77);
    // Destination rectangle first, then source, each as x, y, width, height. Luma comes from (16,
    // 16) and chroma, at half scale, from (8, 8) with 32 by 32 samples.
    ASSERT_EQ(qvCopyImageRegion(&d.image, &s.image, {0, 0, 64, 64}, {16, 16, 64, 64}), QV_STATUS_OK);
    for (size_t p = 0; p < 3; ++p) {
        const uint32_t scale = p == 0 ? 1 : 2, rows = 64 / scale, cols = 64 / scale;
        for (uint32_t r = 0; r < 96 / scale; ++r)
            for (uint32_t x = 0; x < 96 / scale; ++x) {
                // Outside the copied rectangle the fill must survive: in plane 1, row 0 column 0
                // expects source row 8 column 8, while row 32 expects 0x77.
                const unsigned char want = r < rows && x < cols ? *s.at(p, r + 16 / scale, x + 16 / scale) : 0x77;
                ASSERT_EQ(*d.at(p, r, x), want) << "plane " << p << " row " << r << " x " << x;
            }
    }
    // An odd x has no whole chroma position. The next call keeps everything even, so only the
    // unequal heights, 64 and 62, are at fault.
    EXPECT_EQ(qvCopyImageRegion(&d.image, &s.image, {0, 0, 64, 64}, {17, 16, 64, 64}), QV_ERROR_BAD_SIZE_ALIGN);
    EXPECT_EQ(qvCopyImageRegion(&d.image, &s.image, {0, 0, 64, 64}, {16, 16, 64, 62}), QV_ERROR_BAD_SIZE);
}

TEST(CopyImage, NegativePitchesAreFollowed)
{
    // Bottom-up planes: row r at the plane pointer plus r times the pitch.
    std::vector<unsigned char> src(8 * 40), dst(8 * 48, 0x44);
    std::iota(src.begin(), src.end(), 0);
    // Both pointers start at row 7 and step back to row 0. Since both sides run backwards, each
    // row lands at its own index in memory.
    QuovantSoftware::qvCopyPlane_8u(dst.data() + 7 * 48, -48, src.data() + 7 * 40, -40, 40, 8);
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(dst[r * 48 + x], x < 40 ? src[r * 40 + x] : 0x44) << r << "," << x;
    // Both pitches equal to the width but negative: still rows, not a block.
    std::vector<unsigned char> tight(8 * 40, 0);
    // A single block of 320 bytes from offset 280 would run past the end of both buffers.
    QuovantSoftware::qvCopyPlane_8u(tight.data() + 7 * 40, -40, src.data() + 7 * 40, -40, 40, 8);
    EXPECT_EQ(tight, src);
}

TEST(CopyPlaneExpand, BytesGoToTheHighHalf)
{
    const unsigned char in[] = {0x01, 0x80, 0xFF};
    uint16_t out[4] = {0x1111, 0x1111, 0x1111, 0x1111};
    // Pitches are in bytes, the width in samples. The fourth word lies within the pitch but beyond
    // the width, so it must keep 0x1111.
    QuovantSoftware::qvCopyPlaneExpand_8u16u(out, sizeof out, in, sizeof in, 3, 1);
    EXPECT_EQ(out[0], 0x0100);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0xFF00);
    EXPECT_EQ(out[3], 0x1111);
}

TEST(CopyPlaneExpand, Y400ToS400AtTheDestinationDepth)
{
    // The depth acts as a left shift of the byte: 0xFF stays 0x00FF at 0, becomes 0x03FC at 2 and
    // 0xFF00 at 8.
    for (const auto& [depth, want] : {std::pair{0, 0x00FF}, std::pair{2, 0x03FC}, std::pair{8, 0xFF00}}) {
        unsigned char luma[2] = {0xFF, 0x00};
        // Nonzero start values make the zero expected from the second pixel proof that it was
        // written.
        uint16_t words[2] = {0x1234, 0x1234};
        IMAGE s{{QV_FORMAT_Y400, {2, 1}, 0, 0, DEFAULT}, {luma}, {2}};
        IMAGE d{{QV_FORMAT_S400, {2, 1}, uint8_t(depth), uint8_t(depth), DEFAULT}, {words}, {4}};
        qv_convert_y400_to_s400_8u16u_namespace::impl::p(&d, &s);
        EXPECT_EQ(words[0], want) << depth;
        EXPECT_EQ(words[1], 0) << depth;
    }
}

} // namespace
