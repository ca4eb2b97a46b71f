// Plain bit reader, Exp-Golomb codes, more_rbsp_data and emulation-prevention removal, against
// the test-side writer.
#include <gtest/gtest.h>

#include <random>

#include "h264_bit_writer.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

using namespace QuovantSoftware;
using h264test::BitWriter;

namespace {

struct Reader {
    explicit Reader(std::vector<uint8_t> data, uint8_t guard = 0xFF) : buf(std::move(data)) {
        size = buf.size();
        buf.resize(size + SOURCE_SAFE_GUARD, guard);
        InitializeBitStream(bs, buf.data(), buf.data() + size);
    }
    std::vector<uint8_t> buf;
    size_t size;
    H264_BIT_STREAM bs;
};

std::vector<uint8_t> RemoveEpb(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out(in.size() + 1);
    size_t n = 0;
    qvRemovePreventionBytes(out.data(), n, in.data(), in.size());
    out.resize(n);
    return out;
}

TEST(H264EmulationPrevention, Cases) {
    struct Case {
        std::vector<uint8_t> in, out;
    };
    const Case cases[] = {
        {{0, 0, 3, 1}, {0, 0, 1}},
        {{0, 0, 3, 0, 0, 3, 1}, {0, 0, 0, 0, 1}},
        {{0, 3, 1}, {0, 3, 1}},
        {{0x25, 0, 0}, {0x25}},               // trailing zeros of the unit
        {{0x25, 0, 0, 3}, {0x25}},            // a unit ending in 00 00 03 loses all three
        {{0, 0, 3, 4}, {0, 0, 4}},            // the 03 is dropped whatever follows
        {{0, 0, 1, 0x67, 0x42}, {0, 0, 1, 0x67, 0x42}},  // start code and header unchanged
        {{0, 0, 0, 3, 0}, {}},                // a run of zeros is not a prefix until 00 00 03
        {{0x80}, {0x80}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveEpb(c.in), c.out) << ::testing::PrintToString(c.in);
}

// The rule read byte by byte: a 03 after two zeros is dropped and the zero
// count starts again; the unit's trailing zeros go.
std::vector<uint8_t> PlainRemoveEpb(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out;
    int zeros = 0;
    for (uint8_t b : in) {
        if (zeros >= 2 && b == 3) {
            zeros = 0;
            continue;
        }
        out.push_back(b);
        zeros = b == 0 ? zeros + 1 : 0;
    }
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    return out;
}

// Long runs without a zero byte between prevention bytes, near misses and
// zero runs at every offset: the runs are copied a word at a time and stop
// at each place a word can end.
TEST(H264EmulationPrevention, AgreesWithThePlainRuleOverLongRuns) {
    std::mt19937 rng(4321);
    const std::vector<uint8_t> pieces[] = {{0, 0, 3}, {0, 0, 3, 1}, {0, 0, 0, 3}, {0, 3}, {0}, {0, 0}, {3}, {0, 0, 3, 0, 0, 3}};
    for (int iter = 0; iter < 20000; ++iter) {
        std::vector<uint8_t> in;
        const int count = 1 + rng() % 4;
        for (int k = 0; k < count; ++k) {
            const size_t run = rng() % 40;
            for (size_t j = 0; j < run; ++j)
                in.push_back(uint8_t(1 + rng() % 255));
            const std::vector<uint8_t>& piece = pieces[rng() % std::size(pieces)];
            in.insert(in.end(), piece.begin(), piece.end());
        }
        if (rng() % 2)
            in.push_back(0x80);
        ASSERT_EQ(RemoveEpb(in), PlainRemoveEpb(in)) << ::testing::PrintToString(in);
    }
}

TEST(H264EmulationPrevention, UndoesTheWriter) {
    std::mt19937 rng(1234);
    for (int iter = 0; iter < 2000; ++iter) {
        std::vector<uint8_t> rbsp(1 + rng() % 40);
        for (uint8_t& b : rbsp)
            b = (rng() % 3 == 0) ? uint8_t(rng() % 4) : 0;  // mostly zeros and small bytes
        rbsp.back() = 0x80;
        EXPECT_EQ(RemoveEpb(h264test::AddEmulationPrevention(rbsp)), rbsp) << ::testing::PrintToString(rbsp);
    }
}

TEST(H264ExpGolomb, RoundTripsEdgeValues) {
    std::vector<uint32_t> values = {0, 0xFFFFFFFEu};
    for (unsigned k = 1; k < 32; ++k) {
        values.push_back((1u << k) - 1);
        values.push_back(1u << k);
    }
    BitWriter w;
    std::vector<size_t> positions;
    for (uint32_t v : values) {
        w.UE(v);
        positions.push_back(w.BitCount());
    }
    const std::vector<int32_t> signedValues = {0, 1, -1, 2, -2, 2147483647, -2147483647};
    for (int32_t v : signedValues) {
        w.SE(v);
        positions.push_back(w.BitCount());
    }
    w.TrailingBits();
    Reader r(w.Bytes());
    size_t i = 0;
    for (uint32_t v : values) {
        EXPECT_EQ(GetUExpGolombCode(r.bs), v);
        EXPECT_EQ(BitPosition(r.bs, r.buf.data()), int64_t(positions[i++])) << v;
    }
    for (int32_t v : signedValues) {
        EXPECT_EQ(GetSExpGolombCode(r.bs), v);
        EXPECT_EQ(BitPosition(r.bs, r.buf.data()), int64_t(positions[i++])) << v;
    }
}

TEST(H264ExpGolomb, ThirtyTwoLeadingZerosRaiseTheBitstreamError) {
    for (unsigned zeros : {32u, 33u, 64u, 100u}) {
        for (unsigned offset : {0u, 3u, 31u}) {
            BitWriter w;
            w.Bits(1, offset == 0 ? 0 : 1);
            w.Bits(0, offset == 0 ? 0 : offset - 1);
            w.Bits(0, zeros);
            w.Bits(1, 1);
            w.TrailingBits();
            Reader r(w.Bytes());
            SkipBits(r.bs, offset);
            EXPECT_THROW(GetUExpGolombCode(r.bs), int) << zeros << " zeros at bit " << offset;
        }
    }
    // All-zero data with zero guard bytes: the error, not a read beyond the buffer.
    Reader zero(std::vector<uint8_t>(8, 0), 0x00);
    EXPECT_THROW(GetUExpGolombCode(zero.bs), int);
}

TEST(H264BitReader, RefillEdges) {
    std::vector<uint8_t> data(32);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(0xA5 ^ (i * 37));
    Reader r(data);
    // GetBit on an empty cache loads 8 bytes and returns the first bit.
    EXPECT_EQ(GetBit(r.bs), uint32_t(data[0] >> 7));
    EXPECT_EQ(r.bs.pbCur, r.buf.data() + 8);
    EXPECT_EQ(r.bs.numBits, 63u);
    // AlignBitStream right after it: one byte after the start, empty cache.
    AlignBitStream(r.bs);
    EXPECT_EQ(r.bs.pbCur, r.buf.data() + 1);
    EXPECT_EQ(r.bs.numBits, 0u);

    // GetBits(32) with 31 bits cached: 31 cached bits and the first new one, 31 left.
    Reader s(data);
    SkipBits(s.bs, 1);
    EXPECT_EQ(s.bs.numBits, 31u);
    const uint32_t expect = (uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]) << 1 |
                            (data[4] >> 7);
    EXPECT_EQ(GetBits(s.bs, 32), expect);
    EXPECT_EQ(s.bs.numBits, 31u);
    EXPECT_EQ(s.bs.pbCur, s.buf.data() + 8);
    // Aligned reader with 16 cached bits: pbCur moves back by 2 bytes.
    Reader t(data);
    SkipBits(t.bs, 16);
    AlignBitStream(t.bs);
    EXPECT_EQ(t.bs.pbCur, t.buf.data() + 2);
    EXPECT_EQ(GetBits(t.bs, 8), data[2]);
    EXPECT_EQ(PeekBits(t.bs, 8), data[3]);
    EXPECT_EQ(GetBits(t.bs, 0), 0u);
}

TEST(H264BitReader, ReloadAlignsWithoutLosingBits) {
    std::vector<uint8_t> data(64);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 29 + 7);
    for (unsigned offset = 0; offset < 4; ++offset) {
        for (unsigned skip : {0u, 3u, 13u, 40u}) {
            std::vector<uint8_t> buf(data.size() + SOURCE_SAFE_GUARD + 4, 0xFF);
            std::copy(data.begin(), data.end(), buf.begin() + offset);
            // The reader's start address decides the alignment: make it vary.
            const uint8_t* start = buf.data() + offset;
            H264_BIT_STREAM a, b;
            InitializeBitStream(a, start, start + data.size());
            InitializeBitStream(b, start, start + data.size());
            for (unsigned s = skip; s > 0; s -= std::min(s, 32u)) {
                SkipBits(a, std::min(s, 32u));
                SkipBits(b, std::min(s, 32u));
            }
            ReloadBitStream(b);
            EXPECT_TRUE(b.numBits > 56 || (reinterpret_cast<uintptr_t>(b.pbCur) & 3) == 0);
            EXPECT_EQ(BitPosition(a, start), BitPosition(b, start));
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(GetBits(a, 13), GetBits(b, 13)) << offset << " " << skip << " " << i;
        }
    }
}

TEST(H264BitReader, BeyondThePaddingReadsOnes) {
    // Zero guard bytes so the ones can only come from the end of the padding.
    Reader r(std::vector<uint8_t>(4, 0), 0x00);
    r.bs.pbCur = r.bs.pbSrcEnd + SOURCE_SAFE_GUARD - 2;
    EXPECT_EQ(GetBits(r.bs, 32), 0x0000FFFFu);
    EXPECT_EQ(GetBits(r.bs, 32), 0xFFFFFFFFu);
    EXPECT_TRUE(IsPastEnd(r.bs));
}

TEST(H264BitReader, MoreRbspData) {
    struct Case {
        std::vector<uint8_t> data;
        unsigned skip;
        bool more;
    };
    const Case cases[] = {
        {{0x80}, 0, false},          // only the stop bit
        {{0xC0}, 0, true},           // one data bit, then the stop bit
        {{0xC0}, 1, false},
        {{0x01}, 7, false},          // stop bit is the last bit
        {{0x01}, 6, true},           // next bit 0 is data: the stop bit still follows
        {{0x00, 0x80}, 0, true},     // a later byte holds a 1
        {{0x12, 0x34, 0x80}, 16, false},
        {{0x12, 0x34, 0x80}, 15, true},
        {{0x12, 0x34, 0x80}, 40, false},  // in the padding already
    };
    for (const Case& c : cases) {
        Reader r(c.data);
        for (unsigned s = c.skip; s > 0;) {
            const unsigned n = s > 32 ? 32 : s;
            SkipBits(r.bs, n);
            s -= n;
        }
        EXPECT_EQ(more_rbsp_data(r.bs), c.more) << ::testing::PrintToString(c.data) << " skip " << c.skip;
    }
}

}  // namespace
