// CKX460ML_DEVICE: the sync generators' field work, the 100 ms timer that
// keeps the board clock extended between interrupts, and the restart of
// the frame-interval averaging.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int64_t kNoGenlockSignal = 0x7FFFFFFFFFFFFFFF;
constexpr int64_t kTimerPeriod = 1000000; // 100 ns units: 100 ms
constexpr uint32_t kTimerStopPauseUs = 20000;

} // namespace

void CKX460ML_DEVICE::ProcessFieldSyncGen(uint32_t g, uint32_t s)
{
    if (g >= kSyncGenerators)
        return;
    m_FieldsDispatched[8 + g] += 1;
    CSyncGenerator& gen = m_SyncGen[g];
    const uint32_t b = s >> (25 + 2 * g) & 1;
    const uint32_t r = m_FirmwareLoaded ? XReadReg(0x28 + 0x10 * g) : 0;
    const bool progressive = gen.m_Layout.m_Progressive != 0;
    const bool kind2 = gen.m_Layout.m_Kind == 2;
    const bool e = m_InitParams.m_FrameStartParity ? b == 1 : b == 0;
    const bool timed = progressive || e;
    const bool resync = kind2 && b == 1;
    const bool keepField = (!timed || progressive) && !(kind2 && b == 1);
    UpdateSourceTiming(gen, ExtendLatch(r), timed, resync, b ^ 1, keepField);

    if (g == 0 && keepField) {
        int64_t v = kNoGenlockSignal;
        const Tag_CGenlockSettings* e = GetGenlockSignalVideoModeEntry(m_GenlockSource, nullptr);
        if (e && e->m_Mode != kModeMeasured)
            v = GetGenlockSignalShift(m_GenlockSource, e);
        if (gen.m_GenlockShiftSkip > 0) {
            gen.m_GenlockShiftSkip -= 1;
        } else {
            gen.m_GenlockShifts[gen.m_GenlockShiftIndex] = v;
            gen.m_GenlockShiftIndex += 1;
            if (gen.m_GenlockShiftIndex > CSyncGenerator::kGenlockShifts - 1)
                gen.m_GenlockShiftIndex = 0;
            if (gen.m_GenlockShiftCount <= CSyncGenerator::kGenlockShiftLimit - 1)
                gen.m_GenlockShiftCount += 1;
            if (gen.m_RestartCountdown >= 0)
                gen.m_GenlockShiftCount = 1;
        }
    }

    for (uint32_t k = 0; k < kChannels; ++k)
        if (m_InitParams.m_OutputModeMapping[k] == g + 1)
            gen.m_OutputDelta[k] = int32_t((b + (s >> (3 * k + 1) & 3)) & 1);
}

void CKX460ML_DEVICE::reset_iotimers()
{
    DeviceLockUnlessHeld lock(m_Lock, true);
    for (CSyncGenerator& g : m_SyncGen)
        g.m_RestartCountdown = CSourceTiming::kRestartCountdown;
    for (CInput& in : m_Input)
        in.m_RestartCountdown = CSourceTiming::kRestartCountdown;
    for (CSourceTiming& t : m_OutputTiming)
        t.m_RestartCountdown = CSourceTiming::kRestartCountdown;
}

void CKX460ML_DEVICE::TimerTick()
{
    m_TimerTicks.fetch_add(1);
    if (m_TimerState.load() != kTimerRunning) {
        m_TimerState.store(kTimerStopped);
        return;
    }
    if (!IsVideoClockValid(false))
        m_DpcWithNoPLL.fetch_add(1);
    m_Lock.Lock();
    const uint32_t reading = XReadReg(VIDEO_REFCLOCK_COUNTER_CSR_REG);
    m_RefClock64 += int32_t(reading - m_RefClockRaw);
    m_RefClockRaw = reading;
    // Re-armed only while running, decided under the lock StopTimer takes to
    // leave that state: a tick racing with it cannot leave a timer armed
    // behind its cancels, however late the tick runs.
    if (m_TimerState.load() == kTimerRunning)
        qv_timer_set(&m_Timer.m_Timer, -m_TimerPeriod, m_Timer.m_Slot);
    m_Lock.Unlock();
}

void CKX460ML_DEVICE::TimerRoutine(qv_timer_t* timer)
{
    // The timer record is the first member of the slot that names its device.
    reinterpret_cast<CTimerSlot*>(timer)->m_Owner->TimerTick();
}

void CKX460ML_DEVICE::TimerDpc() { TimerTick(); }

void CKX460ML_DEVICE::StartTimer()
{
    if (m_TimerState.load() != kTimerStopped)
        return;
    m_Lock.Lock();
    m_GenlockReqSource = 0;
    m_GenlockReqDelay = 0;
    m_GenlockSource = 0;
    m_GenlockDelay = 0;
    m_GenlockLocked = 0;
    m_NeedPostProcessing = 0;
    m_GenlockConfidence = 0;
    m_GenlockSettings = nullptr;
    m_GenlockLostCount = 0;
    m_BadRefH = 0;
    m_BadRefV = 0;
    m_Lock.Unlock();
    m_Timer.m_Owner = this;
    qv_timer_init(&m_Timer.m_Timer, m_Timer.m_Slot, &CKX460ML_DEVICE::TimerRoutine, this);
    m_TimerTicks.store(0);
    m_TimerPeriod = kTimerPeriod;
    m_TimerStartTime = uint64_t(qv_time_get_real());
    m_TimerState.store(kTimerRunning);
    TimerTick();
}

void CKX460ML_DEVICE::StopTimer()
{
    if (m_TimerState.load() != kTimerRunning)
        return;
    m_Lock.Lock();
    m_TimerState.store(kTimerStopping);
    m_Lock.Unlock();
    // A callback that re-armed before the state changed is cancelled here;
    // the pauses let one still on its way out finish.
    qv_timer_cancel(&m_Timer.m_Timer);
    qv_sleep_us(kTimerStopPauseUs);
    qv_timer_cancel(&m_Timer.m_Timer);
    qv_sleep_us(kTimerStopPauseUs);
    m_TimerState.store(kTimerStopped);
}
