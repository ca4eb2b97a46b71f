// Alpha combining through its front end: libyuv's InterpolatePlane as the
// independent peer, the copies at 0 and 255, the format table and the
// refusals, which write nothing.
#include "qv_services/qv_video_processing.h"
#include "qv_video_processing/qv_combine_planes_alpha_families.h"

#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>
#include <libyuv/planar_functions.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One plane-0 image of its own buffer; negative strides put row 0 last.
struct Image {
    Image(eColorFormat format, uint32_t width, uint32_t height, size_t bytesPerPixel, bool negative = false,
          size_t padding = 7)
        : pitch(width * bytesPerPixel + padding), bytes(width * bytesPerPixel), px(pitch * (height + 1), 0)
    {
        image.format.colorFormat = format;
        image.format.dimension = {width, height};
        uint8_t* first = px.data() + (negative && height > 0 ? (height - 1) * pitch : 0);
        image.pvPlane[0] = first;
        image.planeStride[0] = negative ? -static_cast<ptrdiff_t>(pitch) : static_cast<ptrdiff_t>(pitch);
    }
    uint8_t* row(uint32_t y) { return static_cast<uint8_t*>(image.pvPlane[0]) + y * image.planeStride[0]; }
    void fill_random(std::mt19937_64& rng)
    {
        for (auto& v : px)
            v = static_cast<uint8_t>(rng());
    }
    IMAGE image{};
    size_t pitch, bytes;
    std::vector<uint8_t> px;
};

TEST(CombineImagesAlpha, EqualsLibyuvInterpolatePlaneForEveryBlendingAlpha)
{
    std::mt19937_64& rng = qvts::test_rng();
    const uint32_t W = 67, H = 5; // a partial block at each row's end
    Image fg(QV_FORMAT_Y400, W, H, 1), bg(QV_FORMAT_Y400, W, H, 1, true, 3), dst(QV_FORMAT_Y400, W, H, 1, false, 29);
    fg.fill_random(rng);
    bg.fill_random(rng);
    std::vector<uint8_t> peer(W * H);
    for (uint32_t a = 1; a <= 254; ++a) {
        ASSERT_EQ(qvCombineImagesAlpha(&dst.image, &fg.image, &bg.image, a), QV_STATUS_OK);
        ASSERT_EQ(libyuv::InterpolatePlane(bg.row(0), static_cast<int>(bg.image.planeStride[0]), fg.row(0),
                                           static_cast<int>(fg.image.planeStride[0]), peer.data(), W, W, H,
                                           static_cast<int>(a)),
                  0);
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
                ASSERT_EQ(dst.row(y)[x], peer[y * W + x]) << "alpha " << a << " row " << y << " x " << x;
    }
}

// The weights at the ends and in the middle, by the formula written out;
// 0 and 255 copy, 256 blends into the foreground exactly.
TEST(CombineImagesAlpha, EndsAndMiddleOfTheWeights)
{
    std::mt19937_64& rng = qvts::test_rng();
    struct Case {
        eColorFormat format;
        size_t multi;
    };
    for (const Case c : {Case{QV_FORMAT_BGR, 3}, Case{QV_FORMAT_BGRA, 4}, Case{QV_FORMAT_UYVY, 2},
                         Case{QV_FORMAT_YUY2, 2}, Case{QV_FORMAT_YVYU, 2}, Case{QV_FORMAT_Y400, 1}})
        for (const uint32_t a : {0u, 1u, 128u, 255u, 256u}) {
            Image fg(c.format, 22, 3, c.multi), bg(c.format, 22, 3, c.multi, true), dst(c.format, 22, 3, c.multi);
            fg.fill_random(rng);
            bg.fill_random(rng);
            ASSERT_EQ(qvCombineImagesAlpha(&dst.image, &fg.image, &bg.image, a), QV_STATUS_OK);
            for (uint32_t y = 0; y < 3; ++y)
                for (size_t x = 0; x < dst.bytes; ++x) {
                    const uint32_t f = fg.row(y)[x], b = bg.row(y)[x];
                    const uint32_t want = a == 0 ? b : a == 255 ? f : a == 128 ? (f + b + 1) >> 1
                                                   : a == 1     ? (f + 255 * b + 128) >> 8
                                                                : f;
                    ASSERT_EQ(dst.row(y)[x], want) << "format " << c.format << " alpha " << a << " byte " << x;
                }
        }
}

// The destination may be one of the sources, as with a bare reference.
TEST(CombineImagesAlpha, InPlaceEqualsOutOfPlace)
{
    std::mt19937_64& rng = qvts::test_rng();
    for (const uint32_t a : {3u, 100u, 200u}) {
        Image fg(QV_FORMAT_BGRA, 37, 4, 4), bg(QV_FORMAT_BGRA, 37, 4, 4), dst(QV_FORMAT_BGRA, 37, 4, 4);
        fg.fill_random(rng);
        bg.fill_random(rng);
        ASSERT_EQ(qvCombineImagesAlpha(&dst.image, &fg.image, &bg.image, a), QV_STATUS_OK);
        ASSERT_EQ(qvCombineImagesAlpha(&fg.image, &fg.image, &bg.image, a), QV_STATUS_OK);
        for (uint32_t y = 0; y < 4; ++y)
            EXPECT_TRUE(std::equal(dst.row(y), dst.row(y) + dst.bytes, fg.row(y))) << "alpha " << a << " row " << y;
    }
}

TEST(CombineImagesAlpha, RefusalsWriteNothing)
{
    struct Case {
        const char* what;
        void (*change)(IMAGE& dst, IMAGE& fg, IMAGE& bg);
        uint32_t alpha;
        eQvStatus expected;
    };
    const Case cases[] = {
        {"NV12", [](IMAGE& d, IMAGE& f, IMAGE& b) { d.format.colorFormat = f.format.colorFormat = b.format.colorFormat = QV_FORMAT_NV12; }, 100, QV_ERROR_NOT_IMPLEMENTED},
        {"I420", [](IMAGE& d, IMAGE& f, IMAGE& b) { d.format.colorFormat = f.format.colorFormat = b.format.colorFormat = QV_FORMAT_I420; }, 100, QV_ERROR_NOT_IMPLEMENTED},
        // The foreground matches the destination; the background does not.
        {"background height", [](IMAGE&, IMAGE&, IMAGE& b) { b.format.dimension.height = 3; }, 100, QV_ERROR_BAD_FORMAT},
        {"foreground width", [](IMAGE&, IMAGE& f, IMAGE&) { f.format.dimension.width = 3; }, 255, QV_ERROR_BAD_FORMAT},
        {"background depth", [](IMAGE&, IMAGE&, IMAGE& b) { b.format.bitDepthChromaMinus8 = 2; }, 0, QV_ERROR_BAD_FORMAT},
        {"foreground format", [](IMAGE&, IMAGE& f, IMAGE&) { f.format.colorFormat = QV_FORMAT_YUY2; }, 100, QV_ERROR_BAD_FORMAT},
        {"null plane 0", [](IMAGE&, IMAGE& f, IMAGE&) { f.pvPlane[0] = nullptr; }, 100, QV_ERROR_NULL_POINTER},
        // The weights would wrap, and the rows disagree on how.
        {"alpha 257", [](IMAGE&, IMAGE&, IMAGE&) {}, 257, QV_ERROR_INVALID_PARAMETER},
        {"alpha 300", [](IMAGE&, IMAGE&, IMAGE&) {}, 300, QV_ERROR_INVALID_PARAMETER},
        {"colour spaces differ", [](IMAGE&, IMAGE& f, IMAGE&) { f.format.colorSpace = GRAYSCALE; }, 100, QV_STATUS_OK},
    };
    for (const Case& c : cases) {
        Image fg(QV_FORMAT_UYVY, 8, 4, 2), bg(QV_FORMAT_UYVY, 8, 4, 2), dst(QV_FORMAT_UYVY, 8, 4, 2);
        std::fill(fg.px.begin(), fg.px.end(), uint8_t{10});
        std::fill(bg.px.begin(), bg.px.end(), uint8_t{20});
        c.change(dst.image, fg.image, bg.image);
        EXPECT_EQ(qvCombineImagesAlpha(&dst.image, &fg.image, &bg.image, c.alpha), c.expected) << c.what;
        if (c.expected != QV_STATUS_OK) {
            EXPECT_EQ(std::count(dst.px.begin(), dst.px.end(), 0), static_cast<ptrdiff_t>(dst.px.size())) << c.what;
        }
    }
    Image a(QV_FORMAT_Y400, 8, 4, 1);
    EXPECT_EQ(qvCombineImagesAlpha(nullptr, &a.image, &a.image, 100), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvCombineImagesAlpha(&a.image, &a.image, nullptr, 100), QV_ERROR_NULL_POINTER);
}

// No rows or no bytes in a row: nothing is written and the answer is 0.
TEST(CombineImagesAlpha, EmptyImagesWriteNothing)
{
    for (const auto size : {qvSize{0, 4}, qvSize{8, 0}}) {
        Image fg(QV_FORMAT_Y400, size.width, size.height, 1), bg(QV_FORMAT_Y400, size.width, size.height, 1),
            dst(QV_FORMAT_Y400, size.width, size.height, 1);
        std::fill(fg.px.begin(), fg.px.end(), uint8_t{10});
        std::fill(dst.px.begin(), dst.px.end(), uint8_t{77});
        EXPECT_EQ(qvCombineImagesAlpha(&dst.image, &fg.image, &bg.image, 100), QV_STATUS_OK);
        EXPECT_EQ(std::count(dst.px.begin(), dst.px.end(), 77), static_cast<ptrdiff_t>(dst.px.size()));
    }
}

} // namespace
