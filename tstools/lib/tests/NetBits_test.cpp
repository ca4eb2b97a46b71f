// The bit cursor against a model that keeps every bit as a bool.
#include "util/NetBits.h"
#include "util/VBuffRW.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bits = util::NetBits<util::VBuffRW>;

// What a writer should have produced: whole bytes in the buffer, the
// partial last byte pending with its free bits 0.
void ExpectMatchesModel(const util::VBuffRW& buffer, const Bits& bits, const std::vector<bool>& model) {
    ASSERT_EQ(bits.GetEnd(), model.size());
    ASSERT_EQ(buffer.size(), model.size() / 8);
    for (size_t byte = 0; byte < model.size() / 8; ++byte) {
        unsigned expected = 0;
        for (size_t k = 0; k < 8; ++k) expected = expected << 1 | model[8 * byte + k];
        ASSERT_EQ(buffer[byte], expected) << "byte " << byte;
    }
    unsigned pending = 0;
    const size_t tail = model.size() % 8;
    for (size_t k = 0; k < 8; ++k) pending = pending << 1 | (k < tail && model[model.size() - tail + k]);
    ASSERT_EQ(bits.Pending(), pending);
}

uint64_t ModelField(const std::vector<bool>& model, size_t at, unsigned n) {
    uint64_t v = 0;
    for (unsigned k = 0; k < n; ++k) v = v << 1 | (at + k < model.size() && model[at + k]);
    return v;
}

void ModelWrite(std::vector<bool>& model, size_t at, unsigned n, uint64_t v) {
    if (model.size() < at + n) model.resize(at + n);
    for (unsigned k = 0; k < n; ++k) model[at + k] = (v >> (n - 1 - k)) & 1;
}

TEST(NetBits, RandomWritesOverwritesAndReadsMatchTheModel) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    util::VBuffRW buffer;
    Bits bits(buffer);
    std::vector<bool> model;

    // Appends of every width from 1 to 32, through each value type.
    for (int i = 0; i < 400; ++i) {
        const unsigned n = 1 + rng() % 32;
        const uint32_t value = rng();  // high bits beyond n must be dropped
        switch (i % 3) {
            case 0: bits.Pack(n, value); break;
            case 1: bits.Pack(n, static_cast<int>(value)); break;
            default:
                if (n <= 16) bits.Pack(n, static_cast<unsigned short>(value));
                else bits.Pack(n, value);
        }
        ModelWrite(model, model.size(), n, n == 32 ? value : value & ((1u << n) - 1));
        ASSERT_EQ(bits.GetPos(), model.size());
    }
    ExpectMatchesModel(buffer, bits, model);

    // Overwrites anywhere before the end, also reaching into the pending
    // byte, change only their own bits.
    for (int i = 0; i < 400; ++i) {
        const unsigned n = 1 + rng() % 32;
        const uint32_t at = rng() % (model.size() - n);
        const uint32_t value = rng() & (n == 32 ? ~0u : (1u << n) - 1);
        bits.SetPos(at);
        bits.Pack(n, value);
        ModelWrite(model, at, n, value);
        ASSERT_EQ(bits.GetPos(), at + n);
        ASSERT_NO_FATAL_FAILURE(ExpectMatchesModel(buffer, bits, model)) << "overwrite " << i;
    }

    // A reader over the same bytes sees the same fields.
    Bits reader(buffer);
    reader.BeginRead();
    ASSERT_EQ(reader.GetEnd(), 8 * buffer.size());
    for (int i = 0; i < 400; ++i) {
        const unsigned n = 1 + rng() % 32;
        const uint32_t at = rng() % (reader.GetEnd() - n);
        reader.SetPos(at);
        uint32_t got = 0;
        reader.Scan(n, got);
        ASSERT_EQ(got, ModelField(model, at, n)) << n << " bits at " << at;
        ASSERT_EQ(reader.GetPos(), at + n);
        ASSERT_EQ(buffer.GetPos(), (at + n) / 8);
    }
}

TEST(NetBits, OverwritingANibbleInsideAByte) {
    util::VBuffRW buffer;
    Bits bits(buffer);
    bits.Pack(16, 0xABCDu);
    bits.SetPos(2);
    bits.Pack(4, 0u);
    EXPECT_EQ(bits.GetPos(), 6u);
    EXPECT_EQ(buffer[0], 0x83);  // 1010 1011 -> 10 0000 11
    EXPECT_EQ(buffer[1], 0xCD);
    EXPECT_EQ(buffer.GetPos(), 1u);  // just after the byte that changed
}

TEST(NetBits, ThePendingByteEntersTheBufferWithItsEighthBit) {
    util::VBuffRW buffer;
    Bits bits(buffer);
    bits.Pack(3, 5u);
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(bits.Pending(), 0xA0);
    // Patch at the end of the data changes the pending byte.
    bits.Patch(0x20, 0x00);
    EXPECT_EQ(bits.Pending(), 0x80);
    bits.Pack(5, 0x1Fu);
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0], 0x9F);
    EXPECT_EQ(bits.Pending(), 0);
}

TEST(NetBits, ScanTwelveBitsFromTheMiddleOfAByte) {
    util::VBuffRW buffer;
    const unsigned char data[] = {0x5A, 0xC3, 0x77};
    buffer.Write(data, 3);
    Bits bits(buffer);
    bits.BeginRead();
    bits.SetPos(4);
    unsigned short v = 0;
    bits.Scan(12, v);
    EXPECT_EQ(v, 0xAC3);
    EXPECT_EQ(bits.GetPos(), 16u);
    EXPECT_EQ(buffer.GetPos(), 2u);
    EXPECT_EQ(bits.Peek(), 0x77);
}

TEST(NetBits, ReadingPastTheDataYieldsZeros) {
    util::VBuffRW buffer;
    const unsigned char data[] = {0xFF};
    buffer.Write(data, 1);
    Bits bits(buffer);
    bits.BeginRead();
    unsigned v = 0;
    bits.Scan(12, v);
    EXPECT_EQ(v, 0xFF0u);
    bits.Scan(32, v);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(bits.Peek(), 0);
}

TEST(NetBits, CheckedFieldsAndSkips) {
    util::VBuffRW buffer;
    const unsigned char data[] = {0x93, 0xF0, 0x01, 0x02, 0x03};
    buffer.Write(data, 5);
    Bits bits(buffer);
    bits.BeginRead();

    bits.ScanCheck(8, 0x93u);
    try {
        bits.ScanCheck(4, 0xEu);
        FAIL() << "a wrong fixed value passed";
    } catch (const util::Panic& e) {
        EXPECT_STREQ(e.what(), "Scan check");
    }
    try {
        bits.ScanSkip(1);
        FAIL() << "a skip off a byte boundary passed";
    } catch (const util::Panic& e) {
        EXPECT_STREQ(e.what(), "Scan skip");
    }
    bits.SetPos(16);
    bits.ScanSkip(2);
    EXPECT_EQ(bits.GetPos(), 32u);
    EXPECT_EQ(bits.Peek(), 0x03);
    bits.ScanSkip(1000);  // stops at the end of the data
    EXPECT_EQ(bits.GetPos(), 40u);
    bits.ScanSkip(0xFFFFFFFFu);  // no wrap of the bit position
    EXPECT_EQ(bits.GetPos(), 40u);
}

TEST(NetBits, FieldWidthsOutsideTheTypeAreRefused) {
    util::VBuffRW buffer;
    Bits bits(buffer);
    EXPECT_THROW(bits.Pack(0, 1u), util::Panic);
    EXPECT_THROW(bits.Pack(9, static_cast<unsigned char>(1)), util::Panic);
    unsigned short v = 0;
    EXPECT_THROW(bits.Scan(17, v), util::Panic);
    EXPECT_EQ(bits.GetEnd(), 0u);
    // The full width of the type is taken unmasked.
    bits.Pack(32, 0xFFFFFFFFu);
    EXPECT_EQ(buffer.size(), 4u);
}

}  // namespace
