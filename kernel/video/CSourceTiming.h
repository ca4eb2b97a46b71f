// The timing record of one video source: frame clock, intervals and the
// history of frame starts that frame intervals are averaged from.
#pragma once

#include <stdint.h>

struct CSourceTimingEntry {
    uint64_t m_FrameNumber;
    uint64_t m_SystemTime;
    int64_t m_FrameStartTicks;
    int64_t m_RefClock;
    uint64_t m_IrqTicks;
    int64_t m_IrqRefClock;
};

// The interrupt's stamps an update dates its field with.
struct CIrqStamps {
    int64_t m_SystemTime;
    uint64_t m_Ticks;
    int64_t m_RefClock;
};

struct CSourceTiming {
    static constexpr int32_t kHistoryEntries = 1002;
    static constexpr int32_t kHistoryLimit = 901;
    static constexpr int32_t kRestartCountdown = 10;
    static constexpr int kOutOfWindowEntries = 20;

    // Zeroes the record and sets it up for a source whose board clock counts
    // at refClockFreq; sync generators also get a window of N ± N/100 ticks.
    void Init(uint64_t refClockFreq, uint64_t tickFreq, int64_t nominalFrameTicks = 0);

    // One field interrupt. latch: the board clock latched at the field start,
    // extended to 64 bits; timed: the field starts a frame; resync: the frame
    // counter must be even afterwards; parity: the field's; keepField: store
    // latch as m_FieldRefClock.
    void Update(const CIrqStamps& irq, int64_t latch, bool timed, bool resync, uint32_t parity, bool keepField);

    // Board-clock units to ticks, truncated toward zero like the 128-bit
    // product would be, without overflowing for stale latches.
    static int64_t LatencyToTicks(int64_t latencyClock, int64_t tickFreq, int64_t divisor);

    uint64_t m_RefClockFreq;
    int64_t m_ClockDivisor;
    int64_t m_TickFreq;
    uint8_t m_NewField;
    uint64_t m_FrameNumber;
    uint64_t m_FrameSystemTime;
    uint64_t m_FieldNumber;
    uint64_t m_FieldSystemTime;
    uint64_t m_FieldSystemTime2;
    uint64_t m_FieldTicks;
    int64_t m_FrameStartTicks;
    int64_t m_LatencyTicks;
    int64_t m_LatencyClock;
    int64_t m_FrameRefClock;
    int64_t m_FieldRefClock;
    uint64_t m_Calls;
    uint64_t m_FieldInts0;
    uint64_t m_FieldInts1;
    uint64_t m_Resyncs;
    uint64_t m_IntervalCount;
    uint64_t m_IntervalSum;
    uint64_t m_PrevInterval;
    uint64_t m_Interval;
    uint64_t m_FieldRate1000;
    CSourceTimingEntry m_History[kHistoryEntries];
    int32_t m_HistoryIndex;
    int32_t m_HistoryValid;
    int32_t m_HistoryLimit;
    int32_t m_RestartCountdown;
    int32_t m_Parity;
    int32_t m_OutputDelta[8];
    int64_t m_WindowLow;
    int64_t m_WindowHigh;
    uint64_t m_OutOfWindow;
    int64_t m_OutOfWindowList[kOutOfWindowEntries];
};
