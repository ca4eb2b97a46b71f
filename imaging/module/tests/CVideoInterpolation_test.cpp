// The field interpolation component: the mixing rule, which lines mix with
// which, and the alpha combination it hands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_service_fakes.h"
#include "qv_test_system/guarded_buffer.h"
#include "qvcvi/IVideoInterpolation.h"

namespace {

using qvfakes::FakeServices;

// L lines of n bytes at one pitch; line k holds `first + k` in every byte
// unless filled otherwise.
struct Lines {
    // The vector starts with every byte zero, so a test fills the lines it relies on. Each line
    // takes a full pitch, the last one included.
    Lines(uint32_t n, uint32_t count, int32_t pitch) : n(n), count(count), pitch(pitch), bytes(size_t(pitch) * count) {}
    // The product is formed in size_t, so the pitch has to be positive here.
    uint8_t* Line(uint32_t k) { return &bytes[size_t(k) * pitch]; }
    // Sets the n bytes of the line and leaves the pitch - n bytes after it as they were.
    void FillLine(uint32_t k, uint8_t value) { std::fill(Line(k), Line(k) + n, value); }
    uint32_t n, count;
    int32_t pitch;
    std::vector<uint8_t> bytes;
};

class VideoInterpolation : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::Get().Reset();
        qvcvitest::CreateInProcess<qvcvi::IVideoInterpolation2>(&qvcvi::CreateVideoInterpolationFactory, m_interpolation);
        ASSERT_TRUE(m_interpolation.get() != nullptr);
    }
    // Clears statuses forced by a test, so that a failing combination does not carry over into the
    // next one.
    void TearDown() override { FakeServices::Get().Reset(); }

    // Chooses the method by field, so that each test can run the same data through both. A weight
    // of 256 means all own field, 0 all other field.
    HRESULT Interpolate(bool top, uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t n, uint32_t lines,
                        int32_t pitch, int32_t weight)
    {
        return top ? m_interpolation->InterpolateTopField(dst, own, other, n, lines, pitch, weight)
                   : m_interpolation->InterpolateBottomField(dst, own, other, n, lines, pitch, weight);
    }

    qv::QVSmartPtr<qvcvi::IVideoInterpolation2> m_interpolation;
};

TEST_F(VideoInterpolation, MixesEachByteByTheRule)
{
    struct Case {
        uint8_t own, a, b;
        int32_t weight;
        uint8_t expected;
        const char* why;
    };
    // The rule is avg = (a + b + 1) >> 1, then (avg x (256 - weight) + own x weight + 128) >> 8.
    // The clamped rows are chosen so that a missing clamp shows: weight 300 would give (12 x -44 +
    // 200 x 300 + 128) >> 8 = 232 instead of 200, and weight -7 would give 7 instead of 12.
    const Case cases[] = {
        {100, 50, 51, 128, 76, "average 51: (51 x 128 + 100 x 128 + 128) >> 8"},
        {200, 10, 13, 0, 12, "weight 0: the other field's average, rounded half up"},
        {200, 10, 13, 256, 200, "weight 256 keeps the own byte"},
        {255, 255, 254, 1, 255, "never above 255"},
        {0, 1, 0, 255, 0, "(1 x 1 + 0 + 128) >> 8"},
        {200, 10, 13, 300, 200, "a weight above 256 is taken as 256"},
        {200, 10, 13, -7, 12, "a negative weight is taken as 0"},
    };
    for (const Case& c : cases)
        for (bool top : {true, false}) {
            // Two lines: top mixes own line 1 with other lines 0 and 1; bottom
            // mixes own line 0 with the same two.
            Lines own(8, 2, 16), other(8, 2, 16), dst(8, 2, 16);
            // Both own lines hold the same byte, so the expected value is the same whichever of
            // them is the mixed one.
            own.FillLine(0, c.own);
            own.FillLine(1, c.own);
            other.FillLine(0, c.a);
            other.FillLine(1, c.b);
            ASSERT_EQ(Interpolate(top, dst.bytes.data(), own.bytes.data(), other.bytes.data(), 8, 2, 16, c.weight),
                      S_OK);
            // The top field's first line has no other line above it and the bottom field's last
            // line has none below, so those are copied. With two lines that leaves exactly one
            // mixed line for each field.
            const uint32_t mixed = top ? 1 : 0;
            for (uint32_t x = 0; x < 8; ++x) {
                ASSERT_EQ(dst.Line(mixed)[x], c.expected) << c.why << (top ? " top" : " bottom");
                ASSERT_EQ(dst.Line(1 - mixed)[x], c.own) << c.why << (top ? " top" : " bottom") << ": copied line";
            }
        }
}

// Own line k carries 10 k, other line k carries 100 + 10 k: with weight 0
// each mixed line shows which two other lines it averaged.
TEST_F(VideoInterpolation, EachLineMixesWithTheOtherFieldsLinesBesideIt)
{
    // The pitch is odd and 3 bytes longer than the line, so code that steps by n, or by a rounded
    // pitch, lands on the wrong line.
    const uint32_t lines = 5, n = 6;
    const int32_t pitch = 9;
    for (bool top : {true, false}) {
        Lines own(n, lines, pitch), other(n, lines, pitch), dst(n, lines, pitch);
        for (uint32_t k = 0; k < lines; ++k) {
            own.FillLine(k, static_cast<uint8_t>(10 * k));
            other.FillLine(k, static_cast<uint8_t>(100 + 10 * k));
        }
        // 0xEE is 238, above every value expected here (135 at most), so a line that was skipped
        // can't pass as written.
        std::fill(dst.bytes.begin(), dst.bytes.end(), 0xEE);
        ASSERT_EQ(Interpolate(top, dst.bytes.data(), own.bytes.data(), other.bytes.data(), n, lines, pitch, 0), S_OK);
        for (uint32_t k = 0; k < lines; ++k) {
            int expected;
            if (top)
                expected = k == 0 ? 0 : 100 + 10 * k - 5;  // other lines k - 1 and k
            else
                expected = k == lines - 1 ? 10 * k : 100 + 10 * k + 5;  // other lines k and k + 1
            for (uint32_t x = 0; x < n; ++x)
                ASSERT_EQ(dst.Line(k)[x], expected) << (top ? "top" : "bottom") << " line " << k;
            // The last line is left out because the bytes after it lie between no two lines.
            for (uint32_t x = n; x < uint32_t(pitch) && k + 1 < lines; ++x)
                ASSERT_EQ(dst.Line(k)[x], 0xEE) << "the bytes between lines stay";
        }
    }
}

TEST_F(VideoInterpolation, OneLineIsCopied)
{
    for (bool top : {true, false}) {
        // With a pitch equal to n there is no padding, so whole vectors can be compared below.
        Lines own(5, 1, 5), other(5, 1, 5), dst(5, 1, 5);
        own.FillLine(0, 42);
        // Weight 0 would give 7 if the line were mixed, so a result of 42 proves the copy.
        other.FillLine(0, 7);
        ASSERT_EQ(Interpolate(top, dst.bytes.data(), own.bytes.data(), other.bytes.data(), 5, 1, 5, 0), S_OK);
        EXPECT_EQ(dst.bytes, own.bytes);
    }
}

// Nothing is written for zero lines or zero bytes per line: the destination
// is a zero-length block against an inaccessible page.
TEST_F(VideoInterpolation, EmptyFieldsWriteNothing)
{
    uint8_t field[64] = {};
    for (bool top : {true, false})
        for (auto [n, lines] : {std::pair{16u, 0u}, std::pair{0u, 3u}, std::pair{0u, 0u}}) {
            // A new buffer for each case, so that damage is blamed on the case that did it.
            qvts::GuardedBuffer buffer(64);
            uint8_t* dst = buffer.place(0, qvts::kEndAtGuard);
            // The sources are readable for all cases (3 lines at pitch 16 take 48 of the 64
            // bytes), so a fault here points to the destination.
            EXPECT_EQ(Interpolate(top, dst, field, field, n, lines, 16, 128), S_OK);
            EXPECT_TRUE(buffer.canaries_intact()) << (top ? "top" : "bottom") << " n " << n << " lines " << lines;
        }
}

TEST_F(VideoInterpolation, CombineBuffersAlphaDescribesThreeGreyBuffers)
{
    // The contents stay unset because the fake is asked for addresses alone; the pitch and size
    // passed below do not match these arrays.
    uint8_t dst[4], fg[4], bg[4];
    ASSERT_EQ(m_interpolation->CombineBuffersAlpha(dst, fg, bg, -32, 12, 3, 77), S_OK);
    // Fatal, so that the record read next is known to belong to this one call.
    ASSERT_EQ(FakeServices::Get().Count("qvCombineImagesAlpha"), 1u);
    const qvfakes::Call call = FakeServices::Get().Last("qvCombineImagesAlpha");
    ASSERT_EQ(call.images.size(), 3u);
    // The order the images must have in the call: destination, foreground, background.
    const uint8_t* planes[3] = {dst, fg, bg};
    for (int i = 0; i < 3; ++i) {
        const IMAGE& image = call.images[i];
        EXPECT_EQ(image.format.colorFormat, QV_FORMAT_Y400);
        EXPECT_EQ(image.format.colorSpace, DEFAULT);
        EXPECT_EQ(image.format.dimension.width, 12u);
        EXPECT_EQ(image.format.dimension.height, 3u);
        // The field holds the depth less 8, so 0 stands for 8 bits.
        EXPECT_EQ(image.format.bitDepthMinus8, 0);
        EXPECT_EQ(image.pvPlane[0], planes[i]);
        EXPECT_EQ(image.planeStride[0], -32) << "the pitch is sign-extended";
        // A grey image has one plane; the other three entries must be cleared, not left with
        // whatever the record held.
        for (int plane = 1; plane < 4; ++plane) {
            EXPECT_EQ(image.pvPlane[plane], nullptr);
            EXPECT_EQ(image.planeStride[plane], 0);
        }
    }
    EXPECT_EQ(call.values, std::vector<int64_t>{77});
}

TEST_F(VideoInterpolation, AFailedCombinationIsAFailure)
{
    uint8_t buffer[4];
    // The positive 1 is in the list because a check for negative statuses alone would let it
    // through as success.
    for (int32_t status : {-3, -13, 1}) {
        FakeServices::Get().SetStatus("qvCombineImagesAlpha", status);
        EXPECT_EQ(m_interpolation->CombineBuffersAlpha(buffer, buffer, buffer, 4, 4, 1, 128), E_FAIL) << status;
    }
}

}  // namespace
