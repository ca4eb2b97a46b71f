// CKX460ML_DEVICE: the per-field work of inputs and outputs, the look-up
// table upload and the ticks of the FIFOs bound to a channel.
#include "device/CKX460ML_DEVICE.h"

namespace {

// Turns a channel's field interrupt into statistics, a timing record and ticks of the FIFOs bound
// to it. An input field reads its registers, updates the signal statistics, and only with a valid
// signal goes on to the timing record, the FIFO and a pending table upload. An output field
// updates its own record, but its generator-bound FIFOs take their stamps from the sync generator.
// Both directions fill a FIFO's m_Pub fields first and then end in FinishFifoTick, which publishes
// them to the attached client's header.
constexpr uint32_t kSignalValid = 0x43;
constexpr uint32_t kLutReset = 0x80000000;
constexpr uint32_t kLutEntry = 0xC0000000;

} // namespace

// The signed 32-bit difference carries the latch across a counter wrap and also accepts one
// slightly older than the reference: reference 0xFFFFFFFB and raw 5 add 10. It holds only while
// the two lie within 2^31 counts, which is why the timer keeps renewing the reference pair.
int64_t CKX460ML_DEVICE::ExtendLatch(uint32_t raw) const { return m_RefClock64 + int32_t(raw - m_RefClockRaw); }

// Runs ahead of the caller's signal check, so the lock and presence bits are refreshed even for a
// field that is then dropped.
void CKX460ML_DEVICE::ProcessInputSignalStats(uint32_t k, uint32_t c)
{
    tag_CInputSignalStats& st = m_Input[k].m_Stats;
    st.m_StatsValid = 1;
    st.m_Window = 0;
    if (XReadRegCached(ChannelRegisters(k) + 0x30) >> 30 & 1) {
        uint32_t w = m_FirmwareLoaded ? XReadReg(ChannelRegisters(k) + 0x34) : 0;
        uint64_t sum = uint64_t(w & 0xFFFF) + (w >> 16);
        if (c >> 1 & 1) {
            uint32_t rateClass = c >> 3 & 3;
            // A sum of 512 gives 200 in class 0 and 400 in class 2; the other classes leave the
            // window at zero.
            if (rateClass == 0)
                st.m_Window = int64_t(sum * 100 >> 8);
            else if (rateClass == 2)
                st.m_Window = int64_t(sum * 100 >> 7);
            if ((m_FirmwareVersion >> 16) == 0x7301)
                st.m_Window /= 2;
        }
    }
    st.m_SignalPresent = c & 1;
    st.m_Lock6 = c >> 6 & 1;
    st.m_Lock1 = c >> 1 & 1;
    st.m_StatusBit8 = c >> 8 & 1;
    st.m_InputRateClass = c >> 3 & 3;
}

void CKX460ML_DEVICE::ProcessFieldInput(uint32_t k, uint32_t f)
{
    m_FieldsDispatched[k] += 1;
    CInput& in = m_Input[k];
    const uint32_t base = ChannelRegisters(k);
    // Without firmware these zeros fail the signal check below, so the field ends there.
    uint32_t r = 0, c = 0, fifoStatus = 0, q = 0;
    if (m_FirmwareLoaded) {
        r = XReadReg(base + 0x10);
        c = XReadReg(base);
        fifoStatus = XReadReg(base + 0x28);
        q = XReadReg(base + 0x2C);
    }
    ProcessInputSignalStats(k, c);
    tag_CInputSignalStats& st = in.m_Stats;
    if (q & 0xFFF) {
        st.m_LineCrcSum += q & 0xFFF;
        st.m_LineCrcFields += 1;
    }
    for (int i = 0; i < 8; ++i)
        if (q >> (12 + i) & 1)
            st.m_StreamCrc[i] += 1;
    if (q >> 20 & 1)
        st.m_SavErrors += 1;
    if (q >> 21 & 1)
        st.m_EavErrors += 1;
    if (q >> 22 & 1)
        st.m_FieldLenErrors += 1;
    if (q >> 23 & 1)
        st.m_FrameLenErrors += 1;
    if (q >> 24 & 1)
        st.m_LineNumErrors += 1;
    // Bits 0, 1 and 6 must all be set. Each field without them re-arms the countdown, so averaging
    // restarts from fresh frames once the signal returns, and a pending table waits until then.
    if ((c & kSignalValid) != kSignalValid) {
        in.m_RestartCountdown = CSourceTiming::kRestartCountdown;
        return;
    }
    if (fifoStatus & (1u << 15 | 1u << 31)) {
        m_B2H_DMAOverflow += 1;
        st.m_Overflows += 1;
    }
    const bool progressive = c >> 7 & 1, levelB = c >> 2 & 1;
    const bool e = m_InitParams.m_FrameStartParity ? (f & 1) : !(f & 1);
    const bool timed = progressive || e;
    const bool resync = levelB && (f & 1);
    // Interlaced input keeps the latch of the field that does not start a frame; progressive input
    // keeps each one, except on a resync.
    const bool keepField = (!timed || progressive) && !resync;
    // The stored parity runs through 0 to 3 while the counted one is its low bit: f = 2 stores 3
    // and counts as 1.
    UpdateTiming(in, ExtendLatch(r), timed, resync, (f + 1) & 3, (f + 1) & 1, keepField);

    const uint32_t m = m_InitParams.m_InputModeMapping[k];
    // Inputs mapped to a generator number tick FIFOs 9 to 16, raw mappings 25 to 32. The first
    // call copies the record just updated, so it has to follow UpdateTiming.
    if (m >= 1 && m <= 4)
        ProcessFieldIRQAsync(k + 9, (f + 1) & 3, in);
    else if (m >= kAsiMapping && m <= kRawAncMapping)
        ProcessFieldIRQRawSDI(k + 25, (f + 1) & 3);

    if (in.m_LutPending) {
        in.m_LutPending = 0;
        XWriteReg(base + 0x24, kLutReset);
        // The entry words carry no index, so the reset has to come first and the entries have to
        // follow in order. Each packs three 10-bit values, with m_Lut[0] lowest.
        for (uint32_t i = 0; i < CInput::kLutEntries; ++i)
            XWriteReg(base + 0x24, kLutEntry | (uint32_t(in.m_Lut[2][i]) & 0x3FF) << 20 |
                                       (uint32_t(in.m_Lut[1][i]) & 0x3FF) << 10 | (uint32_t(in.m_Lut[0][i]) & 0x3FF));
    }
}

// Update counts a stored parity of 3 under m_FieldInts0, as it tests for exactly 1; the correction
// afterwards moves that field to m_FieldInts1. Outputs pass the same value twice and need none.
void CKX460ML_DEVICE::UpdateTiming(CSourceTiming& t, int64_t latch, bool timed, bool resync, uint32_t parity,
                                   uint32_t counted, bool keepField)
{
    UpdateSourceTiming(t, latch, timed, resync, parity, keepField);
    // The record counts by the parity it stores; inputs store (f + 1) & 3
    // but count by its low bit.
    if (parity != counted && counted == 1) {
        t.m_FieldInts0 -= 1;
        t.m_FieldInts1 += 1;
    }
}

void CKX460ML_DEVICE::ProcessFieldOutput(uint32_t k, uint32_t f)
{
    m_FieldsDispatched[k] += 1;
    const uint32_t g = m_InitParams.m_OutputModeMapping[k];
    // A channel without a generator has no latch register to read, so the interrupt's own clock
    // stands in for it.
    int64_t latch = int64_t(m_IrqRefClock);
    if (g >= 1 && g <= 4)
        latch = ExtendLatch(m_FirmwareLoaded ? XReadReg(0x28 + 0x10 * (g - 1)) : 0);
    const uint32_t control = XReadRegCached(ChannelRegisters(k));
    if (control >> 30 & 1)
        return;
    if (m_FirmwareLoaded && (XReadReg(ChannelRegisters(k) + 0x28) & (1u << 15 | 1u << 31)))
        m_H2B_DMAUnderflow += 1;
    const uint32_t p = (f + 1) & 1;
    const bool progressive = control >> 7 & 1, levelB = control >> 2 & 1;
    const bool e = m_InitParams.m_FrameStartParity ? (f & 1) : !(f & 1);
    const bool timed = progressive || levelB || e;
    const bool resync = levelB && (f & 1);
    const bool keepField = (!timed || progressive || levelB) && !resync;
    UpdateTiming(m_OutputTiming[k], latch, timed, resync, p, p, keepField);
    // Both FIFOs copy the generator's record as it stands at this moment, not the output record
    // updated above.
    if (g >= 1 && g <= 4) {
        ProcessPlayFieldIRQ(k + 1, int32_t(p), &m_SyncGen[g - 1]);
        ProcessPlayFieldIRQ(k + 17, int32_t(p), &m_SyncGen[g - 1]);
    } else if (g >= kAsiMapping && g <= kRawAncMapping) {
        ProcessPlayFieldIRQ(k + 33, int32_t(p), nullptr);
    }
}

void CKX460ML_DEVICE::FinishFifoTick(CFifo& f, uint32_t field, uint32_t parity, uint32_t modulo, uint64_t newTicks,
                                     uint64_t* noSeq, uint64_t* noSeqLast, uint64_t* noSeqCurr, bool parityZeroCounter)
{
    // With modulo 4, slot 3 expects field 0 next. The slot is stored below even after a mismatch,
    // so one gap is counted once and the check resumes from the new field.
    if (f.IsAttached() && (f.m_WindowSlot + 1) % modulo != field) {
        *noSeq += 1;
        *noSeqLast = f.m_WindowSlot;
        *noSeqCurr = field;
    }
    f.m_WindowSlot = field;
    f.m_FieldIndicator = parity;
    f.m_TransferRequested = 1;
    f.m_PrevInterval = f.m_Interval;
    // Needs the previous tick's m_FieldTicks, so it has to come before the line that overwrites
    // it.
    f.m_Interval = newTicks - f.m_FieldTicks;
    f.m_FieldTicks = newTicks;
    // The header is written only while a client is attached and the FIFO is not stopped; the
    // counters below advance regardless.
    if (f.IsAttached() && !f.m_Stopped) {
        tag_CHardFifoHeader* h = f.m_Header;
        __atomic_store_n(&h->m_FieldCount, f.m_PubFrameNumber, __ATOMIC_RELEASE);
        __atomic_store_n(&h->m_FieldSystemTime, f.m_PubFrameSystemTime, __ATOMIC_RELEASE);
        __atomic_store_n(&h->m_FieldTicks, uint64_t(f.m_PubFrameStartTicks), __ATOMIC_RELEASE);
        __atomic_store_n(&h->m_IrqCount, f.m_PubFieldNumber, __ATOMIC_RELEASE);
        __atomic_store_n(&h->m_IrqSystemTime, f.m_PubFieldSystemTime, __ATOMIC_RELEASE);
        __atomic_store_n(&h->m_PrevFieldTicks, f.m_FieldTicks, __ATOMIC_RELEASE);
        __atomic_store_n(&h->m_TicksPerSecond, m_PerfFreq, __ATOMIC_RELEASE);
    }
    f.m_IntervalSum += f.m_Interval;
    f.m_IntervalCount += 1;
    f.m_Fields += 1;
    // Raw inputs set parityZeroCounter, which puts all their fields in m_Parity0.
    if (parityZeroCounter || parity == 0)
        f.m_Parity0 += 1;
    else
        f.m_Parity1 += 1;
}

void CKX460ML_DEVICE::ReadDurations(CFifo& f, uint32_t c)
{
    uint32_t latch = m_FirmwareLoaded ? XReadReg(ChannelRegisters(c) + 0x10) : 0;
    uint32_t clock = m_FirmwareLoaded ? XReadReg(ChannelRegisters(c) + 0x0C) : 0;
    int64_t l = ExtendLatch(latch);
    f.m_LatchDiffPrev = f.m_LatchDiff;
    f.m_LatchDiff = l - f.m_LastLatch;
    f.m_LastLatch = l;
    f.m_ClockDiffPrev = f.m_ClockDiff;
    // Unsigned 32-bit subtraction absorbs one wrap: from 0xFFFFFFF0 to 0x10 is 0x20 counts,
    // widened before scaling.
    f.m_ClockDiff = int64_t(uint32_t(clock - f.m_LastInputClock)) * f.m_ClockScale;
    f.m_LastInputClock = clock;
}

void CKX460ML_DEVICE::ProcessFieldIRQAsync(uint32_t fifo, uint32_t field, const CInput& in)
{
    if (fifo < 9 || fifo > 16)
        return;
    CFifo& f = m_Fifo[fifo];
    const uint32_t c = fifo - 9;
    if (m_FirmwareLoaded) {
        f.m_SoundReceived = (XReadReg(ChannelRegisters(c) + 0x18) & 0xFFFFF) * 2;
        f.m_AncA = XReadReg(ChannelRegisters(c) + 0x38) & 0x1FFFFFF;
        f.m_AncB = XReadReg(ChannelRegisters(c) + 0x3C) & 0x1FFFFFF;
    } else {
        f.m_SoundReceived = f.m_AncA = f.m_AncB = 0;
    }
    ReadDurations(f, c);
    f.m_IrqSystemTime = m_IrqSystemTime;
    f.m_PubFrameNumber = in.m_FrameNumber;
    f.m_PubFrameSystemTime = in.m_FrameSystemTime;
    f.m_PubFrameStartTicks = in.m_FrameStartTicks;
    f.m_PubFieldNumber = in.m_FieldNumber;
    f.m_PubFieldSystemTime = in.m_FieldSystemTime;
    FinishFifoTick(f, field, field & 1, 4, in.m_FieldTicks, &m_NoSeqFilds, &m_NoSeqFildsLast, &m_NoSeqFildsCurr, false);
}

void CKX460ML_DEVICE::ProcessFieldIRQRawSDI(uint32_t fifo, uint32_t field)
{
    if (fifo < 25 || fifo > 32)
        return;
    CFifo& f = m_Fifo[fifo];
    const uint32_t c = fifo - 25;
    if (m_InitParams.m_InputModeMapping[c] == kRawAncMapping)
        f.m_SoundReceived = m_FirmwareLoaded ? (XReadReg(ChannelRegisters(c) + 0x18) & 0xFFFFF) * 2 : 0;
    else
        f.m_SoundReceived = 0;
    ReadDurations(f, c);
    f.m_IrqSystemTime = m_IrqSystemTime;
    // Raw inputs number their own fields, and an odd field must get an odd number: after 7, field
    // 1 would get 8 and is moved to 9. Even fields are not adjusted.
    uint64_t n = f.m_PubFieldNumber + 1;
    if ((field & 1) && !(n & 1))
        n += 1;
    f.m_PubFieldNumber = f.m_PubFrameNumber = n;
    f.m_PubFrameSystemTime = f.m_PubFieldSystemTime = uint64_t(m_IrqSystemTime);
    f.m_PubFrameStartTicks = int64_t(m_IrqTicks);
    FinishFifoTick(f, field, field & 1, 4, m_IrqTicks, &m_NoSeqFildsRawSDI, &m_NoSeqFildsRawSDILast,
                   &m_NoSeqFildsRawSDICurr, true);
}

void CKX460ML_DEVICE::ProcessPlayFieldIRQ(uint32_t fifo, int32_t parity, const CSyncGenerator* g)
{
    if (fifo < 1 || fifo > 40)
        return;
    CFifo& f = m_Fifo[fifo];
    const uint32_t p = parity < 0 ? 1 : parity > 1 ? 0 : uint32_t(parity);
    if (g) {
        f.m_PubFrameNumber = g->m_FrameNumber;
        f.m_PubFrameSystemTime = g->m_FrameSystemTime;
        f.m_PubFrameStartTicks = g->m_FrameStartTicks;
        f.m_PubFieldNumber = g->m_FieldNumber;
        f.m_PubFieldSystemTime = g->m_FieldSystemTime;
    } else {
        f.m_PubFieldNumber += 1;
        f.m_PubFieldSystemTime = uint64_t(m_IrqSystemTime);
        // p is the inverse of the interrupt's low bit, so p == 0 with m_FrameStartParity set is
        // the same odd f that ProcessFieldOutput treats as a frame start. Other fields leave the
        // frame stamps as they were.
        const bool startsFrame = f.m_Progressive || (p == 0 && m_InitParams.m_FrameStartParity) ||
                                 (p == 1 && !m_InitParams.m_FrameStartParity);
        if (startsFrame) {
            f.m_PubFrameNumber += 1;
            f.m_PubFrameSystemTime = uint64_t(m_IrqSystemTime);
            f.m_PubFrameStartTicks = int64_t(m_IrqTicks);
        }
    }
    FinishFifoTick(f, p, p, 2, m_IrqTicks, &m_NoSeqFildsOut, &m_NoSeqFildsOutLast, &m_NoSeqFildsOutCurr, false);
}
