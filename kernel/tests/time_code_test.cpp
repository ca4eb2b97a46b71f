// Output time codes, decoded with this test's own SMPTE ST 12-1 bit map,
// and through the board model's reassembled time-code register.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using qvshim::shim;

// ST 12-1 linear time code bit positions: frame units 0-3, frame tens 8-9,
// drop frame 10, seconds 16-19 and 24-26, minutes 32-35 and 40-42, hours
// 48-51 and 56-57; binary group g (1-8) in bits 4 + 8 (g - 1) .. 7 + 8 (g - 1).
struct Label {
    int hh, mm, ss, ff;
    bool operator==(const Label& o) const { return hh == o.hh && mm == o.mm && ss == o.ss && ff == o.ff; }
};
Label Decode(uint64_t w)
{
    auto bits = [w](int lo, int n) { return int(w >> lo & ((1u << n) - 1)); };
    return {bits(56, 2) * 10 + bits(48, 4), bits(40, 3) * 10 + bits(32, 4), bits(24, 3) * 10 + bits(16, 4),
            bits(8, 2) * 10 + bits(0, 4)};
}
int Group(uint64_t w, int g) { return int(w >> (4 + 8 * (g - 1)) & 0xF); }
std::ostream& operator<<(std::ostream& o, const Label& l)
{
    char t[32];
    snprintf(t, sizeof t, "%02d:%02d:%02d;%02d", l.hh, l.mm, l.ss, l.ff);
    return o << t;
}

// Drop-frame labels by ST 12-1's rule: labels 00 and 01 are left out at the
// start of each minute except minutes 00, 10, 20, 30, 40 and 50.
Label DropFrameLabelOfCountedFrame(int64_t k)
{
    int64_t tens = k / 17982, rest = k % 17982;
    int64_t label = k + 18 * tens + (rest > 1 ? 2 * ((rest - 2) / 1798) : 0);
    return {int(label / 108000 % 24), int(label / 1800 % 60), int(label / 30 % 60), int(label % 30)};
}

Label Next(Label l)
{
    if (++l.ff == 30) {
        l.ff = 0;
        if (++l.ss == 60) {
            l.ss = 0;
            if (++l.mm == 60)
                l.mm = 0, l.hh = (l.hh + 1) % 24;
        }
    }
    if (l.ss == 0 && l.ff == 0 && l.mm % 10 != 0)
        l.ff = 2;
    return l;
}

Label KernelDropFrame(int64_t n)
{
    CTimeCodeState s{};
    CKX460ML_DEVICE::MakeDropFrameTimeCode(n, false, s);
    EXPECT_EQ(s.m_Word >> 10 & 1, 1u);
    return Decode(s.m_Word);
}

TEST(TimeCode, DropFrameLabels)
{
    EXPECT_EQ(KernelDropFrame(0), (Label{0, 0, 0, 2}));
    EXPECT_EQ(KernelDropFrame(1797), (Label{0, 0, 59, 29}));
    EXPECT_EQ(KernelDropFrame(17980), (Label{0, 10, 0, 0}));
    // Every count of the first 25 minutes against a walk through the labels.
    Label walk{0, 0, 0, 0};
    walk = Next(Next(walk)); // counted frame 2
    for (int64_t n = 0; n < 45000; ++n, walk = Next(walk))
        ASSERT_EQ(KernelDropFrame(n), walk) << "count " << n;
    // Random counts over two days against the rule.
    const unsigned seed = std::random_device{}();
    printf("drop-frame seed %u\n", seed);
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        int64_t n = int64_t(rng() % (2 * 2589408ull));
        ASSERT_EQ(KernelDropFrame(n), DropFrameLabelOfCountedFrame(n % 2589408 + 2)) << "count " << n;
    }
}

TEST(TimeCode, WholeRates)
{
    CTimeCodeState s{};
    EXPECT_TRUE(CKX460ML_DEVICE::MakeSmpteTimeCode(25, 90061ll * 25 + 7, false, s));
    EXPECT_EQ(Decode(s.m_Word), (Label{1, 1, 1, 7}));
    EXPECT_EQ(s.m_Options >> 6, 1u); // one day
    EXPECT_EQ(s.m_FieldByte, 1u);
    EXPECT_EQ(s.m_TypeByte & 0x1F, 10);

    // Rate 50 is not a code rate: digits written, flags left as they were.
    const int flags[] = {10, 11, 27, 43, 58, 59};
    for (bool set : {false, true}) {
        CTimeCodeState t{};
        for (int b : flags)
            t.m_Word |= uint64_t(set) << b;
        EXPECT_FALSE(CKX460ML_DEVICE::MakeSmpteTimeCode(50, 75, true, t));
        for (int b : flags)
            EXPECT_EQ(t.m_Word >> b & 1, uint64_t(set)) << b;
        EXPECT_EQ(Decode(t.m_Word), (Label{0, 0, 1, 25}));
    }

    // Binary groups: a day number with a day base, else the BCD nibbles.
    CTimeCodeState u{};
    u.m_Date = 5;
    CKX460ML_DEVICE::MakeSmpteTimeCode(30, 86400ll * 30 * 1 + 3, false, u);
    EXPECT_EQ(Group(u.m_Word, 1), 6); // day 1 + base 5
    for (int g = 2; g <= 7; ++g)
        EXPECT_EQ(Group(u.m_Word, g), 0) << g;
    EXPECT_EQ(Group(u.m_Word, 8), 8);
    EXPECT_EQ(u.m_Options >> 5 & 1, 1u);
    CTimeCodeState b{};
    b.m_Bcd = 0x87654321;
    CKX460ML_DEVICE::MakeSmpteTimeCode(24, 10, false, b);
    for (int g = 1; g <= 8; ++g)
        EXPECT_EQ(Group(b.m_Word, g), g) << g;
    EXPECT_EQ(b.m_Options >> 3 & 7, 2u); // bit 4 set, 3 and 5 clear
}

struct Sent : testing::Test {
    void SetUp() override
    {
        board = &bench.add_board({0x72010001, 0, 0});
        memory = bench.probe(*board);
        auto p = kxtest::default_params();
        p.m_OutputsMask = 0x01;
        ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    }
    bool send(uint64_t frame, bool second, uint32_t rate, uint32_t scale, int64_t offset = 0, uint32_t mode = 1)
    {
        tag_CHardFifoField f{};
        f.m_FldTimeCode[0] = ~0ull; // the client's words are never sent
        f.m_FldTimeCodeOffset = offset;
        f.m_FldTimeCodeMode = mode;
        return device_of(memory).SendOutputTimeCode(1, f, frame, second, rate, scale);
    }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
};

TEST_F(Sent, ByRate)
{
    ASSERT_TRUE(send(1, false, 60000, 1001));
    kx460sim::TimeCodeSent tc = board->time_code(0);
    EXPECT_EQ(tc.count, 1u);
    EXPECT_EQ(Decode(tc.word), (Label{0, 0, 0, 2})); // the label of 30000/1001 count 0
    EXPECT_EQ(tc.second & 0xFF, 2u);
    EXPECT_EQ(tc.word >> 27 & 1, 1u);
    EXPECT_EQ(tc.word >> 10 & 1, 1u);
    EXPECT_EQ(tc.word, device_of(memory).m_Fifo[1].m_TimeCode.m_Word);

    ASSERT_TRUE(send(3, false, 50, 1));
    tc = board->time_code(0);
    EXPECT_EQ(Decode(tc.word), (Label{0, 0, 0, 1}));
    EXPECT_EQ(tc.second & 0xFF, 2u);

    ASSERT_TRUE(send(0, false, 25, 1, -1));          // N = -1: truncating division
    EXPECT_EQ(board->time_code(0).word & 0xF, 0xFu); // frame units of -1 % 25 = -1
    EXPECT_EQ(board->time_code(0).count, 3u);

    for (auto r : {std::pair<uint32_t, uint32_t>{24000, 1001}, {100, 1}, {120, 1}}) {
        EXPECT_FALSE(send(5, false, r.first, r.second)) << r.first;
        EXPECT_EQ(board->time_code(0).count, 3u); // nothing written
    }

    board->clear_journal();
    ASSERT_TRUE(send(12345, true, 25, 1, 0, 0));
    std::vector<uint32_t> writes;
    for (auto& a : board->journal())
        if (a.write && a.offset == 0x12C)
            writes.push_back(a.value);
    EXPECT_EQ(writes, (std::vector<uint32_t>{0, 0x40000000, 0x80000000}));
}

} // namespace
