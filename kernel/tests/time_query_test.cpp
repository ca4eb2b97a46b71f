// Board time and clock queries: the client's clock block and functions 6,
// 18, 21, 33 and 37, against the board model's own clocks.
#include <gtest/gtest.h>

#include <cstring>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

// Ticks per second of the shim's tick counter. The tests turn nanoseconds into ticks as ns *
// kTickRate / 1'000'000'000, multiplying first so that the division loses less than one tick.
constexpr uint64_t kTickRate = qvshim::Shim::kTickRate;

// The board is only probed here, not brought up, so a test can fill the core's records by hand.
// The board belongs to bench; the two pointers are borrowed from it.
struct Board : testing::Test {
    void SetUp() override
    {
        board = &bench.add_board({0x72010001, 0, 0});
        memory = bench.probe(*board);
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    // The board in service at 1080i50 on generator 0, its clock counting.
    void InService()
    {
        // A failed ASSERT leaves only this helper. Called from Running::SetUp it still stops the
        // test, since gtest skips the body after a fatal failure in SetUp.
        ASSERT_EQ(kxtest::bring_up_standard(memory, kxtest::default_params()), 0);
        board->run_board_clock(true);
    }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
};

// ---- the clock block (function 33) ----

struct ClockBlock : Board {
    // Puts the block into client memory and hands its address to function 33. The address is
    // returned so that a test can rewrite the block in place afterwards.
    qv_uaddr_t Attach(Node& node, const tag_CSharedClockInfo& info)
    {
        const qv_uaddr_t at = User::alloc(sizeof info);
        User::write(at, info);
        EXPECT_EQ(node.call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {at, sizeof info}), 0);
        return at;
    }
    // A block whose entries are all zero, so a test fills in just the entry it uses. Static,
    // because the plain TEST below calls it without a fixture object.
    static tag_CSharedClockInfo Block(int32_t current, int32_t limit)
    {
        tag_CSharedClockInfo info;
        std::memset(&info, 0, sizeof info);
        info.m_Current = current;
        info.m_Limit = limit;
        return info;
    }
    int64_t Real() { return qv_time_get_real(); }
};

TEST_F(ClockBlock, NoBlockGivesRealTime)
{
    EXPECT_EQ(dev().QuerySystemTimePrecise(12345), Real());
    // Real time jumps between the two queries, so a value remembered from the first one would fail
    // the second.
    shim().step_real_time(36'000'000'000);
    EXPECT_EQ(dev().QuerySystemTimePrecise(12345), Real());
}

// Checks the conversion, in units of 100 ns: m_Seconds * 10^7 + m_Fraction + ((ticks - m_RefTicks)
// * m_Multiplier >> (64 - m_Shift)). With multiplier 2^32 and shift 32 the factor is exactly 1, so
// 1000 ticks add 1000.
TEST(ClockBlockCases, Conversions)
{
    // Larger than the one negative dt in the table, so kRef + dt stays positive when it is passed
    // as an unsigned tick count.
    constexpr uint64_t kRef = 5'000'000'000ull;
    constexpr uint64_t kSeconds = 1'700'000'000ull, kFraction = 1234567;
    // 1'700'000'000 s * 10^7 + 1234567 = 17'000'000'001'234'567, which fits an int64_t with room
    // for the largest addition below, 2^56.
    constexpr int64_t kBase = int64_t(kSeconds * 10'000'000 + kFraction);
    struct Case {
        int32_t current, limit;
        int64_t dt;
        uint64_t multiplier, shift;
        int64_t expected; // INT64_MIN: the shim's real time
        const char* why;
    };
    // A marker, since real time is known only when the case runs. Zero could not serve: it is
    // itself the expected answer for a bad index.
    constexpr int64_t kReal = INT64_MIN;
    // Three outcomes: a converted time; 0 when the index is negative, past the limit or past the
    // 1000 entries; real time when index and limit are equal or the shift is outside 1 to 63. In
    // the 19.2 MHz case the exact sum would be 10'000'000, but the multiplier was rounded down, so
    // the truncated product is 9'999'999.
    const Case cases[] = {
        {2, 5, 1000, 1ull << 32, 32, kBase + 1000, "one tick is 100 ns"},
        {2, 5, -1000, 1ull << 32, 32, kBase - 1000, "before the reference point"},
        {2, 5, 0, 1ull << 32, 32, kBase, ""},
        {5, 2, 1000, 1ull << 32, 32, 0, "index past the limit"},
        {3, 3, 1000, 1ull << 32, 32, kReal, "no entry in use"},
        {-1, 3, 1000, 1ull << 32, 32, 0, "negative index"},
        {1000, 1001, 1000, 1ull << 32, 32, 0, "index past the block"},
        {2, 5, 1000, 1ull << 32, 0, kReal, "shift 0 would shift by 64"},
        {2, 5, 1000, 1ull << 32, 64, kReal, "shift 64 is no shift"},
        {2, 5, 1000, 1ull << 32, ~0ull, kReal, ""},
        // 2^40 × 2^60 = 2^100 needs the whole 128-bit product: >> 44 is 2^56.
        {2, 5, int64_t(1) << 40, 1ull << 60, 20, kBase + (int64_t(1) << 56), "128-bit product"},
        // 25/48 × 2^63, rounded down: 100 ns per 19.2 MHz tick, shifted by 63.
        {2, 5, 19'200'000, 0x42AAAAAAAAAAAAAAull, 1, kBase + 10'000'000 - 1,
         "one second of ticks, the multiplier's rounding showing"},
        {999, 1000, 7, 0xC000000000000000ull, 1, kBase + 10, "last entry; 7 × 1.5 truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.limit << " dt " << c.dt << " shift " << c.shift << " "
                                        << c.why);
        Bench bench2; // a fresh board per case: one block per device
        kx460sim::Board& b = bench2.add_board();
        CKX460ML_DEVICE& d = device_of(bench2.probe(b));
        // Declared after bench2 and so destroyed before it: the file closes while its board still
        // exists.
        Node node;
        tag_CSharedClockInfo info = ClockBlock::Block(c.current, c.limit);
        // Indices -1 and 1000 would write outside m_Entries, so those cases fill entry 0 instead.
        // The core still sees the bad index in m_Current.
        const int32_t e = c.current >= 0 && c.current < 1000 ? c.current : 0;
        info.m_Entries[e].m_Seconds = kSeconds;
        info.m_Entries[e].m_Fraction = kFraction;
        info.m_Entries[e].m_RefTicks = kRef;
        info.m_Entries[e].m_Multiplier = c.multiplier;
        info.m_Entries[e].m_Shift = c.shift;
        const qv_uaddr_t at = User::alloc(sizeof info);
        User::write(at, info);
        ASSERT_EQ(node.call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {at, sizeof info}), 0);
        const int64_t got = d.QuerySystemTimePrecise(uint64_t(int64_t(kRef) + c.dt));
        EXPECT_EQ(got, c.expected == kReal ? qv_time_get_real() : c.expected);
    }
}

// The codes are Linux errno values: -22 EINVAL for a wrong size, -12 ENOMEM when pinning fails,
// -14 EFAULT when the device already has a block. After each refusal the pin count must be what it
// was before.
TEST_F(ClockBlock, AttachRefusals)
{
    Node a, b;
    tag_CSharedClockInfo info = Block(0, 0);
    const qv_uaddr_t at = User::alloc(sizeof info);
    User::write(at, info);
    EXPECT_EQ(a.call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {at, 64000}), -22);
    EXPECT_EQ(shim().ledgers().pins, 0u);
    // Pinning the unmapped fails with nothing held.
    EXPECT_EQ(a.call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {shim().user_unmapped(), 64008}), -12);
    EXPECT_EQ(shim().ledgers().pins, 0u);
    EXPECT_EQ(a.call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {at, 64008}), 0);
    // Taken while the first block is held: the two refused calls below, one from the same file and
    // one from another, must neither add pins nor drop the owner's.
    const size_t pins = shim().ledgers().pins;
    EXPECT_EQ(a.call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {at, 64008}), -14);
    EXPECT_EQ(b.call(KX460ML_FN_SET_SHARED_CLOCK_INFO, {at, 64008}), -14);
    EXPECT_EQ(shim().ledgers().pins, pins);
}

// The client rewrites its block in place: the core follows it, and its
// real time follows a jump while no entry is in use.
TEST_F(ClockBlock, FollowsTheClient)
{
    Node node;
    tag_CSharedClockInfo info = Block(0, 0);
    const qv_uaddr_t at = Attach(node, info);
    EXPECT_EQ(dev().QuerySystemTimePrecise(0), Real());
    // The block is attached but index and limit are both 0, so no entry is in use and the jump
    // must show.
    shim().step_real_time(-5'000'000);
    EXPECT_EQ(dev().QuerySystemTimePrecise(0), Real());
    // m_RefTicks stays 0, so 50 ticks give 10 * 10^7 + 50 = 100'000'050.
    info.m_Entries[0].m_Seconds = 10;
    info.m_Entries[0].m_Multiplier = 1ull << 32;
    info.m_Entries[0].m_Shift = 32;
    // The limit now lies above index 0, which puts entry 0 in use. The write below goes to the
    // same address, with no second call of function 33.
    info.m_Limit = 1;
    User::write(at, info);
    EXPECT_EQ(dev().QuerySystemTimePrecise(50), 100'000'050);
}

TEST_F(ClockBlock, OwnersCloseReleasesIt)
{
    // Held by pointer so that the test chooses the order in which the files close.
    auto owner = std::make_unique<Node>();
    auto other = std::make_unique<Node>();
    tag_CSharedClockInfo info = Block(0, 1);
    info.m_Entries[0].m_Seconds = 1;
    info.m_Entries[0].m_Multiplier = 1ull << 32;
    info.m_Entries[0].m_Shift = 32;
    const size_t pinsBefore = shim().ledgers().pins;
    Attach(*owner, info);
    EXPECT_GT(shim().ledgers().pins, pinsBefore);
    other.reset();
    // One second is 10'000'000 units, and tick 0 equals the entry's m_RefTicks, so nothing is
    // added.
    EXPECT_EQ(dev().QuerySystemTimePrecise(0), 10'000'000) << "another file's close keeps it";
    // Opened before the owner closes, so the owner's is not the last close: the block must go with
    // its own file, not with the board's teardown.
    auto third = std::make_unique<Node>();
    owner.reset();
    EXPECT_EQ(shim().ledgers().pins, pinsBefore);
    EXPECT_EQ(shim().ledgers().userMaps, 0u);
    EXPECT_EQ(dev().QuerySystemTimePrecise(0), Real());
    // Released: a new client may attach.
    Attach(*third, info);
}

// ---- functions 6, 18, 21 ----

TEST_F(Board, BoardTimeOfEveryChannel)
{
    Node node;
    // All the records are filled before any is read, so two channels sharing a record would show.
    // Value i of channel ch is 1000 * (i + 1) + ch: channel 7's last one is 6007, and a swapped
    // output or a wrong channel cannot match.
    for (uint32_t ch = 0; ch < 20; ++ch) {
        CSourceTiming* t = dev().TimingRecord(ch);
        ASSERT_NE(t, nullptr);
        t->m_FrameNumber = 1000 + ch;
        t->m_FrameSystemTime = 2000 + ch;
        t->m_FieldNumber = 3000 + ch;
        t->m_FieldSystemTime = 4000 + ch;
        t->m_FrameStartTicks = 5000 + ch;
        t->m_FieldTicks = 6000 + ch;
    }
    // The generators, then the inputs and outputs of the video channels.
    EXPECT_EQ(dev().TimingRecord(1), &dev().m_SyncGen[1]);
    EXPECT_EQ(dev().TimingRecord(4), &dev().m_Input[0]);
    EXPECT_EQ(dev().TimingRecord(19), &dev().m_OutputTiming[7]);
    const qv_uaddr_t out = User::alloc(6 * 8);
    for (uint32_t ch = 0; ch < 20; ++ch) {
        SCOPED_TRACE(ch);
        ASSERT_EQ(node.call(KX460ML_FN_GET_BOARD_TIME, {ch, out, out + 8, out + 16, out + 24, out + 32, out + 40}), 0);
        for (uint64_t i = 0; i < 6; ++i)
            EXPECT_EQ(User::read<uint64_t>(out + 8 * i), 1000 * (i + 1) + ch);
    }
    // Channel 20 is one past the last record. The call after it has a valid channel but an
    // unmapped third output, and fails with -14 instead.
    EXPECT_EQ(node.call(KX460ML_FN_GET_BOARD_TIME, {20, out, out + 8, out + 16, out + 24, out + 32, out + 40}), -22);
    EXPECT_EQ(
        node.call(KX460ML_FN_GET_BOARD_TIME, {0, out, out + 8, shim().user_unmapped(), out + 24, out + 32, out + 40}),
        -14);
}

TEST_F(Board, FrameIntervalWithOneFrame)
{
    Node node;
    // Channel 6 is input 2, as the inputs start at channel 4. A single frame in the history has no
    // interval to measure, so ticks and frames come back 0 while the tick rate is still given.
    dev().m_Input[2].m_HistoryValid = 1;
    const qv_uaddr_t out = User::alloc(24);
    // Filled with 7 so that the zeros read back must have been written by the call.
    User::write(out, uint64_t(7));
    User::write(out + 8, uint64_t(7));
    ASSERT_EQ(node.call(KX460ML_FN_GET_BOARD_FRAME_INTERVAL, {6, out, out + 8, out + 16}), 0);
    EXPECT_EQ(User::read<uint64_t>(out), 0u);
    EXPECT_EQ(User::read<uint64_t>(out + 8), 0u);
    EXPECT_EQ(User::read<uint64_t>(out + 16), kTickRate);
    // Past the last channel the zeros are still written.
    User::write(out + 16, uint64_t(7));
    EXPECT_EQ(node.call(KX460ML_FN_GET_BOARD_FRAME_INTERVAL, {20, out, out + 8, out + 16}), -22);
    EXPECT_EQ(User::read<uint64_t>(out + 16), 0u);
}

struct Running : Board {
    void SetUp() override
    {
        // Must come first: InService works on the board and memory that Board::SetUp sets.
        Board::SetUp();
        InService();
    }
    // Function 21 into fresh memory; the records read back.
    int64_t Stats(Node& node, uint32_t ch, uint32_t max, std::vector<tag_CTimerFrameStats>* recs, uint32_t* count,
                  uint64_t* tickRate = nullptr, uint64_t* clock = nullptr)
    {
        // With max 0 one record is still allocated, so the call gets a real address and a refusal
        // is about max itself.
        const qv_uaddr_t r = User::alloc(uint64_t(max ? max : 1) * sizeof(tag_CTimerFrameStats));
        const qv_uaddr_t o = User::alloc(32);
        // A marker: a call that succeeds without writing its count would show up as 0xDEAD.
        User::write(o, uint32_t(0xDEAD));
        const int64_t s = node.call(KX460ML_FN_GET_BOARD_FRAMES_STATS, {ch, r, max, o, o + 8, o + 16, o + 24});
        *count = User::read<uint32_t>(o);
        // After a failed call the records are empty and the rate and clock outputs are left
        // untouched.
        recs->clear();
        if (s != 0)
            return s;
        if (tickRate)
            *tickRate = User::read<uint64_t>(o + 8);
        if (clock)
            *clock = User::read<uint64_t>(o + 16);
        recs->resize(*count);
        for (uint32_t i = 0; i < *count; ++i)
            (*recs)[i] = User::read<tag_CTimerFrameStats>(r + i * sizeof(tag_CTimerFrameStats));
        return s;
    }
};

// Generator 0's frame starts as function 21 gives them, against the board
// model's true field starts: every interval within two ticks.
TEST_F(Running, FrameHistoryMatchesTheBoard)
{
    Node node;
    // 45 s at 40 ms a frame is 1125 frames, above the 1002 records accepted as the upper bound
    // below.
    shim().advance_ns(45'000'000'000ull); // more frames than the history holds
    std::vector<tag_CTimerFrameStats> recs;
    uint32_t count = 0;
    uint64_t rate = 0, clock = 0;
    ASSERT_EQ(Stats(node, 0, 1, &recs, &count), 0);
    EXPECT_EQ(count, 0u) << "one frame gives no interval";
    ASSERT_EQ(Stats(node, 0, 5000, &recs, &count, &rate, &clock), 0);
    EXPECT_EQ(rate, kTickRate);
    EXPECT_EQ(clock, 148500000u);
    ASSERT_GE(count, 100u);
    EXPECT_LE(count, 1002u);

    // The true frame starts: the first field of each interlaced frame.
    std::vector<uint64_t> starts;
    for (const kx460sim::FieldEvent& f : board->generator_fields(0))
        if (!f.second)
            starts.push_back(f.ns);
    ASSERT_GE(starts.size(), count);
    // The newest record is matched with the newest true start, and the others are placed by their
    // distance from it in frame numbers.
    const uint64_t lastFrame = recs.back().m_FrameNumber;
    for (uint32_t i = 1; i < count; ++i) {
        SCOPED_TRACE(i);
        // Fatal, because the index below relies on consecutive numbers. With them at equals
        // starts.size() - count + i, at least 1, so at - 1 stays inside the vector.
        ASSERT_EQ(recs[i].m_FrameNumber, recs[i - 1].m_FrameNumber + 1);
        // Record i is the (count - i)-th newest frame start.
        const size_t at = starts.size() - (lastFrame - recs[i].m_FrameNumber) - 1;
        const int64_t trueTicks = int64_t((starts[at] - starts[at - 1]) * kTickRate / 1'000'000'000);
        const int64_t got = recs[i].m_FrameStartTicks - recs[i - 1].m_FrameStartTicks;
        EXPECT_LE(std::llabs(got - trueTicks), 2);
    }
    // Function 18 over the same history: 40 ms frames.
    const qv_uaddr_t out = User::alloc(24);
    ASSERT_EQ(node.call(KX460ML_FN_GET_BOARD_FRAME_INTERVAL, {0, out, out + 8, out + 16}), 0);
    const uint64_t ticks = User::read<uint64_t>(out), frames = User::read<uint64_t>(out + 8);
    ASSERT_GT(frames, 0u);
    EXPECT_NEAR(double(ticks) / double(frames), 0.040 * kTickRate, 2.0);
}

TEST_F(Running, AnalogueLatch)
{
    Node node;
    kx460sim::AnalogueReference ref;
    // Two fields of 270000 ticks in 40 ms make 13.5 million ticks a second. A line of 864 ticks is
    // then 64 microseconds, and a field is 312.5 lines.
    ref.lineTicks13 = 864;
    ref.fieldTicks13 = 270000;
    ref.frameNs = 40'000'000;
    board->set_analogue_reference(ref);
    shim().advance_ns(1'000'000'000);
    std::vector<tag_CTimerFrameStats> recs;
    uint32_t count = 0;
    // Function 21 takes channel 20 for the analogue reference, although functions 6 and 18 refuse
    // that number. It gives one record, with only the clock latch filled in.
    ASSERT_EQ(Stats(node, 20, 1, &recs, &count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(recs[0].m_FrameNumber, 0u);
    EXPECT_EQ(recs[0].m_FrameStartTicks, 0);
    EXPECT_EQ(uint32_t(recs[0].m_RefClock), board->peek(0x74));
    // The latch is the board clock at the last reference frame start.
    const uint64_t now = board->board_clock64();
    // 5'940'000 clocks. The latch can be at most one frame old, since each reference frame start
    // renews it.
    const uint64_t frame = 148'500'000 / 25;
    EXPECT_LE(uint64_t(recs[0].m_RefClock), now);
    EXPECT_LE(now - uint64_t(recs[0].m_RefClock), frame);
    // No room for a record is refused even on a valid channel; channel 21 is past the last one
    // that function 21 knows.
    EXPECT_EQ(Stats(node, 20, 0, &recs, &count), -22);
    EXPECT_EQ(Stats(node, 21, 4, &recs, &count), -22);
}

// ---- function 37 ----

TEST_F(Running, RefClockPairOnTheBoardsCount)
{
    Node node;
    const qv_uaddr_t out = User::alloc(sizeof(tag_CPerfRefClockPair));
    // Compares one reading with the board while simulated time stands still, so the full 64-bit
    // count must match exactly, not just nearly. A failed ASSERT leaves only the lambda.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(node.call(KX460ML_FN_GET_REFCLOCK_PERF_PAIR, {out}), 0);
        const auto p = User::read<tag_CPerfRefClockPair>(out);
        const uint64_t nowTicks = shim().now_ns() * kTickRate / 1'000'000'000;
        EXPECT_LE(p.m_TicksBefore, nowTicks);
        for (const auto& r : p.m_Readings) {
            EXPECT_EQ(r.m_RefClock, board->board_clock64());
            EXPECT_GE(r.m_TicksAfter, p.m_TicksBefore);
        }
        EXPECT_EQ(p.m_TickFrequency, kTickRate);
        EXPECT_EQ(p.m_RefClockFrequency, 148500000u);
        EXPECT_EQ(p.m_GeneratorPeriod, board->peek(0x20) & 0x7FFFFF);
        EXPECT_EQ(p.m_FrameRefClock, dev().m_SyncGen[0].m_FrameRefClock);
        EXPECT_EQ(p.m_Eleven, 11u);
        EXPECT_EQ(p.m_Fractional, 0u);
    };
    shim().advance_ns(300'000'000);
    check("running");
    // A minute with the interrupts off: only the timer reads the counter,
    // which wraps twice meanwhile.
    dev().EnableInterrupts(0xFFFFFFFF, false);
    // 60 s at 148.5 MHz is 8'910'000'000 counts, a little over twice 2^32. One missed wrap would
    // leave the core's count 4'294'967'296 short.
    shim().advance_ns(60'000'000'000ull);
    // Makes sure that both wraps really happened; otherwise the check below would prove nothing
    // about them.
    EXPECT_GT(board->board_clock64(), 2ull << 32);
    check("after a minute without interrupts");
}

} // namespace
