// The positioned byte buffer: overwrite, append, clamp, and the bounds a derived size sets.
#include "util/VBuffRW.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Content(const util::VBuffRW& b) {
    return Bytes(b.begin(), b.end());
}

TEST(VBuffRW, WritesOverwriteInsideAndAppendPastTheEnd) {
    util::VBuffRW b;
    const unsigned char five[] = {1, 2, 3, 4, 5};
    b.Write(five, 5);
    EXPECT_EQ(b.Bytes(), 5u);
    EXPECT_EQ(b.GetPos(), 5u);

    EXPECT_EQ(b.SetPos(2), 5u);
    const unsigned char two[] = {20, 30};
    b.Write(two, 2);
    EXPECT_EQ(Content(b), (Bytes{1, 2, 20, 30, 5}));
    EXPECT_EQ(b.GetPos(), 4u);

    // Across the end: the tail is overwritten and the rest appended.
    const unsigned char three[] = {40, 50, 60};
    b.Write(three, 3);
    EXPECT_EQ(Content(b), (Bytes{1, 2, 20, 30, 40, 50, 60}));
    EXPECT_EQ(b.GetPos(), 7u);

    EXPECT_EQ(b.SetPos(100), 7u);
    EXPECT_EQ(b.GetPos(), 7u);
}

TEST(VBuffRW, ReadStopsAtTheEnd) {
    util::VBuffRW b;
    const unsigned char seven[] = {1, 2, 3, 4, 5, 6, 7};
    b.Write(seven, 7);
    b.SetPos(5);
    unsigned char out[10];
    std::fill(std::begin(out), std::end(out), 0xEE);
    EXPECT_EQ(b.Read(out, 10), 2u);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(out[2], 0xEE);  // nothing written past what was copied
    EXPECT_EQ(b.GetPos(), 7u);
    EXPECT_EQ(b.Read(out, 10), 0u);
    EXPECT_EQ(b.Read(out, 0), 0u);
}

TEST(VBuffRW, ClearKeepsTheStorage) {
    util::VBuffRW b;
    std::vector<unsigned char> big(1000, 0xAB);
    b.Write(big.data(), 1000);
    const size_t capacity = b.capacity();
    const unsigned char* storage = b.data();

    b.Clear();
    EXPECT_EQ(b.Bytes(), 0u);
    EXPECT_EQ(b.GetPos(), 0u);
    EXPECT_EQ(b.capacity(), capacity);

    b.Write(big.data(), 1000);
    EXPECT_EQ(b.data(), storage) << "a second fill of the same size reallocated";
}

TEST(VBuffRW, DataShrunkThroughTheVectorReadsAsTheEnd) {
    util::VBuffRW b;
    const unsigned char seven[] = {1, 2, 3, 4, 5, 6, 7};
    b.Write(seven, 7);
    b.resize(3);  // the position (7) now lies beyond the data
    unsigned char out[4] = {};
    EXPECT_EQ(b.Read(out, 4), 0u);
    const unsigned char nine = 9;
    b.Write(&nine, 1);
    EXPECT_EQ(Content(b), (Bytes{1, 2, 3, 9}));
    EXPECT_EQ(b.GetPos(), 4u);
}

// A buffer whose visible size is capped bounds Read, SetPos and Write by it.
class Capped : public util::VBuffRW {
public:
    uint32_t Bytes() const override { return std::min<uint32_t>(VBuffRW::Bytes(), 4); }
};

TEST(VBuffRW, ADerivedSizeBoundsEveryOperation) {
    Capped b;
    const unsigned char six[] = {1, 2, 3, 4, 5, 6};
    b.Write(six, 6);
    EXPECT_EQ(b.SetPos(0), 4u);  // the position after the write is the reported size
    unsigned char out[6] = {};
    EXPECT_EQ(b.Read(out, 6), 4u);
    EXPECT_EQ(b.SetPos(6), 4u);
    EXPECT_EQ(b.GetPos(), 4u);

    // Writing at the visible end goes to the end of the storage.
    const unsigned char seven = 7;
    b.Write(&seven, 1);
    EXPECT_EQ(b.size(), 7u);
    EXPECT_EQ(b.back(), 7);
}

}  // namespace
