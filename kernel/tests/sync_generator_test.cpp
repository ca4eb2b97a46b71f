// The sync generators' field work and the 100 ms timer: statuses raised on
// the board model's line, the timer run on the shim's virtual clock.
#include <gtest/gtest.h>

#include <cstring>

#include "BringUp.h"
#include "FifoClient.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::FifoClient;
using kxtest::Node;
using qvshim::shim;

constexpr int64_t kNoSignal = 0x7FFFFFFFFFFFFFFF;

struct Rig {
    // The board in service with every generator stopped: the cases raise
    // their own statuses.
    void Up(_tag_C460BoardInitParams p)
    {
        board = &bench.add_board({0x72010001, 0, 0});
        memory = bench.probe(*board);
        ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
        for (uint32_t g = 0; g < 4; ++g)
            board->poke(0x20 + 0x10 * g, 0);
        dev().XWriteReg(0x20, 0); // the board restarts generator 0 with no period
    }
    void Field(uint32_t status)
    {
        board->poke(0x14, status);
        board->raise_interrupt();
    }
    static uint32_t Gen0(uint32_t b) { return 1u << 24 | b << 25; }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
};

struct Generators : testing::Test, Rig {};

// Progressive generators time every field, interlaced ones only the field
// bit the frame-start parity picks.
TEST(GeneratorFields, TimedFields)
{
    struct Case {
        uint32_t mode, parity, bit;
        bool timed;
        const char* why;
    };
    const Case cases[] = {
        {7, 1, 1, true, "1080i50, frames start at field bit 1"}, {7, 1, 0, false, ""},
        {7, 0, 0, true, "1080i50, frames start at field bit 0"}, {7, 0, 1, false, ""},
        {13, 1, 0, true, "1080p25 times every field"},           {13, 0, 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.parity << " " << c.bit << " " << c.why);
        Rig t;
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = c.mode;
        p.m_FrameStartParity = c.parity;
        t.Up(p);
        const uint64_t frames = t.dev().m_SyncGen[0].m_FrameNumber;
        const uint64_t fields = t.dev().m_SyncGen[0].m_FieldNumber;
        t.Field(Rig::Gen0(c.bit));
        EXPECT_EQ(t.dev().m_SyncGen[0].m_FrameNumber, frames + (c.timed ? 1 : 0));
        EXPECT_EQ(t.dev().m_SyncGen[0].m_FieldNumber, fields + 1);
        EXPECT_EQ(t.dev().m_SyncGen[0].m_Parity, int32_t(c.bit ^ 1));
    }
}

// 1080i50 (not of kind 2): a sample at each field that is not timed, the
// no-signal value while no genlock signal is recognised.
TEST_F(Generators, GenlockSamplesAtTheUntimedFields)
{
    Up(kxtest::default_params());
    CSyncGenerator& g = dev().m_SyncGen[0];
    const int32_t index = g.m_GenlockShiftIndex;
    for (int i = 0; i < 4; ++i) {
        Field(Gen0(1)); // timed
        EXPECT_EQ(g.m_GenlockShiftIndex, index + i);
        Field(Gen0(0));
        EXPECT_EQ(g.m_GenlockShiftIndex, index + i + 1);
        EXPECT_EQ(g.m_GenlockShifts[index + i], kNoSignal);
    }
    // Three samples left out, the fourth kept.
    g.m_GenlockShifts[index + 4] = 0;
    g.m_GenlockShiftSkip = 3;
    for (int i = 0; i < 3; ++i)
        Field(Gen0(0));
    EXPECT_EQ(g.m_GenlockShiftIndex, index + 4);
    EXPECT_EQ(g.m_GenlockShiftSkip, 0);
    Field(Gen0(0));
    EXPECT_EQ(g.m_GenlockShiftIndex, index + 5);
    EXPECT_EQ(g.m_GenlockShifts[index + 4], kNoSignal);
    // While the averaging restarts the count stays 1; then it grows a sample at a time.
    int32_t count = g.m_GenlockShiftCount;
    for (int i = 0; i < 20; ++i) {
        Field(Gen0(1));
        Field(Gen0(0));
        if (g.m_RestartCountdown >= 0)
            EXPECT_EQ(g.m_GenlockShiftCount, 1);
        else
            EXPECT_EQ(g.m_GenlockShiftCount, count + 1);
        count = g.m_GenlockShiftCount;
    }
    EXPECT_GT(count, 5);
    // The index wraps from 1001 to 0.
    g.m_GenlockShiftIndex = 1001;
    Field(Gen0(0));
    EXPECT_EQ(g.m_GenlockShiftIndex, 0);
}

TEST_F(Generators, ProgressiveKind2SamplesAtFieldBit0)
{
    // A progressive mode of kind 2 (two fields a frame on the link).
    uint32_t mode = 0;
    for (uint32_t m = 0; m <= 54 && !mode; ++m) {
        tag_CFrameLayout l;
        memset(&l, 0, sizeof l);
        if (l.SetVideoMode(m, 0, 0, 0, 0, 0, 4096) && l.m_Progressive && l.m_Kind == 2)
            mode = m;
    }
    ASSERT_NE(mode, 0u);
    auto p = kxtest::default_params();
    p.m_SyncGenModes[0] = mode;
    Up(p);
    CSyncGenerator& g = dev().m_SyncGen[0];
    const int32_t index = g.m_GenlockShiftIndex;
    Field(Gen0(1));
    EXPECT_EQ(g.m_GenlockShiftIndex, index);
    Field(Gen0(0));
    EXPECT_EQ(g.m_GenlockShiftIndex, index + 1);
    // Field bit 1 resyncs: the frame count is even afterwards.
    Field(Gen0(1));
    EXPECT_EQ(g.m_FrameNumber % 2, 0u);
}

// Outputs 0 and 2 follow generator 0, output 1 generator 2: only the
// entries of the generator whose field it is change.
TEST_F(Generators, OutputDeltasOfTheFollowers)
{
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x07;
    p.m_OutputModeMapping[0] = 1;
    p.m_OutputModeMapping[1] = 3;
    p.m_OutputModeMapping[2] = 1;
    p.m_SyncGenModes[2] = 7;
    Up(p);
    for (int k = 0; k < 8; ++k)
        dev().m_SyncGen[0].m_OutputDelta[k] = dev().m_SyncGen[2].m_OutputDelta[k] = 7;
    // Generator 0, field bit 1; channel 0 at field 2, channel 2 at field 1,
    // neither with its own event.
    Field(Gen0(1) | 2u << 1 | 1u << 7);
    EXPECT_EQ(dev().m_SyncGen[0].m_OutputDelta[0], 1);
    EXPECT_EQ(dev().m_SyncGen[0].m_OutputDelta[2], 0);
    EXPECT_EQ(dev().m_SyncGen[0].m_OutputDelta[1], 7);
    EXPECT_EQ(dev().m_SyncGen[2].m_OutputDelta[1], 7);
    // Generator 2, field bit 0, channel 1 at field 3.
    Field(1u << 28 | 3u << 4);
    EXPECT_EQ(dev().m_SyncGen[2].m_OutputDelta[1], 1);
    EXPECT_EQ(dev().m_SyncGen[2].m_OutputDelta[0], 7);
    EXPECT_EQ(dev().m_SyncGen[0].m_OutputDelta[0], 1);
}

// Generator 0 and channel 0 in one status: FIFO 1, whose output follows
// generator 0, is stamped with the count this same interrupt made.
TEST_F(Generators, GeneratorBeforeItsOutputs)
{
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x01;
    p.m_OutputModeMapping[0] = 1;
    p.m_FrameStartParity = 0;
    Up(p);
    Node node;
    FifoClient out(node, 1, {0, 1u << 20, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(out.attach(&status), 0);
    ASSERT_EQ(status, 1u);
    for (int i = 0; i < 3; ++i) {
        const uint64_t before = dev().m_SyncGen[0].m_FrameNumber;
        Field(0x01000003); // generator 0 at field bit 0 (timed), channel 0 at field 1
        EXPECT_EQ(dev().m_SyncGen[0].m_FrameNumber, before + 1);
        EXPECT_EQ(out.read().header.m_FieldCount, before + 1);
    }
    EXPECT_EQ(out.detach(), 0);
}

struct Timer : Generators {
    void SetUp() override { Up(kxtest::default_params()); }
};

TEST_F(Timer, StatesAndTicks)
{
    EXPECT_EQ(dev().m_TimerState.load(), 1);
    EXPECT_EQ(shim().ledgers().timersArmed, 1u);
    const uint64_t ticks = dev().m_TimerTicks.load();
    EXPECT_EQ(ticks, 1u); // the one of StartTimer
    dev().StartTimer();   // running: nothing
    EXPECT_EQ(dev().m_TimerTicks.load(), ticks);
    shim().advance_ns(1'000'000'000);
    EXPECT_EQ(dev().m_TimerTicks.load(), ticks + 10);
    EXPECT_EQ(dev().m_DpcWithNoPLL.load(), 0u);
    board->set_video_clock_valid(false);
    shim().advance_ns(500'000'000);
    EXPECT_EQ(dev().m_DpcWithNoPLL.load(), 5u);
    board->set_video_clock_valid(true);

    // A callback that finds the timer stopping stops it and does not re-arm.
    dev().m_TimerState.store(2);
    shim().advance_ns(100'000'000);
    EXPECT_EQ(dev().m_TimerState.load(), 0);
    EXPECT_EQ(shim().ledgers().timersArmed, 0u);
    const uint64_t after = dev().m_TimerTicks.load();
    shim().advance_ns(1'000'000'000);
    EXPECT_EQ(dev().m_TimerTicks.load(), after);

    // Stopping a stopped timer does nothing, not even its pauses.
    const uint64_t t0 = shim().now_ns();
    dev().StopTimer();
    EXPECT_EQ(shim().now_ns(), t0);
    // Started again, then stopped: nothing left armed.
    dev().StartTimer();
    EXPECT_EQ(shim().ledgers().timersArmed, 1u);
    EXPECT_EQ(dev().m_TimerPeriod, 1000000);
    dev().StopTimer();
    EXPECT_EQ(dev().m_TimerState.load(), 0);
    EXPECT_EQ(shim().ledgers().timersArmed, 0u);
    EXPECT_GE(shim().now_ns() - t0, 40'000'000u);
}

// A minute with the interrupt sources off and only the timer reading the
// counter: the extension follows the board's true count over the wraps of
// 0x324 (one each 29 s), and over a change of the video clock on the way.
TEST_F(Timer, BoardClockExtendedAcrossWraps)
{
    dev().EnableInterrupts(3, false);
    const uint64_t eventsBefore = dev().m_AllIntEvent; // from function 4's own run
    board->run_board_clock(true);
    Node node;
    shim().set_capabilities(shim().cap(21));
    // In step with the timer: its ticks come at the start time + n × 100 ms.
    const uint64_t start = shim().now_ns();
    shim().advance_ns(100'000'000);
    // The extension starts from 0 at 0, as the counter does.
    EXPECT_EQ(dev().m_RefClock64, int64_t(board->board_clock64()));
    for (int s = 1; s <= 60; ++s) {
        if (s == 20) {
            Call_Context c = kxtest::make_context(KX460ML_FN_TESTING, {201, 0x200, 0, 4096});
            ASSERT_EQ(node.call(c), 0);
            EXPECT_NE(board->video_clock_hz(), 148500000u);
        }
        shim().advance_ns(1'000'000'000 - (shim().now_ns() - start) % 100'000'000);
        ASSERT_EQ(dev().m_RefClock64, int64_t(board->board_clock64())) << s;
    }
    EXPECT_GT(board->board_clock64(), 2ull << 32);
    EXPECT_EQ(dev().m_AllIntEvent, eventsBefore);
}

TEST_F(Timer, ReleaseLeavesNoTimer)
{
    EXPECT_EQ(shim().ledgers().timersArmed, 1u);
    bench.remove(*board);
    EXPECT_TRUE(shim().ledgers().empty());
}

TEST_F(Timer, LastCloseStopsIt)
{
    {
        Node a, b;
        ASSERT_TRUE(a.is_open() && b.is_open());
    }
    EXPECT_EQ(dev().m_TimerState.load(), 0);
    EXPECT_EQ(shim().ledgers().timersArmed, 0u);
}

} // namespace
