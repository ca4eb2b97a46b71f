// The CAVLC tables and block decoders against libavcodec's code tables, read at
// test time, and against a test-side block writer built on those tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "h264_bit_writer.h"
#include "h264_cavlc_encoder.h"
#include "h264_test_seed.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_coeffs_cavlc.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"

using namespace QuovantSoftware;
using h264test::BitWriter;
using h264test::CavlcCodeTables;
using h264test::TestSeed;

namespace {

// Declares why_ and t in the scope of the caller, so it can stand once in a scope. GTEST_SKIP
// returns from the enclosing function, which means the macro belongs directly in a test body:
// inside a helper it would leave only the helper, and the test would go on without tables.
#define REQUIRE_TABLES(t)                                              \
    std::string why_;                                                  \
    const CavlcCodeTables* t = h264test::LibavcodecCavlcTables(&why_); \
    if (!t)                                                            \
    GTEST_SKIP() << why_ << " (libavcodec-dev, scripts/install-deps.sh)"

// Slice data as the decoder stores it: the bytes, then exactly the padding of
// 0xFF.
struct SliceBuffer {
    // The allocation ends exactly with the guard, so a decoder that reads further leaves the heap
    // block, where a memory checker can see it. bs is set up from pointers into buf, which must
    // live as long as the stream is read.
    explicit SliceBuffer(const std::vector<uint8_t>& data) : buf(new uint8_t[data.size() + SOURCE_SAFE_GUARD]) {
        // An empty vector may return a null data(), and memcpy must not be given a null pointer
        // even for zero bytes.
        if (!data.empty())
            std::memcpy(buf.get(), data.data(), data.size());
        std::memset(buf.get() + data.size(), 0xFF, SOURCE_SAFE_GUARD);
        std::memset(&bs, 0, sizeof(bs));
        InitializeBitStream(bs, buf.get(), buf.get() + data.size());
    }
    std::unique_ptr<uint8_t[]> buf;
    H264_BIT_STREAM bs;
    // Bits consumed since the start of buf. The tests compare it with the writer's bit count,
    // which catches a decoder that returns the right levels but leaves the stream at the wrong
    // place for the next block.
    int64_t Position() const { return BitPosition(bs, buf.get()); }
};

// What one table lookup must give: the decoded value and the number of bits it consumes. It
// describes holes in a code as well as real codes.
struct Expected {
    uint32_t value;
    uint32_t length;
};

// The code of (len, bits) pairs that starts the 16-bit pattern p, if any.
template <size_t N>
std::optional<Expected> Match(uint32_t p, const uint8_t (&len)[N], const uint8_t (&bits)[N],
                              uint32_t (*valueOf)(size_t)) {
    // Shifting p right by 16 - len leaves its first len bits. The code 01 (length 2, bits 1)
    // matches 0x4000 to 0x7FFF, since all of these give 1 after a shift by 14. Length 0 marks an
    // index without a code and must be skipped, or the shift by 16 would give 0 and match an entry
    // whose bits are 0.
    for (size_t i = 0; i < N; ++i)
        if (len[i] != 0 && (p >> (16 - len[i])) == bits[i])
            return Expected{valueOf(i), len[i]};
    return std::nullopt;
}

// Walks a chain over every 16-bit pattern: the code found must be libavcodec's
// code that starts the pattern, with its length; a pattern no code starts must
// read as value 0 and invalidLength.
template <size_t N>
void CheckChain(const char* name, const H264_CAVLC_TABLE_HEADER* chain, const uint8_t (&len)[N],
                const uint8_t (&bits)[N], uint32_t (*valueOf)(size_t), uint32_t invalidLength,
                std::optional<std::pair<uint32_t, Expected>> overflow = std::nullopt) {
    // Once the count reaches five the walk ends, so a broken table does not print a message for
    // each of the 65536 patterns.
    int failures = 0;
    SliceBuffer sb(std::vector<uint8_t>(16, 0));
    uint8_t* data = sb.buf.get();
    for (uint32_t p = 0; p < 65536 && failures < 5; ++p) {
        std::optional<Expected> e = Match(p, len, bits, valueOf);
        // The one code whose last bit is taken unseen: its 12-bit head decides.
        if (!e && overflow && (p >> 4) == overflow->first)
            e = overflow->second;
        // A pattern that neither a code nor the overflow entry claims still has a defined result:
        // value 0 and a fixed number of bits.
        const Expected want = e ? *e : Expected{0, invalidLength};
        // The bytes behind the 16-bit pattern are all zeros in one pass and all ones in the other.
        // Both must give the same result, which proves that the lookup does not depend on bits
        // after the pattern.
        for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
            std::memset(data, fill, 16);
            data[0] = uint8_t(p >> 8);
            data[1] = uint8_t(p);
            // The stream is started again for each lookup, after the bytes are written: bits
            // cached from the previous pattern would otherwise be decoded, and Position would not
            // count from zero.
            InitializeBitStream(sb.bs, data, data + 16);
            CacheBits(sb.bs);
            const uint32_t v = qvH264DecodeTableValue(sb.bs, chain);
            const uint32_t consumed = uint32_t(sb.Position());
            if (v != want.value || consumed != want.length) {
                ADD_FAILURE() << name << ": pattern " << std::hex << p << std::dec << " gives value " << v << " after "
                              << consumed << " bits, expected " << want.value << " after " << want.length;
                ++failures;
            }
        }
    }
}

// The standard's 4x4 field scan.
constexpr uint8_t kFieldScan4x4[16] = {0, 4, 1, 8, 12, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};

// The tables store the token as its index in libavcodec's arrays. One coefficient that is a
// trailing one is 4 * 1 + 1 = 5, and the largest index, 67, is 16 coefficients with three trailing
// ones.
uint32_t TokenValue(size_t i) {
    return uint32_t(i);
}  // 4 * TotalCoeff + TrailingOnes
// For total_zeros the index of a code is the decoded number of zeros itself.
uint32_t IndexValue(size_t i) {
    return uint32_t(i);
}

}  // namespace

TEST(H264Cavlc, CoeffTokenChainsEqualLibavcodecOnEveryPattern) {
    REQUIRE_TABLES(t);
    uint8_t len[3][68], bits[3][68];
    // CheckChain deduces the code count from the array type, so the tables are copied into local
    // rows of 68 entries, 4 for each TotalCoeff from 0 to 16. The copy takes the first 3 * 68 =
    // 204 bytes, the three variable-length tables.
    std::memcpy(len, t->coeffTokenLen, sizeof len);
    std::memcpy(bits, t->coeffTokenBits, sizeof bits);
    // Invalid runs: 15 zeros (0 <= nC < 2), 13 (2 <= nC < 4), 10 (4 <= nC < 8).
    CheckChain("nC 0-1", qvH264LumaTrOnesDecodeTables[0], len[0], bits[0], TokenValue, 15);
    CheckChain("nC 2-3", qvH264LumaTrOnesDecodeTables[1], len[1], bits[1], TokenValue, 13);
    CheckChain("nC 4-7", qvH264LumaTrOnesDecodeTables[2], len[2], bits[2], TokenValue, 10);
    // With entry 3 equal to entry 2, an index of nC >> 1 finds a chain for each nC from 0 to 7: 6
    // and 7 give 3 and share the codes of 4 and 5.
    EXPECT_EQ(qvH264LumaTrOnesDecodeTables[3], qvH264LumaTrOnesDecodeTables[2]);
    // The 4:2:0 chroma DC code has no holes: each pattern begins with one of its codes, so the
    // invalid length 0 is not expected anywhere.
    CheckChain("nC -1", qvH264ChromaTrOnesDecodeTables[0], t->chroma420TokenLen, t->chroma420TokenBits, TokenValue, 0);
    // 4:2:2: 0000 0000 0011 x reads as TotalCoeff 8, TrailingOnes 0 in 13 bits
    // whatever x is.
    CheckChain("nC -2", qvH264ChromaTrOnesDecodeTables[1], t->chroma422TokenLen, t->chroma422TokenBits, TokenValue, 13,
               std::make_pair(0x003u, Expected{4 * 8 + 0, 13}));
}

TEST(H264Cavlc, TableLayoutExamples) {
    // length * 256 + value packs both fields into one number, so one comparison checks the two.
    // The row is the next 8 bits: 128 to 255 start with the code 1, an empty block.
    for (int r = 128; r < 256; ++r)
        EXPECT_EQ(qvH264LumaTrOnesDecodeTable0[r].length * 256 + qvH264LumaTrOnesDecodeTable0[r].value, 1 * 256 + 0);
    // Rows 64 to 127 start with 01: two bits, value 5, one coefficient that is a trailing one.
    for (int r = 64; r < 128; ++r)
        EXPECT_EQ(qvH264LumaTrOnesDecodeTable0[r].length * 256 + qvH264LumaTrOnesDecodeTable0[r].value, 2 * 256 + 5);
    // Rows 24 to 31 are 00011xxx: five bits, value 15 = 4 * 3 + 3, three coefficients that are all
    // trailing ones.
    for (int r = 24; r < 32; ++r)
        EXPECT_EQ(qvH264LumaTrOnesDecodeTable0[r].length * 256 + qvH264LumaTrOnesDecodeTable0[r].value, 5 * 256 + 15);
    // Six leading zeros belong to codes longer than the 8 bits seen here, so these rows hold
    // length 0 instead of a finished code.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(qvH264LumaTrOnesDecodeTable0[r].length, 0);
    EXPECT_EQ(qvH264LumaTrOnesDecodeTable2[4].length, 5);
    // 64 is 4 * 16 + 0: a full block without trailing ones.
    EXPECT_EQ(qvH264LumaTrOnesDecodeTable2[4].value, 64);
    // 10 is 4 * 2 + 2: the code 001, two coefficients that are both trailing ones.
    EXPECT_EQ(qvH264Chroma420TrOnesDecodeTable0[1].value, 10);
    EXPECT_EQ(qvH264Chroma420TrOnesDecodeTable0[1].length, 3);
    // run_before rows peek 6 bits: a 3-bit code fills 8 rows.
    EXPECT_EQ(qvH264RunBeforeTable[0][0].value, 1);
    EXPECT_EQ(qvH264RunBeforeTable[0][63].value, 0);
    // Pairs of length and run for zerosLeft 6, indexed by the first three of the six bits peeked.
    // Row 20 is 010100: its head 010 selects {3, 4}, a run of 4 in three bits. The code 11 has two
    // bits and therefore fills two entries.
    const uint8_t zl6[8][2] = {{3, 1}, {3, 2}, {3, 4}, {3, 3}, {3, 6}, {3, 5}, {2, 0}, {2, 0}};
    for (int r = 0; r < 64; ++r) {
        EXPECT_EQ(qvH264RunBeforeTable[5][r].length, zl6[r >> 3][0]) << r;
        EXPECT_EQ(qvH264RunBeforeTable[5][r].value, zl6[r >> 3][1]) << r;
    }
    // zerosLeft 9 and more: "000001" is run 9, "00001x" run 8, "0001xx" run 7.
    EXPECT_EQ(qvH264RunBeforeTable[8][1].value, 9);
    EXPECT_EQ(qvH264RunBeforeTable[8][1].length, 6);
    EXPECT_EQ(qvH264RunBeforeTable[8][3].value, 8);
    EXPECT_EQ(qvH264RunBeforeTable[8][3].length, 5);
    EXPECT_EQ(qvH264RunBeforeTable[8][7].value, 7);
    EXPECT_EQ(qvH264RunBeforeTable[8][7].length, 4);
}

TEST(H264Cavlc, TotalZerosLevelsEqualLibavcodecOnEveryPattern) {
    REQUIRE_TABLES(t);
    uint32_t rowsSeen = 0;
    for (unsigned tc = 1; tc <= 15; ++tc) {
        // A level is a slice of one shared row array: first is where it begins, and shift leaves
        // the top 64 - shift bits of the window as the index. A shift of 55, for example, means a
        // 9-bit index and 512 rows.
        const H264_CAVLC_FLAT_LEVEL level = qvH264LumaTotalZerosLevels[tc - 1];
        const uint32_t width = 64u - level.shift;
        // The levels lie one after another and cover the whole array.
        EXPECT_EQ(level.first, rowsSeen) << "TotalCoeff " << tc;
        rowsSeen += 1u << width;
        int failures = 0;
        for (uint32_t p = 0; p < 65536 && failures < 5; ++p) {
            // The pattern sits in the top 16 bits of a 64-bit window, with the next bit of the
            // stream highest, because the level's shift is counted from that end.
            const uint64_t window = uint64_t(p) << 48;
            const H264_CAVLC_TABLE_ELEMENT row = qvH264LumaTotalZerosRows[level.first + uint32_t(window >> level.shift)];
            // Only TotalCoeff 1 has a code tree with a hole: 9 zeros, read as 0.
            const std::optional<Expected> e = Match(p, t->totalZerosLen[tc - 1], t->totalZerosBits[tc - 1], IndexValue);
            const Expected want = e ? *e : Expected{0, tc == 1 ? 9u : 0u};
            if (row.value != want.value || row.length != want.length) {
                ADD_FAILURE() << "total_zeros TotalCoeff " << tc << ": pattern " << std::hex << p << std::dec
                              << " gives value " << unsigned(row.value) << " in " << unsigned(row.length)
                              << " bits, expected " << want.value << " in " << want.length;
                ++failures;
            }
        }
    }
    // Together with the check on first, this proves that the levels leave no gap between them and
    // no spare rows at the end.
    EXPECT_EQ(rowsSeen, kH264LumaTotalZerosRowCount);
}

TEST(H264Cavlc, SingleLevelTablesEqualLibavcodec) {
    REQUIRE_TABLES(t);
    // Compares a table that resolves in one lookup: a row is the next addrLength bits and must
    // hold the code that starts them. Codes longer than the index are passed over, since their
    // shift would be negative. The search needs no early exit because no code is the beginning of
    // another.
    auto check = [](const char* name, const H264_CAVLC_TABLE_ELEMENT* rows, unsigned addrLength, const uint8_t* len,
                    const uint8_t* bits, unsigned codes) {
        for (uint32_t r = 0; r < (1u << addrLength); ++r) {
            int found = -1;
            for (unsigned i = 0; i < codes; ++i)
                if (len[i] && len[i] <= addrLength && (r >> (addrLength - len[i])) == bits[i])
                    found = int(i);
            ASSERT_GE(found, 0) << name << " row " << r;
            EXPECT_EQ(rows[r].value, found) << name << " row " << r;
            EXPECT_EQ(rows[r].length, len[found]) << name << " row " << r;
        }
    };
    // The loop ends at 3 because a 4:2:0 DC block with all 4 coefficients has no room for zeros,
    // so no total_zeros is coded. The 4:2:2 loop ends at 7 of 8 for the same reason.
    for (unsigned tc = 1; tc <= 3; ++tc)
        check("4:2:0 DC total_zeros", qvH264Chroma420TotalZerosDecodeTable[tc - 1].data(), 3,
              t->chroma420TotalZerosLen[tc - 1], t->chroma420TotalZerosBits[tc - 1], 4);
    for (unsigned tc = 1; tc <= 7; ++tc)
        check("4:2:2 DC total_zeros", qvH264Chroma422TotalZerosDecodeTable[tc - 1].data(), 5,
              t->chroma422TotalZerosLen[tc - 1], t->chroma422TotalZerosBits[tc - 1], 8);
    for (unsigned zl = 1; zl <= 6; ++zl)
        check("run_before", qvH264RunBeforeTable[zl - 1].data(), 6, t->runLen[zl - 1], t->runBits[zl - 1], 16);
    // zerosLeft 7, 8 and above: rows 1-63 are the codes of runs 0-9, a run
    // longer than the zeros left read as all of them; row 0, six zeros, is the
    // escape, which consumes nothing.
    for (unsigned zl = 7; zl <= 9; ++zl) {
        const H264_CAVLC_TABLE_ELEMENT* rows = qvH264RunBeforeTable[zl - 1].data();
        for (uint32_t r = 1; r < 64; ++r) {
            int found = -1;
            for (unsigned run = 0; run < 15; ++run)
                if (t->runLen[6][run] && t->runLen[6][run] <= 6 &&
                    (r >> (6 - t->runLen[6][run])) == t->runBits[6][run])
                    found = int(run);
            ASSERT_GE(found, 0) << "run_before zerosLeft " << zl << " row " << r;
            EXPECT_EQ(rows[r].value, std::min<unsigned>(unsigned(found), zl)) << zl << " " << r;
            EXPECT_EQ(rows[r].length, t->runLen[6][found]) << zl << " " << r;
        }
        EXPECT_EQ(rows[0].value, kH264RunBeforeEscape);
        EXPECT_EQ(rows[0].length, 0);
    }
    // From run 7 on, a code is run - 4 zeros and a 1, so a run beyond the 6-bit table follows from
    // counting zeros. Run 9 is 000001 and still fits; run 10 has six zeros before its 1 and lands
    // on the escape row.
    for (unsigned run = 7; run < 15; ++run) {
        EXPECT_EQ(t->runLen[6][run], run - 3) << run;
        EXPECT_EQ(t->runBits[6][run], 1) << run;
    }
}

namespace {

// A random block in scan order: count coefficients, some trailing ones, levels
// from tiny to large, zeros spread or packed.
std::vector<int32_t> RandomBlock(std::mt19937& rng, unsigned maxNumCoeff, int32_t maxLevel) {
    std::vector<int32_t> c(maxNumCoeff, 0);
    // The modulus is maxNumCoeff + 1, so both the empty and the completely full block occur.
    const unsigned count = rng() % (maxNumCoeff + 1);
    std::vector<unsigned> pos(maxNumCoeff);
    for (unsigned i = 0; i < maxNumCoeff; ++i)
        pos[i] = i;
    // The first count entries of the shuffled list are distinct positions, so no level overwrites
    // another and the block has exactly count nonzero values.
    std::shuffle(pos.begin(), pos.end(), rng);
    if (rng() % 4 == 0)
        std::sort(pos.begin(), pos.begin() + count);
    for (unsigned i = 0; i < count; ++i) {
        int32_t v;
        // Two of the six cases give magnitude 1, which makes trailing ones common. The others
        // widen the range step by step, to reach short suffixes as well as the long escape codes.
        // No case yields 0, which would break the count.
        switch (rng() % 6) {
            case 0:
            case 1:
                v = 1;
                break;
            case 2:
                v = 1 + int32_t(rng() % 4);
                break;
            case 3:
                v = 1 + int32_t(rng() % 40);
                break;
            case 4:
                v = 1 + int32_t(rng() % 3000);
                break;
            default:
                v = 1 + int32_t(rng() % uint32_t(maxLevel));
                break;
        }
        c[pos[i]] = (rng() & 1) ? -v : v;
    }
    return c;
}

template <typename coeff_t>
void RoundTrip4x4(const CavlcCodeTables& t, uint32_t seed, int32_t maxLevel) {
    std::mt19937 rng(seed);
    const uint8_t* scans[2] = {Block4x4ScanMatrix, kFieldScan4x4};
    for (int iter = 0; iter < 20000; ++iter) {
        const unsigned maxNumCoeff = (rng() & 1) ? 16 : 15;
        const uint32_t nC = rng() % 17;
        const uint8_t* scan = scans[rng() & 1];
        const std::vector<int32_t> block = RandomBlock(rng, maxNumCoeff, maxLevel);
        BitWriter w;
        // The length is taken before the noise is appended, so it is the exact position at which
        // the decoder must stop.
        const size_t bits = h264test::WriteCavlcBlock(w, t, block.data(), maxNumCoeff, int(nC));
        // Trailing noise that the decoder must leave alone.
        for (int i = 0; i < 8; ++i)
            w.Bits(rng() & 0xFF, 8);
        SliceBuffer sb(w.Bytes());
        coeff_t dst[16];
        // A recognisable fill shows which entries the decoder wrote, and makes a forgotten erase
        // visible.
        for (coeff_t& d : dst)
            d = coeff_t(0x5A5A);
        const uint32_t erase = rng() & 1;
        const uint32_t tc = qvDecodeBlock4x4Coefficients_CAVLC(dst, sb.bs, maxNumCoeff, nC, scan, erase);
        unsigned count = 0;
        for (int32_t v : block)
            count += v != 0;
        ASSERT_EQ(tc, count) << "iteration " << iter;
        ASSERT_EQ(uint64_t(sb.Position()), bits) << "iteration " << iter << " nC " << nC;
        // A block of 15 coefficients leaves out the DC, so its first value belongs to scan
        // position 1. With maxNumCoeff 16 the start is 0.
        const unsigned start = 16 - maxNumCoeff;
        for (unsigned k = 0; k < 16; ++k) {
            coeff_t want = coeff_t(0x5A5A);  // an empty block writes nothing
            if (count != 0) {
                if (k >= start && block[k - start] != 0)
                    want = coeff_t(uint32_t(block[k - start]));
                else if (erase)
                    want = 0;
            }
            ASSERT_EQ(dst[scan[k]], want) << "iteration " << iter << " scan position " << k;
        }
    }
}

template <typename coeff_t, unsigned kMax>
void RoundTripChromaDC(const CavlcCodeTables& t, uint32_t seed, int32_t maxLevel) {
    std::mt19937 rng(seed);
    for (int iter = 0; iter < 20000; ++iter) {
        const std::vector<int32_t> block = RandomBlock(rng, kMax, maxLevel);
        BitWriter w;
        const size_t bits = h264test::WriteCavlcBlock(w, t, block.data(), kMax, kMax == 4 ? -1 : -2);
        for (int i = 0; i < 8; ++i)
            w.Bits(rng() & 0xFF, 8);
        SliceBuffer sb(w.Bytes());
        // The two extra entries behind the block keep their fill value unless the decoder writes
        // too far; they are checked at the end of the iteration.
        coeff_t dst[kMax + 2];
        for (coeff_t& d : dst)
            d = coeff_t(0x5A5A);
        const uint32_t tc = kMax == 4 ? qvDecodeChroma420DCCoefficients_CAVLC(dst, sb.bs)
                                      : qvDecodeChroma422DCCoefficients_CAVLC(dst, sb.bs);
        unsigned count = 0;
        for (int32_t v : block)
            count += v != 0;
        ASSERT_EQ(tc, count) << "iteration " << iter;
        ASSERT_EQ(uint64_t(sb.Position()), bits) << "iteration " << iter;
        for (unsigned s = 0; s < kMax; ++s) {
            // 4:2:0 DC values are stored in the order they are coded, while 4:2:2 ones go through
            // their own scan.
            const unsigned index = kMax == 4 ? s : Block2x4ScanMatrix[s];
            // These decoders take no erase flag: a block with at least one coefficient sets all
            // its entries, zeros included, and an empty one leaves the destination untouched.
            const coeff_t want = count == 0 ? coeff_t(0x5A5A) : coeff_t(uint32_t(block[s]));
            ASSERT_EQ(dst[index], want) << "iteration " << iter << " scan position " << s;
        }
        EXPECT_EQ(dst[kMax], coeff_t(0x5A5A));
        EXPECT_EQ(dst[kMax + 1], coeff_t(0x5A5A));
    }
}

}  // namespace

TEST(H264Cavlc, Blocks4x4RoundTripThroughTheTestWriter) {
    REQUIRE_TABLES(t);
    RoundTrip4x4<int32_t>(*t, TestSeed(), 1 << 20);
    // The 16-bit decoder keeps the low 16 bits of every level.
    RoundTrip4x4<int16_t>(*t, TestSeed() + 1, 1 << 17);
}

TEST(H264Cavlc, ChromaDCBlocksRoundTripThroughTheTestWriter) {
    REQUIRE_TABLES(t);
    // A different seed offset for each instantiation keeps the four runs from testing the same
    // random sequence.
    RoundTripChromaDC<int32_t, 4>(*t, TestSeed(), 1 << 20);
    RoundTripChromaDC<int16_t, 4>(*t, TestSeed() + 1, 1 << 17);
    RoundTripChromaDC<int32_t, 8>(*t, TestSeed() + 2, 1 << 20);
    RoundTripChromaDC<int16_t, 8>(*t, TestSeed() + 3, 1 << 17);
}

namespace {

// One hand-coded block with its expected result. Positions in wantScan count along the scan of a
// full 4x4 block, so the first value of an AC block is at 1.
struct BitsCase {
    const char* name;
    const char* bits;  // '0' and '1'; the data is padded with 0xFF
    uint32_t maxNumCoeff;
    uint32_t nC;
    uint32_t wantTotalCoeff;
    uint32_t wantConsumed;
    std::vector<std::pair<unsigned, int32_t>> wantScan;  // scan position, level
};

std::vector<uint8_t> FromBits(const char* s) {
    BitWriter w;
    // Characters other than 0 and 1 are skipped, which lets the cases separate their syntax
    // elements with spaces. The last byte is filled up with ones, like the guard behind it.
    for (const char* p = s; *p; ++p)
        if (*p == '0' || *p == '1')
            w.Bits(*p == '1', 1);
    while (w.BitCount() % 8)
        w.Bits(1, 1);
    return w.Bytes();
}

}  // namespace

TEST(H264Cavlc, EdgeCasesOfTheBlockDecoder) {
    // Consumed lengths are written as sums of their elements: 6 + 15 + 4 + 1 is the token, the
    // prefix with its closing 1, the suffix and total_zeros. An even levelCode becomes (levelCode
    // + 2) / 2 and an odd one (-levelCode - 1) / 2, so 19 gives -10 and 4128 gives 2065.
    const BitsCase cases[] = {
        {"nC 0, token 1: empty after one bit", "1", 16, 0, 0, 1, {}},
        {"nC 8, 000011: empty after six bits", "000011", 16, 8, 0, 6, {}},
        // 000000: TotalCoeff 1, TrailingOnes 0; level_prefix 0 is levelCode 0,
        // plus 2 since TrailingOnes < 3: level 2. total_zeros "1" = 0.
        {"nC 8, 000000: one coefficient", "000000 1 1", 16, 8, 1, 8, {{0, 2}}},
        // TotalCoeff 16 under maxNumCoeff 15: 0000 0000 0000 0100 (nC 0)
        // consumed, block empty.
        {"TotalCoeff 16 in an AC block", "0000000000000100", 15, 0, 0, 16, {}},
        // nC 0, "01": one trailing one; sign 1; total_zeros (TotalCoeff 1) "011"
        // = 1.
        {"single -1 after one zero", "01 1 011", 16, 0, 1, 6, {{1, -1}}},
        {"single +1 at an AC block's first position", "01 0 1", 15, 0, 1, 4, {{1, 1}}},
        // level_prefix 14 with suffixLength 0 reads 4 suffix bits: TotalCoeff 1
        // T1 0 "000101", prefix 14 zeros and 1, suffix 0011: levelCode 14 + 3 + 2
        // (T1 < 3) = 19 -> -10.
        {"level_prefix 14, 4-bit suffix", "000101 00000000000000 1 0011 1", 16, 0, 1, 6 + 15 + 4 + 1, {{0, -10}}},
        // level_prefix 15, suffixLength 0: 12-bit suffix, levelCode 15 + 15 + 5 +
        // 2 = 37 -> -19.
        {"level_prefix 15 adds 15", "000101 000000000000000 1 000000000101 1", 16, 0, 1, 6 + 16 + 12 + 1, {{0, -19}}},
        // level_prefix 16: 13-bit suffix, + (1 << 13) - 4096: 30 + 0 + 4096 + 2 =
        // 4128 -> 2065.
        {"level_prefix 16 reads 13 bits",
         "000101 0000000000000000 1 0000000000000 1",
         16,
         0,
         1,
         6 + 17 + 13 + 1,
         {{0, 2065}}},
    };
    for (const BitsCase& c : cases) {
        SCOPED_TRACE(c.name);
        SliceBuffer sb(FromBits(c.bits));
        int32_t dst[16];
        // The fill is neither 0 nor an expected level, so it separates an entry the decoder erased
        // from one it did not touch.
        for (int32_t& d : dst)
            d = 77;
        const uint32_t tc = qvDecodeBlock4x4Coefficients_CAVLC(dst, sb.bs, c.maxNumCoeff, c.nC, Block4x4ScanMatrix, 1);
        EXPECT_EQ(tc, c.wantTotalCoeff);
        EXPECT_EQ(sb.Position(), int64_t(c.wantConsumed));
        if (tc == 0) {
            for (int32_t d : dst)
                EXPECT_EQ(d, 77) << "an empty block writes nothing";
            continue;
        }
        int32_t want[16] = {};
        for (auto [s, v] : c.wantScan)
            want[Block4x4ScanMatrix[s]] = v;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(dst[k], want[k]) << k;
    }
}

TEST(H264Cavlc, ChromaDCWorkedCases) {
    {
        // Token 1 is one trailing one, the sign bit 1 makes it negative, and total_zeros 1 means
        // no zeros before it: three bits for a single -1.
        SliceBuffer sb(FromBits("1 1 1"));
        int16_t dst[4] = {9, 9, 9, 9};
        EXPECT_EQ(qvDecodeChroma420DCCoefficients_CAVLC(dst, sb.bs), 1u);
        EXPECT_EQ(sb.Position(), 3);
        EXPECT_EQ(dst[0], -1);
        EXPECT_EQ(dst[1] | dst[2] | dst[3], 0);
    }
    {
        // Here the token for one trailing one is 01; sign 0 and total_zeros 1 follow, four bits in
        // all.
        SliceBuffer sb(FromBits("01 0 1"));
        int16_t dst[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(qvDecodeChroma422DCCoefficients_CAVLC(dst, sb.bs), 1u);
        EXPECT_EQ(sb.Position(), 4);
        EXPECT_EQ(dst[0], 1);
        for (int k = 1; k < 8; ++k)
            EXPECT_EQ(dst[k], 0);
    }
    {
        // The same bits 01 mean an empty block in the 4:2:0 code. Decoding must stop after them,
        // leave the next bit unread and write nothing.
        SliceBuffer sb(FromBits("01 1"));
        int32_t dst[4] = {9, 9, 9, 9};
        EXPECT_EQ(qvDecodeChroma420DCCoefficients_CAVLC(dst, sb.bs), 0u);
        EXPECT_EQ(sb.Position(), 2);
        EXPECT_EQ(dst[0], 9);
    }
}

// A zero run with no 1 in the cache and a level_prefix above 28 cannot come
// from a conforming stream: both raise the bitstream error instead of shifting
// past the cache.
TEST(H264Cavlc, OverlongZeroRunsRaiseTheBitstreamError) {
    auto zeros = [](size_t n) { return std::string(n, '0'); };
    const std::string cases[] = {
        "000101" + zeros(64),                    // level_prefix without a 1
        "000101" + zeros(29) + "1" + zeros(26),  // level_prefix 29
        // run_before of zerosLeft >= 7 without a 1: "001" (TotalCoeff 2,
        // TrailingOnes 2), signs "00", total_zeros (TotalCoeff 2) "000001" = 13,
        // then run_before "000" and zeros only.
        "001 00 000001 000" + zeros(64),
    };
    for (const std::string& bits : cases) {
        SCOPED_TRACE(bits.substr(0, 40));
        std::vector<uint8_t> data = FromBits(bits.c_str());
        // Keep the tail zero (FromBits pads with ones).
        data.back() &= uint8_t(0xFF << ((8 - bits.size() % 8) % 8));
        // Sixteen more zero bytes keep the run going: without them the 0xFF guard would soon
        // supply the 1 that ends it, and the first and last cases could decode as a finished code.
        data.insert(data.end(), 16, 0);
        SliceBuffer sb(data);
        int16_t dst[16];
        // The decoder reports this error by throwing an int, the same type the fuzz target
        // catches. The contents of dst are not checked, as a partly decoded block has no defined
        // result here.
        EXPECT_THROW(qvDecodeBlock4x4Coefficients_CAVLC(dst, sb.bs, 16, 0, Block4x4ScanMatrix, 1), int);
    }
    // level_prefix 28 still decodes: 25 suffix bits, + (1 << 25) - 4096.
    SliceBuffer sb(FromBits(("000101" + zeros(28) + "1" + zeros(25) + "1").c_str()));
    int32_t dst[16];
    ASSERT_EQ(qvDecodeBlock4x4Coefficients_CAVLC(dst, sb.bs, 16, 0, Block4x4ScanMatrix, 1), 1u);
    // levelCode is 30 + 33554432 - 4096 + 2 = 33550368, which is even, so the level is (levelCode
    // + 2) / 2 = 16775185. It needs the 32-bit destination.
    EXPECT_EQ(dst[0], (30 + (1 << 25) - 4096 + 2 + 2) / 2);
}
