// CKX460ML_DEVICE: board time, frame intervals, frame histories and the
// board clock against the tick counter (functions 6, 18, 21, 37).
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;
// Four generators, eight inputs and eight outputs; TimingRecord's last branch relies on this sum
// to stay inside m_OutputTiming.
constexpr uint32_t kTimingChannels = 20;
// One past the last timing record, so TimingRecord answers null for it and only
// rpc_get_board_frames_stats serves it.
constexpr uint32_t kAnalogueLatchChannel = 20;
constexpr uint32_t kAnalogueLatch = 0x74;
constexpr uint32_t kGenerator0Period = 0x20;
constexpr uint32_t kPeriodMask = 0x7FFFFF;
constexpr uint32_t kPairReadings = 5;
// Read by the pair's users as the record's layout version.
constexpr uint32_t kPairConstant = 11;

uint64_t TickFrequency()
{
    uint64_t rate = 0;
    (void)qv_time_get(&rate);
    return rate;
}

} // namespace

// Peels the ranges off in order, so each later subtraction cannot wrap: channel 13 is past the 4
// generators and 8 inputs and gives m_OutputTiming[1]. Finding the address needs no lock, but
// reading the record's fields does.
CSourceTiming* CKX460ML_DEVICE::TimingRecord(uint32_t channel)
{
    if (channel < kSyncGenerators)
        return &m_SyncGen[channel];
    if (channel < kSyncGenerators + kChannels)
        return &m_Input[channel - kSyncGenerators];
    if (channel < kTimingChannels)
        return &m_OutputTiming[channel - kSyncGenerators - kChannels];
    return nullptr;
}

int64_t CKX460ML_DEVICE::GetFullRefClockPlus(uint32_t raw)
{
    // The unsigned subtraction wraps and the cast makes it signed: from 0xFFFFFFF0 to 0x10 adds
    // 32, and a slightly older reading steps back. Two readings must lie less than 2^31 clock
    // ticks apart, or the sign comes out wrong.
    m_RefClock64 += int32_t(raw - m_RefClockRaw);
    m_RefClockRaw = raw;
    return m_RefClock64;
}

int32_t CKX460ML_DEVICE::rpc_get_board_time(uint32_t channel, CUserSpacePtr<uint64_t> frameNumber,
                                            CUserSpacePtr<uint64_t> frameSystemTime,
                                            CUserSpacePtr<uint64_t> fieldNumber,
                                            CUserSpacePtr<uint64_t> fieldSystemTime,
                                            CUserSpacePtr<uint64_t> frameStartTicks, CUserSpacePtr<uint64_t> fieldTicks)
{
    CSourceTiming* t = TimingRecord(channel);
    if (t == nullptr)
        return kEINVAL;
    // One hold of the lock keeps the six values from the same field. They go to the caller only
    // after it, as a user copy may fault and must not run under a spin lock.
    m_Lock.Lock();
    const uint64_t v[6] = {t->m_FrameNumber,     t->m_FrameSystemTime,           t->m_FieldNumber,
                           t->m_FieldSystemTime, uint64_t(t->m_FrameStartTicks), t->m_FieldTicks};
    m_Lock.Unlock();
    const CUserSpacePtr<uint64_t>* out[6] = {&frameNumber,     &frameSystemTime, &fieldNumber,
                                             &fieldSystemTime, &frameStartTicks, &fieldTicks};
    // Stops at the first pointer that fails; values already copied out stay written.
    for (int i = 0; i < 6; ++i)
        if (out[i]->CopyOut(v[i]) != 0)
            return kEFAULT;
    return 0;
}

// Clears the three results first, so a refused channel still leaves defined values. The average
// frame time is tickSpan / frameSpan, and the caller must check for a frameSpan of 0 before
// dividing.
int32_t CKX460ML_DEVICE::get_board_frame_interval_internal(uint32_t channel, uint64_t* tickSpan, uint64_t* frameSpan,
                                                           uint64_t* tickFrequency)
{
    *tickSpan = 0;
    *frameSpan = 0;
    *tickFrequency = 0;
    CSourceTiming* t = TimingRecord(channel);
    if (t == nullptr)
        return kEINVAL;
    *tickFrequency = TickFrequency();
    m_Lock.Lock();
    const int32_t valid = t->m_HistoryValid;
    // A span needs two entries; with fewer, both spans stay 0 and the answer is still 0.
    if (valid >= 2) {
        constexpr int32_t n = CSourceTiming::kHistoryEntries;
        // Both indexes are brought into the ring whatever the record holds.
        int32_t newest = (t->m_HistoryIndex - 1) % n;
        // The remainder keeps the sign of its left side: index 0 gives -1, which becomes the last
        // slot.
        if (newest < 0)
            newest += n;
        // The index names the slot after the newest entry. With index 3 and 3 valid entries,
        // newest is 2 and oldest 0, a span of two frames; in a full ring the oldest entry sits at
        // the index itself.
        int32_t oldest = (t->m_HistoryIndex - (valid > n ? n : valid)) % n;
        if (oldest < 0)
            oldest += n;
        *tickSpan = uint64_t(t->m_History[newest].m_FrameStartTicks - t->m_History[oldest].m_FrameStartTicks);
        *frameSpan = t->m_History[newest].m_FrameNumber - t->m_History[oldest].m_FrameNumber;
    }
    m_Lock.Unlock();
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_get_board_frame_interval(uint32_t channel, CUserSpacePtr<uint64_t> tickSpan,
                                                      CUserSpacePtr<uint64_t> frameSpan,
                                                      CUserSpacePtr<uint64_t> tickFrequency)
{
    uint64_t ticks = 0, frames = 0, rate = 0;
    const int32_t status = get_board_frame_interval_internal(channel, &ticks, &frames, &rate);
    // The values are copied out before the status is looked at, so a refused channel delivers
    // zeros along with -22; a failed copy replaces that status.
    if (tickSpan.CopyOut(ticks) != 0 || frameSpan.CopyOut(frames) != 0 || tickFrequency.CopyOut(rate) != 0)
        return kEFAULT;
    return status;
}

int32_t CKX460ML_DEVICE::rpc_get_board_frames_stats(uint32_t channel, qv_uaddr_t records, uint32_t maxCount,
                                                    CUserSpacePtr<uint32_t> countOut,
                                                    CUserSpacePtr<uint64_t> tickFrequencyOut,
                                                    CUserSpacePtr<uint64_t> clockFrequencyOut,
                                                    CUserSpacePtr<uint32_t> fractionalOut)
{
    const uint64_t rate = TickFrequency();
    // With maxCount 0 this channel falls through to TimingRecord and is refused with -22.
    if (channel == kAnalogueLatchChannel && maxCount != 0) {
        tag_CTimerFrameStats latch = {};
        m_Lock.Lock();
        // Extended without moving the reference, because a latch holds a past moment and not the
        // clock's present value.
        latch.m_RefClock = GetFullRefClock(XReadReg(kAnalogueLatch));
        const uint32_t fractional = m_FractionalRate;
        m_Lock.Unlock();
        if (qv_copy_to_user(records, &latch, sizeof latch) != 0 || countOut.CopyOut(1) != 0 ||
            tickFrequencyOut.CopyOut(rate) != 0 || clockFrequencyOut.CopyOut(kVideoClock) != 0 ||
            fractionalOut.CopyOut(fractional) != 0)
            return kEFAULT;
        return 0;
    }
    CSourceTiming* t = TimingRecord(channel);
    if (t == nullptr)
        return kEINVAL;
    // The count starts at 0 and gets its real value only after the last record is written, so a
    // copy that fails midway never announces records.
    if (countOut.CopyOut(0) != 0 || tickFrequencyOut.CopyOut(rate) != 0 ||
        clockFrequencyOut.CopyOut(kVideoClock) != 0 || fractionalOut.CopyOut(m_FractionalRate) != 0)
        return kEFAULT;

    // The history moves under the interrupt path: each chunk is copied whole
    // under the lock and written to the caller after it.
    constexpr int32_t kChunk = 16;
    constexpr int32_t kEntries = CSourceTiming::kHistoryEntries;
    static_assert(sizeof(CSourceTimingEntry) == sizeof(tag_CTimerFrameStats));
    // A small buffer on the kernel stack, in place of the whole history.
    tag_CTimerFrameStats chunk[kChunk];
    int32_t n = 0, first = 0;
    for (int32_t done = 0;; done += kChunk) {
        m_Lock.Lock();
        // Length and start are fixed on the first pass; later chunks must index the same run of
        // slots.
        if (done == 0) {
            n = t->m_HistoryValid;
            if (n > kEntries)
                n = kEntries;
            // Compared in 64 bits, so a huge maxCount does not turn negative and a negative n is
            // not taken for a large one.
            if (int64_t(maxCount) < n)
                n = int32_t(maxCount);
            if (n < 0)
                n = 0;
            // The slot of the oldest of the last n entries; records reach the caller oldest first.
            first = (t->m_HistoryIndex - n) % kEntries;
            if (first < 0)
                first += kEntries;
        }
        // For n = 40 the passes take 16, 16 and 8 entries, and the fourth finds nothing left and
        // ends the loop.
        const int32_t todo = n - done < kChunk ? n - done : kChunk;
        if (n < 2 || todo <= 0) {
            m_Lock.Unlock();
            break;
        }
        for (int32_t i = 0; i < todo; ++i) {
            const CSourceTimingEntry& e = t->m_History[(first + done + i) % kEntries];
            chunk[i] = tag_CTimerFrameStats{e.m_FrameNumber, e.m_SystemTime, e.m_FrameStartTicks,
                                            e.m_RefClock,    e.m_IrqTicks,   e.m_IrqRefClock};
        }
        m_Lock.Unlock();
        if (qv_copy_to_user(records + uint64_t(done) * sizeof(tag_CTimerFrameStats), chunk,
                            uint64_t(todo) * sizeof(tag_CTimerFrameStats)) != 0)
            return kEFAULT;
    }
    // A single frame is not reported: maxCount 1 also ends here with a count of 0, however full
    // the history is.
    if (n < 2)
        return 0;
    return countOut.CopyOut(uint32_t(n)) == 0 ? 0 : kEFAULT;
}

int32_t CKX460ML_DEVICE::rpc_get_refclock_perf_pair(CUserSpacePtr<tag_CPerfRefClockPair> out)
{
    tag_CPerfRefClockPair pair;
    // Clears padding too, since the whole record is copied to the caller.
    __builtin_memset(&pair, 0, sizeof pair);
    uint64_t rate = 0;
    m_Lock.Lock();
    pair.m_FrameRefClock = m_SyncGen[0].m_FrameRefClock;
    // Tick readings enclose every clock reading: the first lies between m_TicksBefore and its own
    // m_TicksAfter, each later one between the previous m_TicksAfter and its own. The narrowest
    // gap gives the closest match of the two clocks.
    pair.m_TicksBefore = qv_time_get(&rate);
    for (uint32_t j = 0; j < kPairReadings; ++j) {
        pair.m_Readings[j].m_RefClock = uint64_t(GetFullRefClockPlus(XReadReg(VIDEO_REFCLOCK_COUNTER_CSR_REG)));
        pair.m_Readings[j].m_TicksAfter = qv_time_get(&rate);
    }
    m_Lock.Unlock();
    pair.m_TickFrequency = rate;
    pair.m_RefClockFrequency = kVideoClock;
    pair.m_GeneratorPeriod = XReadRegCached(kGenerator0Period) & kPeriodMask;
    pair.m_Eleven = kPairConstant;
    pair.m_Fractional = m_FractionalRate;
    return out.CopyOut(pair);
}
