// MPEG-2 intra AC coefficients: the code tables as prefix codes over the
// same (run, level) pairs, the known codes and edge cases of both tables,
// and random blocks through the Table B-15 encoder and back.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_mpeg2_ac_tables.h"
#include "qv_codec/vlc/tests/qv_codec_vlc_test_util.h"
#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace qv_codec_test;
using QuovantSoftware::codec::mpeg2_tables::AcCode;
using QuovantSoftware::codec::mpeg2_tables::kAcCodes;
using QuovantSoftware::codec::mpeg2_tables::kTableOne;
using QuovantSoftware::codec::mpeg2_tables::kTableZero;

uint8_t kZigZag[64];

struct Decoded {
    int16_t block[64] = {};
    uint32_t numLevels = 0;
    uint32_t bitsUsed = 0;
};

// Decodes one block from the bits, which are followed by 64 one-bits so
// nothing reads as zeros past them.
Decoded decode(const Bits& bits, bool tableOne)
{
    Bits padded = bits;
    padded.put(0xFFFFFFFF, 32);
    padded.put(0xFFFFFFFF, 32);
    const std::vector<uint8_t> bytes = padded.bytes();
    qvts::GuardedBuffer buf(bytes.size());
    uint8_t* p = buf.place(bytes.size(), qvts::kEndAtGuard);
    std::memcpy(p, bytes.data(), bytes.size());
    QV_DECODE_VLC_CONTEXT ctx{};
    qvInitVLCDecoding_MPEG2(&ctx, p, bytes.size());
    Decoded d;
    (tableOne ? qvDecodeVLCBlockACValuesTable1_MPEG2_16s : qvDecodeVLCBlockACValuesTable0_MPEG2_16s)(
        d.block, &d.numLevels, &ctx, kZigZag);
    d.bitsUsed = static_cast<uint32_t>((ctx.pbSource - p) * 8 - ctx.numBits);
    return d;
}

class Mpeg2Ac : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any permutation serves; the identity keeps positions readable.
        for (int i = 0; i < 64; ++i)
            kZigZag[i] = static_cast<uint8_t>(i);
    }
};

bool is_prefix(const AcCode& a, const AcCode& b)
{
    if (a.length > b.length)
        return false;
    return (b.code >> (b.length - a.length)) == a.code;
}

TEST_F(Mpeg2Ac, TablesArePrefixCodesOverOnePairSet)
{
    for (const AcCode* t : {kTableZero, kTableOne}) {
        const AcCode escape{0, 0, 6, 0b000001};
        std::set<std::pair<int, int>> pairs;
        for (uint32_t i = 0; i < kAcCodes; ++i) {
            EXPECT_FALSE(is_prefix(escape, t[i]) || is_prefix(t[i], escape)) << i;
            for (uint32_t j = 0; j < kAcCodes; ++j)
                if (i != j) {
                    EXPECT_FALSE(is_prefix(t[i], t[j])) << i << " " << j;
                }
            if (i > 0)
                pairs.insert({t[i].run, t[i].level});
        }
        EXPECT_EQ(pairs.size(), kAcCodes - 1);
    }
    std::set<std::pair<int, int>> zero, one;
    for (uint32_t i = 1; i < kAcCodes; ++i) {
        zero.insert({kTableZero[i].run, kTableZero[i].level});
        one.insert({kTableOne[i].run, kTableOne[i].level});
    }
    EXPECT_EQ(zero, one);
}

TEST_F(Mpeg2Ac, TableOneKnownCodes)
{
    Bits b;
    b.put(0b100, 3);  // run 0 level +1
    b.put(0b0101, 4); // run 1 level -1
    b.put(0b0110, 4); // end of block
    const Decoded d = decode(b, true);
    EXPECT_EQ(d.block[1], 1);
    EXPECT_EQ(d.block[3], -1);
    EXPECT_EQ(d.numLevels, 4u);
    EXPECT_EQ(d.bitsUsed, 11u);
}

TEST_F(Mpeg2Ac, TableZeroKnownCodes)
{
    // '10' ends the block at once; '11s' is run 0 level 1.
    Bits eob;
    eob.put(0b10, 2);
    const Decoded e = decode(eob, false);
    EXPECT_EQ(e.numLevels, 1u);
    EXPECT_EQ(e.bitsUsed, 2u);
    Bits b;
    b.put(0b110, 3);       // +1 at 1
    b.put(0b111, 3);       // -1 at 2
    b.put(0b00100001, 8);  // run 0 level 6, sign next
    b.put(0, 1);
    b.put(0b10, 2);
    const Decoded d = decode(b, false);
    EXPECT_EQ(d.block[1], 1);
    EXPECT_EQ(d.block[2], -1);
    EXPECT_EQ(d.block[3], 6);
    EXPECT_EQ(d.numLevels, 4u);
    EXPECT_EQ(d.bitsUsed, 17u);
}

TEST_F(Mpeg2Ac, EdgeCases)
{
    for (bool one : {false, true}) {
        // Twelve zero bits end the block on that table's end-of-block length.
        Bits z;
        z.put(0, 12);
        const Decoded dz = decode(z, one);
        EXPECT_EQ(dz.numLevels, 1u);
        EXPECT_EQ(dz.bitsUsed, one ? 4u : 2u);
        // An escape whose run passes position 63 ends the block, 24 bits used.
        Bits e;
        e.put(0b000001, 6);
        e.put(63, 6);
        e.put(5, 12);
        const Decoded de = decode(e, one);
        EXPECT_EQ(de.numLevels, 1u);
        EXPECT_EQ(de.bitsUsed, 24u);
        for (int16_t v : de.block)
            EXPECT_EQ(v, 0);
        // Escape to position 63, then end of block: 64 levels.
        Bits p;
        p.put(0b000001, 6);
        p.put(62, 6);
        p.put(4095, 12); // -1
        if (one)
            p.put(0b0110, 4);
        else
            p.put(0b10, 2);
        const Decoded dp = decode(p, one);
        EXPECT_EQ(dp.block[63], -1);
        EXPECT_EQ(dp.numLevels, 64u);
    }
}

// The encoder's bits decode back to the block, levels and all, and level 40
// of run 0 takes a table code while 41 escapes.
TEST_F(Mpeg2Ac, EncoderRoundTrip)
{
    std::mt19937_64 rng(47);
    for (int rep = 0; rep < 400; ++rep) {
        alignas(64) int16_t block[64] = {};
        uint32_t last = 0;
        const int density = 1 + static_cast<int>(rng() % 8);
        for (int k = 1; k < 64; ++k)
            if (static_cast<int>(rng() % 8) < density) {
                const int range = rep % 4 == 0 ? 2047 : 45;
                int v = static_cast<int>(rng() % range) + 1;
                block[k] = static_cast<int16_t>(rng() % 2 ? v : -v);
                last = k;
            }
        if (rep == 0) {
            std::memset(block, 0, sizeof block);
            block[1] = 40;
            block[2] = -41;
            last = 2;
        }
        const uint32_t numLevels = last == 0 ? 1 : last + 1;
        std::vector<uint8_t> out(512 + 8, 0);
        QV_ENCODE_VLC_CONTEXT ectx{};
        qvInitVLCEncoding_MPEG2(&ectx, out.data());
        qvEncodeVLCBlockACValuesTable1_MPEG2_16s(&ectx, block, numLevels, kZigZag);
        const uint32_t bits = static_cast<uint32_t>((ectx.pbDestination - out.data()) * 8 + 64 - ectx.numBits);
        qvFlushVLCEncoding_MPEG2(&ectx);
        if (rep == 0) {
            EXPECT_EQ(bits, 16u + 24u + 4u);
        }
        const Decoded d = decode(Bits::of_bytes(out, bits), true);
        EXPECT_EQ(d.numLevels, numLevels) << rep;
        EXPECT_EQ(d.bitsUsed, bits) << rep;
        for (int k = 1; k < 64; ++k)
            ASSERT_EQ(d.block[k], block[k]) << rep << " at " << k;
    }
}

} // namespace
