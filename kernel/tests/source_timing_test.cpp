// Source timing records, unit by unit: no client sees them yet.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "video/CSourceTiming.h"

namespace {

constexpr uint64_t kBoardClock = 148500000;
constexpr uint64_t kTicks = 19200000;

struct Record {
    Record() : t(std::make_unique<CSourceTiming>()) { memset(t.get(), 0, sizeof *t); }
    CSourceTiming* operator->() { return t.get(); }
    CSourceTiming& operator*() { return *t; }
    std::unique_ptr<CSourceTiming> t;
};

// One timed field per frame, 40 ms apart, latched 1 ms before the interrupt.
struct Source {
    uint64_t ticks = 1000000;
    int64_t clock = 5000000;
    void next(CSourceTiming& r, bool timed = true, bool resync = false, uint32_t parity = 0)
    {
        ticks += kTicks / 25;
        clock += kBoardClock / 25;
        r.Update(CIrqStamps{int64_t(ticks / 2), ticks, clock}, clock - int64_t(kBoardClock / 1000), timed, resync,
                 parity, false);
    }
};

TEST(SourceTiming, WithoutADivisorNoLatencyIsComputed)
{
    Record r; // never initialised
    r->Update(CIrqStamps{100, 5000, 777}, 700, true, false, 1, true);
    EXPECT_EQ(r->m_LatencyClock, 1);
    EXPECT_EQ(r->m_LatencyTicks, 0);
    EXPECT_EQ(r->m_FrameStartTicks, 5000);
    EXPECT_EQ(r->m_FieldRefClock, 700);
    EXPECT_EQ(r->m_FieldInts1, 1u);
    EXPECT_EQ(r->m_FieldSystemTime2, 100u);
}

TEST(SourceTiming, LatencyFromTheLatchAndAStaleLatchGivesNone)
{
    Record r;
    r->Init(kBoardClock, kTicks);
    // 1 ms of board clock before the interrupt is 19200 ticks.
    r->Update(CIrqStamps{1, 1000000, 2000000}, 2000000 - 148500, true, false, 0, false);
    EXPECT_EQ(r->m_LatencyClock, 148500);
    EXPECT_EQ(r->m_LatencyTicks, 19200);
    EXPECT_EQ(r->m_FrameStartTicks, 1000000 - 19200);
    // The latch register did not move: nothing to measure.
    r->Update(CIrqStamps{2, 1768000, 7940000}, 2000000 - 148500, true, false, 0, false);
    EXPECT_EQ(r->m_LatencyClock, 1);
    EXPECT_EQ(r->m_LatencyTicks, 0);
    EXPECT_EQ(r->m_FrameStartTicks, 1768000);
    EXPECT_EQ(r->m_Interval, 768000u);
    EXPECT_EQ(r->m_PrevInterval, 1000000u);
}

TEST(SourceTiming, StaleLatchLatencyMatchesAWideProduct)
{
    struct Case {
        int64_t latency, tickFreq, divisor;
    };
    const Case cases[] = {
        {100 * 148500000ll + 12345, 1000000000, 148500000}, // 100 s stale at ns ticks
        {-(100 * 148500000ll + 12345), 1000000000, 148500000},
        {3600ll * 148351648 + 148351647, 1000000000, 148351648}, // an hour, 1/1.001 clock
        {148499999, 19200000, 148500000},
        {0, 1000000000, 148500000},
    };
    for (const Case& c : cases) {
        __int128 wide = __int128(c.latency) * c.tickFreq / c.divisor;
        EXPECT_EQ(CSourceTiming::LatencyToTicks(c.latency, c.tickFreq, c.divisor), int64_t(wide)) << c.latency;
    }
}

TEST(SourceTiming, ResyncMakesTheFrameCounterEven)
{
    struct Case {
        uint64_t before, after;
        uint64_t resyncs;
    };
    const Case cases[] = {{6, 8, 1}, {5, 6, 0}};
    for (const Case& c : cases) {
        Record r;
        r->Init(kBoardClock, kTicks);
        r->m_FrameNumber = c.before;
        r->m_HistoryIndex = 37;
        r->m_HistoryValid = 30;
        r->m_RestartCountdown = -1;
        Source s;
        s.next(*r, true, true);
        EXPECT_EQ(r->m_FrameNumber, c.after);
        EXPECT_EQ(r->m_Resyncs, c.resyncs);
        // A resync empties the history before this frame's entry goes in.
        EXPECT_EQ(r->m_HistoryIndex, c.resyncs ? 1 : 38);
        EXPECT_EQ(r->m_HistoryValid, c.resyncs ? 1 : 31);
        EXPECT_EQ(r->m_History[c.resyncs ? 0 : 37].m_FrameNumber, c.after);
    }
}

TEST(SourceTiming, HistoryUsesAll1002SlotsAndTheLimit)
{
    Record r;
    r->Init(kBoardClock, kTicks);
    r->m_RestartCountdown = -1;
    r->m_HistoryIndex = 1001;
    Source s;
    s.next(*r);
    EXPECT_EQ(r->m_History[1001].m_FrameNumber, 1u);
    EXPECT_EQ(r->m_HistoryIndex, 0);
    for (int i = 0; i < 1000; ++i)
        s.next(*r);
    EXPECT_EQ(r->m_HistoryValid, 901);
    EXPECT_EQ(r->m_HistoryIndex, 1000);
}

TEST(SourceTiming, RestartCountdownHoldsTheHistoryAtOneEntry)
{
    Record r;
    r->Init(kBoardClock, kTicks);
    Source s;
    const int32_t countdown[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -1, -1};
    const int32_t valid[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3};
    for (size_t i = 0; i < std::size(valid); ++i) {
        s.next(*r);
        EXPECT_EQ(r->m_RestartCountdown, countdown[i]) << "timed field " << i + 1;
        EXPECT_EQ(r->m_HistoryValid, valid[i]) << "timed field " << i + 1;
    }
    // Untimed fields count but leave the frame clock alone.
    uint64_t frames = r->m_FrameNumber;
    s.next(*r, false, false, 1);
    EXPECT_EQ(r->m_FrameNumber, frames);
    EXPECT_EQ(r->m_HistoryValid, 3);
    EXPECT_EQ(r->m_FieldNumber, frames + 1);
    EXPECT_EQ(r->m_FieldInts1, 1u);
    EXPECT_EQ(r->m_IntervalCount, frames + 1);
}

TEST(SourceTiming, TheWindowIncludesItsBounds)
{
    const int64_t nominal = int64_t(kTicks / 25); // 768000
    Record r;
    r->Init(kBoardClock, kTicks, nominal);
    EXPECT_EQ(r->m_WindowLow, nominal - nominal / 100);
    EXPECT_EQ(r->m_WindowHigh, nominal + nominal / 100);
    // Frame starts at these spacings; no latch movement, so starts are the ticks.
    const struct {
        int64_t d;
        bool outside;
    } steps[] = {{nominal, false},           {r->m_WindowHigh, false},
                 {r->m_WindowLow, false},    {r->m_WindowHigh + 1, true},
                 {r->m_WindowLow - 1, true}, {nominal, false}};
    uint64_t ticks = 1000;
    r->Update(CIrqStamps{0, ticks, 0}, 0, true, false, 0, false);
    uint64_t outside = 0;
    for (auto& st : steps) {
        ticks += uint64_t(st.d);
        r->Update(CIrqStamps{0, ticks, 0}, 0, true, false, 0, false);
        outside += st.outside;
        EXPECT_EQ(r->m_OutOfWindow, outside) << st.d;
    }
    EXPECT_EQ(r->m_OutOfWindowList[0], r->m_WindowLow - 1); // newest first
    EXPECT_EQ(r->m_OutOfWindowList[1], r->m_WindowHigh + 1);
    for (int i = 0; i < 25; ++i) {
        ticks += uint64_t(3 * nominal + i);
        r->Update(CIrqStamps{0, ticks, 0}, 0, true, false, 0, false);
    }
    EXPECT_EQ(r->m_OutOfWindowList[0], 3 * nominal + 24);
    EXPECT_EQ(r->m_OutOfWindowList[19], 3 * nominal + 5); // only the last 20 kept
}

} // namespace
