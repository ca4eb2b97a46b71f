// Function 5: the framing of the statistics lines and the lines of the
// device's identity, state and genlock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

constexpr uint8_t kCanary = 0xAB;
constexpr int64_t kCanaryWord = int64_t(0xABABABABABABABABull);

struct Stats : testing::Test {
    void SetUp() override { Start(0x72010001); }
    void Start(uint32_t firmware)
    {
        // One world at a time: the old one goes before the next starts.
        node.reset();
        bench.reset();
        bench = std::make_unique<Bench>();
        board = &bench->add_board({firmware, 0, 0});
        memory = bench->probe(*board);
        node = std::make_unique<Node>();
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    // Function 5 into `records` canary-filled records, from index `from`,
    // with `count` as the capacity; the records and the index read back.
    int64_t Call(uint32_t count, uint32_t from, uint32_t records = 0)
    {
        if (records == 0)
            records = count;
        array = User::alloc(uint64_t(records) * sizeof(tag_CStatsCnt));
        std::vector<uint8_t> fill(records * sizeof(tag_CStatsCnt), kCanary);
        shim().user_write(array, fill.data(), fill.size());
        indexAt = User::alloc(4);
        User::write(indexAt, from);
        const int64_t s = node->call(KX460ML_FN_GET_STATS_CNTS, {array, count, indexAt});
        index = User::read<uint32_t>(indexAt);
        lines.resize(records);
        for (uint32_t i = 0; i < records; ++i)
            lines[i] = User::read<tag_CStatsCnt>(array + i * sizeof(tag_CStatsCnt));
        return s;
    }
    static std::string Text(const tag_CStatsCnt& l)
    {
        return std::string(l.m_Format, strnlen(l.m_Format, sizeof l.m_Format));
    }
    // The first written line with this format, or null.
    const tag_CStatsCnt* Find(const std::string& format) const
    {
        for (uint32_t i = 0; i < index && i < lines.size(); ++i)
            if (Text(lines[i]) == format)
                return &lines[i];
        return nullptr;
    }
    void TearDown() override
    {
        node.reset();
        bench.reset();
    }
    std::unique_ptr<Bench> bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
    qv_uaddr_t array = 0, indexAt = 0;
    uint32_t index = 0;
    std::vector<tag_CStatsCnt> lines;
};

TEST_F(Stats, OneRecordHoldsTheVersionOnly)
{
    ASSERT_EQ(Call(1, 0, 2), 0);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(Text(lines[0]), "API Version        = %d");
    EXPECT_EQ(lines[0].m_Values[0], 38131);
    // The other records, and everything of this one no line writes, keep
    // the caller's bytes.
    for (int v = 1; v < 6; ++v)
        EXPECT_EQ(lines[0].m_Values[v], kCanaryWord) << v;
    EXPECT_EQ(int64_t(lines[0].m_Reserved), kCanaryWord);
    EXPECT_EQ(Text(lines[1]), std::string(64, char(kCanary)));
    EXPECT_EQ(shim().ledgers().pins, 0u);
    EXPECT_EQ(shim().ledgers().userMaps, 0u);
}

TEST_F(Stats, StartingIndexAndCapacity)
{
    struct Case {
        uint32_t count, from, expected;
        const char* why;
    };
    const Case cases[] = {
        {4, 4, 4, "index at the count: nothing written"},
        {4, 9, 9, "index above the count: unchanged"},
        {3, 1, 3, "the lines that fit, from the index"},
        {400, 0, 0, "all of them: fewer lines than records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(Call(c.count, c.from), 0);
        if (c.expected == 0) {
            EXPECT_GT(index, 10u);
            EXPECT_LT(index, c.count);
            EXPECT_EQ(Text(lines[index]), std::string(64, char(kCanary)));
            continue;
        }
        EXPECT_EQ(index, c.expected);
        for (uint32_t i = 0; i < c.count; ++i) {
            const bool written = i >= c.from && i < c.expected;
            EXPECT_EQ(Text(lines[i]) == std::string(64, char(kCanary)), !written) << i;
        }
        if (c.from == 1) {
            EXPECT_EQ(Text(lines[1]), "API Version        = %d");
        }
    }
}

TEST_F(Stats, RefusedCountsAndArrays)
{
    const qv_uaddr_t some = User::alloc(4 * sizeof(tag_CStatsCnt));
    const qv_uaddr_t at = User::alloc(4);
    User::write(at, uint32_t(0));
    struct Case {
        qv_uaddr_t array;
        uint64_t count;
        qv_uaddr_t index;
        int64_t expected;
        const char* why;
    };
    const Case cases[] = {
        {some, 0, at, -22, "no records"},
        {some, 1ull << 31, at, -22, "2^31 × 136 wraps to 0 in 32 bits"},
        {some, 4097, at, -22, "above the limit"},
        {0, 4, at, -22, "null array"},
        {shim().user_unmapped(), 4, at, -22, "array that cannot be pinned"},
        {some, 4, shim().user_unmapped(), -14, "index that cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(node->call(KX460ML_FN_GET_STATS_CNTS, {c.array, c.count, c.index}), c.expected);
        EXPECT_EQ(shim().ledgers().pins, 0u);
        EXPECT_EQ(shim().ledgers().userMaps, 0u);
    }
}

TEST(StatsText, CopyPadsAndKeepsTheLength)
{
    char out[8];
    std::memset(out, 'x', sizeof out);
    COMMON_DEVICE::qv_strncpy(out, "abc", 8);
    EXPECT_EQ(std::memcmp(out, "abc\0\0\0\0\0", 8), 0);
    std::memset(out, 'x', sizeof out);
    COMMON_DEVICE::qv_strncpy(out, "abcdefghij", 8);
    EXPECT_EQ(std::memcmp(out, "abcdefgh", 8), 0) << "no terminator at the length";
    std::memset(out, 'x', sizeof out);
    COMMON_DEVICE::qv_strncpy(out, "abc", 0);
    EXPECT_EQ(out[0], 'x');

    // A 64-character format fills the field without a NUL.
    tag_CStatsCnt line[2];
    std::memset(line, kCanary, sizeof line);
    uint32_t i = 0;
    const std::string long64(64, 'F');
    COMMON_DEVICE::set_cnts_line(line, 2, i, 1, 2, 3, 4, 5, 6, (long64 + "tail").c_str(), true, 9);
    COMMON_DEVICE::set_cnts_line(line, 2, i, 7, "short");
    COMMON_DEVICE::set_cnts_line(line, 2, i, 8, "dropped: past the capacity");
    EXPECT_EQ(i, 2u);
    EXPECT_EQ(std::string(line[0].m_Format, 64), long64);
    for (int v = 0; v < 6; ++v)
        EXPECT_EQ(line[0].m_Values[v], v + 1);
    EXPECT_EQ(line[0].m_Flag, 1u);
    EXPECT_EQ(line[0].m_Attention, 9);
    EXPECT_EQ(std::string(line[1].m_Format, 6), std::string("short\0", 6));
    EXPECT_EQ(line[1].m_Values[0], 7);
    EXPECT_EQ(line[1].m_Values[1], kCanaryWord);
    EXPECT_EQ(line[1].m_Flag, 0u);
    EXPECT_EQ(line[1].m_Attention, 0);
}

TEST_F(Stats, IdentityDeviceAndGenlockLines)
{
    dev().m_GenlockLostCount = 3;
    dev().m_GenlockReqSource = 100;
    ASSERT_EQ(Call(64, 0), 0);
    const tag_CStatsCnt* ph = Find("PhID\t\t\t\t = %I64X / %d");
    ASSERT_NE(ph, nullptr);
    EXPECT_EQ(ph->m_Flag, 1u);
    // The board id from the board's own registers: none set, 0.
    const tag_CStatsCnt* board = ph + 1;
    EXPECT_EQ(Text(*board), "\t\t\t\t\t = %I64X / %d");
    EXPECT_EQ(board->m_Values[0], int64_t(uint64_t(this->board->peek(0x344)) << 32 | this->board->peek(0x340)));
    EXPECT_NE(Find("\t\t\t\t\t = ID %I64X / %I64X"), nullptr) << "an SPI flash has a unique id";
    const tag_CStatsCnt* loaded = Find("FirmwareLoaded\t = %I64X");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Values[0], 0);
    EXPECT_EQ(loaded->m_Flag, 1u);
    const tag_CStatsCnt* requests = Find("requests           = %d");
    ASSERT_NE(requests, nullptr);
    EXPECT_EQ(requests->m_Values[0], 1) << "this call";
    EXPECT_EQ(Find("System Time - Shared Time= %d"), nullptr) << "no clock block";
    const tag_CStatsCnt* g = Find("Genlock Stats  = %d / %d /%d / %d / No signal %d");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_Values[0], 100);
    EXPECT_EQ(g->m_Values[4], 3);
    EXPECT_EQ(g->m_Attention, 3);
    EXPECT_EQ(g->m_Flag, 1u);
    EXPECT_NE(Find(" = NeedPP %d  Enabled %d  ClockValid %d"), nullptr);
}

TEST_F(Stats, NoFlashNoUniqueId)
{
    Start(0x60000001);
    ASSERT_EQ(Call(64, 0), 0);
    EXPECT_NE(Find("PhID\t\t\t\t = %I64X / %d"), nullptr);
    EXPECT_EQ(Find("\t\t\t\t\t = ID %I64X / %I64X"), nullptr);
}

TEST_F(Stats, SharedTimeWithABlock)
{
    tag_CSharedClockInfo info;
    std::memset(&info, 0, sizeof info); // no entry in use: the real time
    const qv_uaddr_t at = User::alloc(sizeof info);
    User::write(at, info);
    ASSERT_EQ(node->call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {at, sizeof info}), 0);
    ASSERT_EQ(Call(64, 0), 0);
    const tag_CStatsCnt* l = Find("System Time - Shared Time= %d");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->m_Values[0], 0);
}

// With every channel an output and no reference, only the analogue
// candidate is listed, unknown.
TEST_F(Stats, GenlockCandidatesWithoutInputs)
{
    dev().XWriteReg(0x330, 0xFF);
    ASSERT_EQ(Call(200, 0), 0);
    int genlockLines = 0;
    for (uint32_t i = 0; i < index; ++i)
        if (Text(lines[i]).rfind("Genlock %d signal", 0) == 0)
            ++genlockLines;
    EXPECT_EQ(genlockLines, 1);
    const tag_CStatsCnt* g = Find("Genlock %d signal = Syncable %d  Unknown");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_Values[0], 100);
    EXPECT_EQ(g->m_Values[1], 0);
    EXPECT_EQ(g->m_Flag, 1u);
    EXPECT_EQ(Text(g[1]), " = Bad  H %d  V %d");
    // Inputs on every channel: one candidate each, in channel order.
    dev().XWriteReg(0x330, 0x00);
    ASSERT_EQ(Call(200, 0), 0);
    std::vector<int64_t> sources;
    for (uint32_t i = 0; i < index; ++i)
        if (Text(lines[i]).rfind("Genlock %d signal", 0) == 0) {
            sources.push_back(lines[i].m_Values[0]);
            EXPECT_EQ(Text(lines[i + 1]).rfind(lines[i].m_Values[0] == 100 ? " = Bad" : "= Video Mode", 0), 0u);
        }
    EXPECT_EQ(sources, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 100}));
}

TEST_F(Stats, GeneratorAndCounterLines)
{
    dev().m_SyncGen[0].m_OutputDelta[0] = 11;
    dev().m_SyncGen[0].m_OutputDelta[1] = -12;
    dev().m_SyncGen[1].m_OutputDelta[0] = 13;
    dev().m_SyncGen[1].m_OutputDelta[1] = 14;
    dev().m_SyncGen[2].m_FrameNumber = 77;
    dev().m_RereadIrqR1 = 0xF0;
    dev().m_RereadIrqR2 = 0x3C;
    dev().m_InpRsts[5] = 4;
    dev().m_InitParams.m_InputModeMapping[7] = 102;
    dev().m_InitParams.m_OutputsMask = 0xA5;
    ASSERT_EQ(Call(200, 0), 0);
    const tag_CStatsCnt* d = Find("OutputDelta   = %d / %d / %d / %d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::vector<int64_t>(d->m_Values, d->m_Values + 4), (std::vector<int64_t>{11, -12, 13, 14}));
    const tag_CStatsCnt* f = Find("MFrameNumber       = %d / %d / %d / %d");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_Values[2], 77);
    const tag_CStatsCnt* r = Find("RereadIRQ     = N %d L %d R1 %X R2 %X Xor %X");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Values[4], 0xCC);
    const tag_CStatsCnt* rst = Find("InpRsts = %d / %d / %d / %d");
    ASSERT_NE(rst, nullptr);
    EXPECT_EQ(Text(rst[1]), "= %d / %d / %d / %d");
    EXPECT_EQ(rst[1].m_Values[1], 4);
    const tag_CStatsCnt* map = Find("InputModeMapping = %d / %d / %d / %d");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map[1].m_Values[3], 102);
    const tag_CStatsCnt* mask = Find("OutputsMask = %x");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->m_Values[0], 0xA5);
}

// Counters whose lines call for attention: the flag past the first
// threshold, the attention value past the second.
TEST_F(Stats, AttentionThresholds)
{
    struct Case {
        uint64_t count;
        uint64_t flag;
        int64_t attention;
    };
    const Case noSeq[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {10, 1, 0}, {11, 1, 11}};
    for (const Case& c : noSeq) {
        SCOPED_TRACE(c.count);
        dev().m_NoSeqFilds = c.count;
        dev().m_NoSeqFildsLast = 5;
        dev().m_NoSeqFildsRawSDI = c.count;
        dev().m_NoSeqFildsOut = c.count;
        ASSERT_EQ(Call(200, 0), 0);
        for (const char* f :
             {"NoSeqFildsOut = %d / %d / %d", "NoSeqFilds = %d / %d / %d", "NoSeqFildsRawSDI = %d / %d / %d"}) {
            const tag_CStatsCnt* l = Find(f);
            ASSERT_NE(l, nullptr) << f;
            EXPECT_EQ(l->m_Values[0], int64_t(c.count)) << f;
            EXPECT_EQ(l->m_Flag, c.flag) << f;
            EXPECT_EQ(l->m_Attention, c.attention) << f;
        }
        EXPECT_EQ(Find("NoSeqFilds = %d / %d / %d")->m_Values[1], 5);
    }
    const Case resets[] = {{0, 0, 0}, {2, 1, 0}, {3, 1, 1}};
    for (const Case& c : resets) {
        SCOPED_TRACE(c.count);
        dev().m_ForceResetPLLCnt = c.count;
        dev().m_BadRefClockTime = 9;
        ASSERT_EQ(Call(200, 0), 0);
        const tag_CStatsCnt* a = Find("ForceResetPLLCnt = %d");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(Text(a[1]), "BadRefClockTime = %d");
        EXPECT_EQ(a[1].m_Values[0], 9);
        for (const tag_CStatsCnt* l : {a, a + 1}) {
            EXPECT_EQ(l->m_Flag, c.flag);
            EXPECT_EQ(l->m_Attention, c.attention);
        }
    }
}

} // namespace
