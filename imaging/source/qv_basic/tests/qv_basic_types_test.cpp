// Motion vectors and pointer alignment.
#include "qv_basic/qv_basic_types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

qvMotionVector Vector(int16_t x, int16_t y)
{
    qvMotionVector v;
    v.vector = {x, y};
    return v;
}

TEST(MotionVector, OneWordWithXInTheLowHalf)
{
    const qvMotionVector v = Vector(-2, 3);
    EXPECT_EQ(v.scalar, 0x0003FFFEu);
    uint32_t word;
    std::memcpy(&word, &v, sizeof word);
    EXPECT_EQ(word, 0x0003FFFEu);
}

TEST(MotionVector, SumsWrapPerComponent)
{
    struct Case {
        int16_t ax, ay, bx, by, x, y;
    };
    const Case cases[] = {
        {1, 2, 3, 4, 4, 6},
        {32767, -32768, 1, -1, -32768, 32767}, // each half wraps on its own, no carry between them
        {-1, 0, 1, 0, 0, 0},                   // a borrow from x must not reach y
        {-5, -7, -5, -7, -10, -14},
    };
    for (const Case& c : cases) {
        const qvMotionVector sum = Vector(c.ax, c.ay) + Vector(c.bx, c.by);
        EXPECT_EQ(sum.vector.x, c.x);
        EXPECT_EQ(sum.vector.y, c.y);
    }
    EXPECT_TRUE(Vector(0, 0).scalar == 0u);
    EXPECT_TRUE(Vector(1, 2) == Vector(1, 2));
    EXPECT_FALSE(Vector(1, 2) == Vector(2, 1));
}

TEST(AlignPointer, FirstMultipleAtOrAfter)
{
    using QuovantSoftware::align_pointer;
    alignas(64) static uint8_t block[256];
    for (size_t offset = 0; offset <= 128; ++offset) {
        uint8_t* p = block + offset;
        for (size_t alignment : {size_t{1}, size_t{2}, size_t{16}, QuovantSoftware::QV_DEFAULT_ALIGNMENT}) {
            uint8_t* aligned = align_pointer(p, alignment);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % alignment, 0u);
            EXPECT_GE(aligned, p);
            EXPECT_LT(aligned - p, ptrdiff_t(alignment));
        }
    }
    const int16_t* typed = align_pointer(reinterpret_cast<const int16_t*>(block + 2), 64);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(typed), block + 64);
    EXPECT_EQ(QuovantSoftware::QV_DEFAULT_ALIGNMENT, 64u);
}

} // namespace
