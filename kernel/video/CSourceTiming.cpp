// CSourceTiming: set-up and the per-field update.
#include "video/CSourceTiming.h"

// Keeps one video source's clock record. Each field interrupt moves the field stamps and intervals
// on; a field that opens a frame also has its start dated back from the interrupt by the latch
// latency and stored in a ring. Init has to run before Update, which relies on its divisor,
// history limit and countdown. LatencyToTicks converts between the two clocks and touches no
// state.
void CSourceTiming::Init(uint64_t refClockFreq, uint64_t tickFreq, int64_t nominalFrameTicks)
{
    __builtin_memset(this, 0, sizeof *this);
    m_RefClockFreq = refClockFreq;
    m_ClockDivisor = int64_t(refClockFreq);
    m_TickFreq = int64_t(tickFreq);
    m_HistoryLimit = kHistoryLimit;
    m_RestartCountdown = kRestartCountdown;
    if (nominalFrameTicks > 0) {
        m_WindowLow = nominalFrameTicks - nominalFrameTicks / 100;
        m_WindowHigh = nominalFrameTicks + nominalFrameTicks / 100;
    }
}

int64_t CSourceTiming::LatencyToTicks(int64_t latencyClock, int64_t tickFreq, int64_t divisor)
{
    // latency × f / d overflows 64 bits after about a minute of stale latch at
    // nanosecond ticks; split latency = q·d + r, and r × f stays below d × f.
    int64_t q = latencyClock / divisor;
    // With tickFreq 1000000000 and divisor 148500000, a latency of 148500001 gives q = 1 and r =
    // 1, hence 1000000000 + 6 ticks.
    int64_t r = latencyClock % divisor;
    return q * tickFreq + r * tickFreq / divisor;
}

void CSourceTiming::Update(const CIrqStamps& irq, int64_t latch, bool timed, bool resync, uint32_t parity,
                           bool keepField)
{
    m_Calls += 1;
    m_FieldNumber += 1;
    m_FieldSystemTime = m_FieldSystemTime2 = uint64_t(irq.m_SystemTime);
    m_PrevInterval = m_Interval;
    m_Interval = irq.m_Ticks - m_FieldTicks;
    m_FieldTicks = irq.m_Ticks;

    if (timed) {
        m_LatencyTicks = 0;
        m_LatencyClock = 1;
        // A latch equal to the last frame's brings no new reading, so the frame is then dated at
        // the interrupt itself.
        if (m_ClockDivisor > 0 && latch != m_FrameRefClock) {
            m_LatencyClock = irq.m_RefClock - latch;
            m_LatencyTicks = LatencyToTicks(m_LatencyClock, m_TickFreq, m_ClockDivisor);
        }
        m_FrameNumber += 1;
        if (resync && (m_FrameNumber & 1)) {
            m_FrameNumber += 1;
            m_Resyncs += 1;
            m_HistoryIndex = 0;
            m_HistoryValid = 0;
        }
        int64_t t = int64_t(irq.m_Ticks) - m_LatencyTicks;
        // Has to precede the store of t below: d is measured from the previous frame's start.
        // Right after Init there is none, and without a nominal period there is no window.
        if (m_FrameStartTicks != 0 && m_WindowHigh != 0) {
            int64_t d = t - m_FrameStartTicks;
            if (d > m_WindowHigh || d < m_WindowLow) {
                m_OutOfWindow += 1;
                for (int i = kOutOfWindowEntries - 1; i > 0; --i)
                    m_OutOfWindowList[i] = m_OutOfWindowList[i - 1];
                m_OutOfWindowList[0] = d;
            }
        }
        m_FrameRefClock = latch;
        m_FrameStartTicks = t;
        m_FrameSystemTime = m_FieldSystemTime;
        m_History[m_HistoryIndex] =
            CSourceTimingEntry{m_FrameNumber, m_FieldSystemTime, t, latch, irq.m_Ticks, irq.m_RefClock};
        m_HistoryIndex += 1;
        if (m_HistoryIndex > kHistoryEntries - 1)
            m_HistoryIndex = 0;
        if (m_HistoryValid < m_HistoryLimit)
            m_HistoryValid += 1;
        // Counting from 10 down to 0 holds the valid count at 1 for eleven timed fields; the
        // twelfth is the first to raise it.
        if (m_RestartCountdown >= 0) {
            m_RestartCountdown -= 1;
            m_HistoryValid = 1;
        }
        m_NewField = 1;
    }
    if (keepField)
        m_FieldRefClock = latch;
    m_IntervalCount += 1;
    m_IntervalSum += m_Interval;
    m_Parity = int32_t(parity);
    if (parity == 1)
        m_FieldInts1 += 1;
    else
        m_FieldInts0 += 1;
}
