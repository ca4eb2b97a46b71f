// The AC code tables and the block and segment decoders on areas written
// bit by bit here from the standard's code list (the data file itself, read
// at test time, not the tables built from it).
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_huffman_tables.h"
#include "qv_dv/qv_dv_tables.h"
#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace QuovantSoftware;

struct Code {
    int run; // -1: end of block
    int amp;
    std::string bits;
};

std::vector<Code> code_list()
{
    std::ifstream f(QV_DV_AC_VLC_TSV);
    std::vector<Code> out;
    std::string line;
    std::getline(f, line);
    while (std::getline(f, line)) {
        std::istringstream is(line);
        std::string run, amp, length, bits;
        is >> run >> amp >> length >> bits;
        out.push_back({run == "EOB" ? -1 : std::stoi(run), amp == "-" ? 0 : std::stoi(amp), bits});
    }
    return out;
}

// The code of (run, amp) as an encoder writes it: one code when the table
// has the pair, else a zero run and the run-0 code, the escape above 22.
class BitWriter {
public:
    void put(const std::string& bits) { m_bits += bits; }
    void put(uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            m_bits += ((value >> i) & 1) ? '1' : '0';
    }
    size_t size() const { return m_bits.size(); }
    const std::string& bits() const { return m_bits; }
    // Bytes of the bits from `from`, n bits, zero padded to `bytes`.
    std::vector<uint8_t> bytes(size_t from, size_t n, size_t bytes) const
    {
        std::vector<uint8_t> out(bytes, 0);
        for (size_t i = 0; i < n && from + i < m_bits.size(); ++i)
            if (m_bits[from + i] == '1')
                out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        return out;
    }

private:
    std::string m_bits;
};

class Coder {
public:
    Coder()
    {
        for (const Code& c : code_list()) {
            if (c.run < 0)
                m_eob = c.bits;
            else
                m_codes[{c.run, c.amp}] = c.bits;
        }
    }
    void coefficient(BitWriter& w, int run, int value) const
    {
        const int amp = value < 0 ? -value : value;
        auto it = m_codes.find({run, amp});
        if (it == m_codes.end() && run > 0) {
            w.put(m_codes.at({run - 1, 0}));
            run = 0;
            it = m_codes.find({0, amp});
        }
        if (it == m_codes.end()) {
            w.put(0x7F, 7);
            w.put(static_cast<uint32_t>(amp), 8);
        } else {
            w.put(it->second);
        }
        w.put(value < 0 ? 1 : 0, 1);
    }
    void zeros(BitWriter& w, int count) const { w.put(m_codes.at({count - 1, 0})); }
    void eob(BitWriter& w) const { w.put(m_eob); }
    void header(BitWriter& w, int dc, int mo, int cls) const
    {
        w.put(static_cast<uint32_t>(dc) & 0x1FF, 9);
        w.put(static_cast<uint32_t>(mo), 1);
        w.put(static_cast<uint32_t>(cls), 2);
    }

private:
    std::map<std::pair<int, int>, std::string> m_codes;
    std::string m_eob;
};

TEST(DvAcCode, KraftSumOfTheCompleteCodeIsOne)
{
    // In units of 2^-16: signed codes, zero runs, the end of block, the
    // escape prefix with its 9 further bits, and the eight 13-bit zero
    // runs the list leaves out.
    uint64_t sum = 0;
    for (const Code& c : code_list())
        sum += (c.run >= 0 && c.amp > 0 ? 2u : 1u) << (16 - c.bits.size() - (c.run >= 0 && c.amp > 0 ? 1 : 0));
    sum += 1u << (16 - 7);
    EXPECT_EQ(sum + 8 * (1u << 3), 1u << 16);
}

TEST(DvAcCode, TheListAndTheEscapePrefixArePrefixFree)
{
    std::vector<std::string> codes;
    for (const Code& c : code_list())
        codes.push_back(c.bits);
    codes.push_back("1111111");
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = 0; j < codes.size(); ++j)
            if (i != j) {
                EXPECT_NE(codes[j].compare(0, codes[i].size(), codes[i]), 0)
                    << codes[i] << " is a prefix of " << codes[j];
            }
}

TEST(DvAcCode, EveryReachableIndexHasACode)
{
    for (uint32_t p = 0; p < DV_TABLE_0_MAX_BITS; ++p)
        EXPECT_NE(HuffmanTable0[p].codeSize, 0) << "table 0 index " << p;
    // Windows of 13 bits whose first 9 lie in 480 ... 507: low 9 bits 0 ... 447.
    for (uint32_t i = 0; i < (DV_TABLE_1_MAX_BITS - DV_TABLE_0_MAX_BITS) * 16; ++i)
        EXPECT_NE(HuffmanTable1[i].codeSize, 0) << "table 1 index " << i;
}

TEST(DvAcCode, EveryCodeOfTheListLooksUpToItself)
{
    for (const Code& c : code_list()) {
        for (int sign = 0; sign < (c.amp > 0 ? 2 : 1); ++sign) {
            std::string bits = c.bits + (c.amp > 0 ? (sign ? "1" : "0") : "");
            const size_t n = bits.size();
            bits.resize(16, '0');
            const uint32_t v = static_cast<uint32_t>(std::stoul(bits, nullptr, 2));
            const uint32_t p = v >> 7;
            ASSERT_LT(p, DV_TABLE_1_MAX_BITS) << c.bits;
            const DV_DECODE_ELEMENT e = p < DV_TABLE_0_MAX_BITS ? HuffmanTable0[p] : HuffmanTable1[(v >> 3) & 511];
            EXPECT_EQ(e.codeSize, n) << c.bits;
            EXPECT_EQ(e.run, c.run < 0 ? 64 : c.run + 1) << c.bits;
            EXPECT_EQ(e.amp, sign ? -c.amp : c.amp) << c.bits;
        }
    }
}

// One area of `bytes` bytes holding the writer's bits from `from`.
struct Area {
    std::vector<uint8_t> data;
    DV_STREAM_CONTEXT ctx{};
    Area(const BitWriter& w, size_t from, size_t bytes) : data(w.bytes(from, bytes * 8, bytes))
    {
        ctx = {data.data(), 0, 0, static_cast<uint8_t>(bytes * 8), 0};
    }
};

struct Block {
    int16_t c[64] = {};
    DV_BLOCK_CONTEXT ctx{};
    Block() { ctx.psBlock = c; }
};

TEST(DvBlockDecoder, CoefficientsOfEachKindLandInScanOrder)
{
    const Coder coder;
    for (int mo = 0; mo < 2; ++mo) {
        BitWriter w;
        coder.header(w, -200, mo, 2);
        // (run, value): a table pair, a composed pair, an escape, a zero run.
        coder.coefficient(w, 0, 5);
        coder.coefficient(w, 3, -2);
        coder.coefficient(w, 1, 9);   // composed: run code, then (0, 9)
        coder.coefficient(w, 0, -150); // escape
        coder.eob(w);
        ASSERT_LE(w.size(), 112u);
        Area a(w, 0, 14);
        Block b;
        EXPECT_EQ(qv_decode_block_dv_16s_reference(&b.ctx, &a.ctx), DV_DECODE_BLOCK_FULL);
        int16_t expected[64] = {};
        expected[0] = -200;
        expected[DVReorderTable[mo][1]] = 5;
        expected[DVReorderTable[mo][5]] = -2;
        expected[DVReorderTable[mo][7]] = 9;
        expected[DVReorderTable[mo][8]] = -150;
        EXPECT_EQ(std::memcmp(b.c, expected, sizeof expected), 0) << "mode " << mo;
        EXPECT_EQ(b.ctx.lastIndex, 8);
        EXPECT_EQ(b.ctx.mo, mo);
        EXPECT_EQ(b.ctx.c1c0, 2);
        EXPECT_EQ(a.ctx.numAvailableBits, 112 - w.size());
    }
}

TEST(DvBlockDecoder, HeaderNibbleEobEndsAtOnce)
{
    const Coder coder;
    BitWriter w;
    coder.header(w, 7, 0, 1);
    coder.eob(w);
    Area a(w, 0, 14);
    Block b;
    EXPECT_EQ(qv_decode_block_dv_16s_reference(&b.ctx, &a.ctx), DV_DECODE_BLOCK_FULL);
    EXPECT_EQ(b.ctx.lastIndex, 0);
    EXPECT_EQ(b.c[0], 7);
    EXPECT_EQ(a.ctx.numAvailableBits, 96);
}

TEST(DvBlockDecoder, CodesFillingTheAreaExactlyLeaveItEmpty)
{
    const Coder coder;
    BitWriter w;
    coder.header(w, 1, 0, 0);
    // 12 header bits, 24 codes (0, 2) of 3 bits and a sign, the end of block.
    for (int i = 0; i < 24; ++i)
        coder.coefficient(w, 0, 2);
    coder.eob(w);
    ASSERT_EQ(w.size(), 112u);
    Area a(w, 0, 14);
    Block b;
    EXPECT_EQ(qv_decode_block_dv_16s_reference(&b.ctx, &a.ctx), DV_DECODE_BLOCK_FULL_STREAM_EMPTY);
    EXPECT_EQ(b.ctx.lastIndex, 24);
    EXPECT_EQ(a.ctx.numAvailableBits, 0);
}

TEST(DvBlockDecoder, EscapeAtPositionSixtyThreeEndsTheBlockUnstored)
{
    const Coder coder;
    BitWriter w;
    coder.header(w, 0, 0, 0);
    coder.coefficient(w, 62, 1); // run 62 has no pair: zero run of 62, then (0, 1) at 63
    coder.coefficient(w, 0, 100);  // an escape at 63
    Area a(w, 0, 14);
    Block b;
    const size_t used = w.size();
    EXPECT_NE(qv_decode_block_dv_16s_reference(&b.ctx, &a.ctx), DV_DECODE_BLOCK_NOT_FULL);
    EXPECT_EQ(b.ctx.lastIndex, 63);
    EXPECT_EQ(b.c[DVReorderTable[0][63]], 1);
    EXPECT_EQ(a.ctx.numAvailableBits, 112 - used);
}

TEST(DvBlockDecoder, AnAreaRunningOutCarriesItsLastBitsToTheNext)
{
    const Coder coder;
    BitWriter w;
    coder.header(w, 3, 1, 3);
    std::vector<std::pair<int, int>> coefs;
    for (int i = 0; i < 30; ++i)
        coefs.push_back({i % 3, (i % 7) - 3 == 0 ? 4 : (i % 7) - 3});
    int pos = 0;
    for (auto [run, v] : coefs) {
        coder.coefficient(w, run, v);
        pos += run + 1;
    }
    coder.eob(w);
    ASSERT_GT(w.size(), 112u);
    // Split over three areas of 14, 10 and 14 bytes.
    Area a0(w, 0, 14), a1(w, 112, 10), a2(w, 192, 14);
    Block b;
    EXPECT_EQ(qv_decode_block_dv_16s_reference(&b.ctx, &a0.ctx), DV_DECODE_BLOCK_NOT_FULL);
    EXPECT_EQ(a0.ctx.numAvailableBits, 0);
    eDVDecodeStatus s = qvDecodeACBlock_DV_16s(&b.ctx, &a1.ctx);
    if (w.size() > 192) {
        EXPECT_EQ(s, DV_DECODE_BLOCK_NOT_FULL);
        s = qvDecodeACBlock_DV_16s(&b.ctx, &a2.ctx);
    }
    EXPECT_NE(s, DV_DECODE_BLOCK_NOT_FULL);
    int16_t expected[64] = {};
    expected[0] = 3;
    int p = 0;
    for (auto [run, v] : coefs) {
        p += run + 1;
        expected[DVReorderTable[1][p]] = static_cast<int16_t>(v);
    }
    EXPECT_EQ(std::memcmp(b.c, expected, sizeof expected), 0);
    EXPECT_EQ(b.ctx.lastIndex, pos);
}

// A segment of five macroblocks: each block's coefficients, coded as the
// standard writes them with overflow into the macroblock's areas and then
// the segment's, and the decoder must give them back.
struct Layout {
    int areas;
    int blocks;          // per macroblock
    int start[8], bits[8];
    int slot[8];         // buffer slot of the area's block, -1: an empty block's area
    int mo;              // the mode bit written into every block header
};
constexpr Layout kDV = {6, 6, {4, 18, 32, 46, 60, 70}, {112, 112, 112, 112, 80, 80}, {0, 1, 2, 3, 4, 5}, 0};
constexpr Layout kDVCPRO50 = {6, 4, {4, 18, 32, 46, 60, 70}, {112, 112, 112, 112, 80, 80}, {0, -1, 1, -1, 2, 3}, 0};
// DVCPRO100 writes mode 1 in the blocks after Y0; they are zig-zag all the same.
constexpr Layout kDVCPRO100 = {
    8, 8, {4, 14, 24, 34, 44, 54, 64, 72}, {80, 80, 80, 80, 80, 80, 64, 64}, {0, 1, 4, 5, 2, 6, 3, 7}, 1};

struct SegmentCase {
    std::vector<std::vector<std::pair<int, int>>> blocks; // by buffer slot, (run, value)
};

// Writes the segment as the overflow rules lay it out (an encoder's view,
// written here independently: each block's bits, what does not fit kept,
// then poured into the macroblock's spare room in area order, then into
// the segment's).
std::vector<uint8_t> write_segment(const Coder& coder, const SegmentCase& sc, const Layout& L,
                                   bool* dropped = nullptr)
{
    const int n = 5 * L.areas;
    std::vector<std::string> areaBits(n), overflow(n);
    auto bitsOf = [&](int a) { return static_cast<size_t>(L.bits[a % L.areas]); };
    for (int a = 0; a < n; ++a) {
        const int j = a / L.areas, slot = L.slot[a % L.areas];
        BitWriter w;
        if (slot < 0) {
            coder.header(w, 0, 0, 0);
            coder.eob(w);
        } else {
            const int i = j * L.blocks + slot;
            coder.header(w, i, a % L.areas == 0 ? 0 : L.mo, 0);
            for (auto [run, v] : sc.blocks[i])
                coder.coefficient(w, run, v);
            coder.eob(w);
        }
        areaBits[a] = w.bits().substr(0, bitsOf(a));
        overflow[a] = w.size() > bitsOf(a) ? w.bits().substr(bitsOf(a)) : "";
    }
    auto pour = [&](const std::vector<int>& blocks, const std::vector<int>& areas) {
        size_t k = 0;
        for (int b : blocks) {
            while (!overflow[b].empty() && k < areas.size()) {
                const int ar = areas[k];
                const std::string take = overflow[b].substr(0, bitsOf(ar) - areaBits[ar].size());
                areaBits[ar] += take;
                overflow[b] = overflow[b].substr(take.size());
                if (areaBits[ar].size() == bitsOf(ar))
                    ++k;
            }
        }
    };
    auto lists = [&](int from, int to) {
        std::vector<int> blocks, areas;
        for (int a = from; a < to; ++a) {
            if (!overflow[a].empty())
                blocks.push_back(a);
            else if (areaBits[a].size() < bitsOf(a))
                areas.push_back(a);
        }
        pour(blocks, areas);
    };
    for (int j = 0; j < 5; ++j)
        lists(j * L.areas, (j + 1) * L.areas);
    lists(0, n);
    if (dropped) {
        *dropped = false;
        for (const std::string& o : overflow)
            *dropped = *dropped || !o.empty();
    }
    std::vector<uint8_t> seg(5 * 80, 0);
    for (int a = 0; a < n; ++a) {
        BitWriter w;
        w.put(areaBits[a]);
        const auto bytes = w.bytes(0, areaBits[a].size(), bitsOf(a) / 8);
        std::memcpy(&seg[static_cast<size_t>(80 * (a / L.areas) + L.start[a % L.areas])], bytes.data(), bytes.size());
    }
    return seg;
}

void expect_segment(const SegmentCase& sc, const Layout& L = kDV)
{
    const Coder coder;
    bool dropped = true;
    const std::vector<uint8_t> seg = write_segment(coder, sc, L, &dropped);
    ASSERT_FALSE(dropped) << "the case does not fit its segment";
    const size_t blocks = 5 * static_cast<size_t>(L.blocks);
    std::vector<int16_t> mcu(64 * blocks, 0);
    std::vector<uint32_t> levels(blocks);
    const auto* vb = reinterpret_cast<const DIF_VIDEO_BLOCK*>(seg.data());
    if (L.blocks == 6)
        qvDecodeMCUVLC_DV_16s(mcu.data(), levels.data(), vb);
    else if (L.blocks == 4)
        qvDecodeMCUVLC_DVCPRO50_16s(mcu.data(), levels.data(), vb);
    else
        qvDecodeMCUVLC_DVCPRO100_16s(mcu.data(), levels.data(), vb);
    for (size_t i = 0; i < blocks; ++i) {
        int16_t expected[64] = {};
        expected[0] = static_cast<int16_t>(i);
        int p = 0;
        for (auto [run, v] : sc.blocks[i]) {
            p += run + 1;
            expected[DVReorderTable[0][p]] = static_cast<int16_t>(v);
        }
        EXPECT_EQ(std::memcmp(&mcu[64 * i], expected, sizeof expected), 0) << "block " << i;
        EXPECT_EQ(levels[i], static_cast<uint32_t>(p + 1)) << "block " << i;
    }
}

std::vector<std::pair<int, int>> busy_block(int n, int seed)
{
    std::vector<std::pair<int, int>> out;
    int pos = 0;
    for (int i = 0; i < n && pos < 60; ++i) {
        const int run = (seed + i) % 2;
        const int v = ((seed * 7 + i * 3) % 11) - 5;
        out.push_back({run, v == 0 ? 1 : v});
        pos += run + 1;
    }
    return out;
}

TEST(DvSegmentDecoder, OverflowInsideTheMacroblock)
{
    SegmentCase sc;
    for (int i = 0; i < 30; ++i)
        sc.blocks.push_back(i % 6 == 1 ? busy_block(30, i) : busy_block(2, i));
    expect_segment(sc);
}

TEST(DvSegmentDecoder, EveryBlockOfAMacroblockUnfinishedIsFedFromTheSegment)
{
    SegmentCase sc;
    for (int i = 0; i < 30; ++i)
        sc.blocks.push_back(i < 6 ? busy_block(40, i) : std::vector<std::pair<int, int>>{});
    expect_segment(sc);
}

TEST(DvSegmentDecoder, BlocksWithoutRoomKeepWhatTheyHave)
{
    // Every block busy: overflow finds no room; the decoder keeps the
    // leading coefficients and must not read outside the segment.
    const Coder coder;
    SegmentCase sc;
    for (int i = 0; i < 30; ++i)
        sc.blocks.push_back(busy_block(50, i));
    const std::vector<uint8_t> seg = write_segment(coder, sc, kDV);
    std::vector<int16_t> mcu(DV_MCU_SIZE, 0);
    uint32_t levels[30];
    qvDecodeMCUVLC_DV_16s(mcu.data(), levels, reinterpret_cast<const DIF_VIDEO_BLOCK*>(seg.data()));
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(mcu[64 * i], i);
        EXPECT_GE(levels[i], 1u);
        EXPECT_LE(levels[i], 64u);
    }
}

TEST(DvSegmentDecoder, Dvcpro50FillsItsEmptyAreasWithOverflow)
{
    SegmentCase sc;
    for (int i = 0; i < 20; ++i)
        sc.blocks.push_back(i % 4 < 2 ? busy_block(45, i) : busy_block(3, i));
    expect_segment(sc, kDVCPRO50);
}

TEST(DvSegmentDecoder, Dvcpro100ScansEveryBlockInTheZigZag)
{
    SegmentCase sc;
    for (int i = 0; i < 40; ++i)
        sc.blocks.push_back(i % 3 == 0 ? busy_block(16, i) : busy_block(4, i));
    expect_segment(sc, kDVCPRO100);
}

TEST(DvSegmentDecoder, TheLastAreaOfAFrameEndsAtAnInaccessiblePage)
{
    // Random bits leave every block unfinished, so each area is read to
    // its last bit; the segment's last byte is the frame's.
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        qvts::GuardedBuffer buf(400);
        uint8_t* seg = buf.place(400, qvts::kEndAtGuard);
        for (int i = 0; i < 400; ++i)
            seg[i] = static_cast<uint8_t>(rng());
        std::vector<int16_t> mcu(DVCPRO100_MCU_SIZE, 0);
        uint32_t levels[40];
        const auto* vb = reinterpret_cast<const DIF_VIDEO_BLOCK*>(seg);
        qvDecodeMCUVLC_DV_16s(mcu.data(), levels, vb);
        std::fill(mcu.begin(), mcu.end(), 0);
        qvDecodeMCUVLC_DVCPRO50_16s(mcu.data(), levels, vb);
        std::fill(mcu.begin(), mcu.end(), 0);
        qvDecodeMCUVLC_DVCPRO100_16s(mcu.data(), levels, vb);
        EXPECT_TRUE(buf.canaries_intact());
    }
}

} // namespace
