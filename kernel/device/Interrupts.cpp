// CKX460ML_DEVICE: the interrupt work the handlers call and its enables.
#include "device/CKX460ML_DEVICE.h"

void CKX460ML_DEVICE::IRQEnabled() { Device::IRQEnabled(); }

void CKX460ML_DEVICE::IRQDisabled()
{
    EnableInterrupts(0xFFFFFFFF, false);
    Device::IRQDisabled();
}

void CKX460ML_DEVICE::EnableInterrupts(uint32_t groups, bool enable)
{
    if (!m_FirmwareLoaded)
        return;
    uint32_t v = XReadReg(INT_ENB_CSR_REG);
    if (enable) {
        if (groups & 1)
            v |= kChannelEvents;
        if (groups & 2)
            v |= kSyncGenEvents;
    } else {
        if (groups & 1)
            v &= 0xFFDB6DB6;
        if (groups & 2)
            v &= 0xAAFFFFFF;
    }
    XWriteReg(INT_ENB_CSR_REG, v);
    (void)XReadReg(INT_ENB_CSR_REG); // flushes the posted write
}

void CKX460ML_DEVICE::ConfigureInterrupts()
{
    EnableInterrupts(0xFFFFFFFF, false);
    if (!m_FirmwareLoaded)
        return;
    XWriteReg(INT_STATUS_CLEAR_CSR_REG, 0xFFFFFFFF);
    (void)XReadReg(INT_STATUS_CLEAR_CSR_REG);
}

bool CKX460ML_DEVICE::ProcessIRQ()
{
    uint64_t t0 = qv_time_get(&m_PerfFreq);
    uint32_t s = 0;
    if (m_FirmwareLoaded)
        ReadRegNoBAR(0, INT_STATUS_CLEAR_CSR_REG, &s);
    m_read_int_csr_time = int64_t(qv_time_get(&m_PerfFreq) - t0);
    if (m_FirmwareLoaded) {
        WriteRegNoBAR(0, INT_STATUS_CLEAR_CSR_REG, s);
        __atomic_store_n(&m_RegCache[INT_STATUS_CLEAR_CSR_REG / 4], s, __ATOMIC_RELAXED);
    }
    uint32_t e = m_RegCache[INT_ENB_CSR_REG / 4];
    s = (s & kFieldBits) | (s & e & kAllEvents);
    if ((s & kAllEvents) == 0) {
        uint32_t discarded;
        if (m_FirmwareLoaded)
            ReadRegNoBAR(0, INT_STATUS_CLEAR_CSR_REG, &discarded);
        m_3PartyIntEvent += 1;
        m_3PartyIntMask |= s;
        m_3PartyIntCurr = s;
        return false;
    }

    uint64_t t1 = qv_time_get(&m_PerfFreq);
    m_IrqTicks = t1;
    m_IrqSystemTime = QuerySystemTimePrecise(t1);
    uint32_t raw = 0;
    ReadRegNoBAR(0, VIDEO_REFCLOCK_COUNTER_CSR_REG, &raw);
    m_RefClock64 += int32_t(raw - m_RefClockRaw);
    m_RefClockRaw = raw;
    m_IrqRefClock = uint64_t(m_RefClock64);
    uint64_t t2 = qv_time_get(&m_PerfFreq);
    m_IrqTicks = t1 + (t2 - t1) / 2;

    if (!IsVideoClockValid(false)) {
        m_IntsWithNoPLL += 1;
        m_AllIntEvent += 1;
        return true;
    }
    for (uint32_t g = 0; g < kSyncGenerators; ++g) {
        if (s >> (24 + 2 * g) & 1) {
            m_SyncFieldFlag = 1;
            ProcessFieldSyncGen(g, s);
        }
    }
    for (uint32_t k = 0; k < kChannels; ++k) {
        if (!(s >> (3 * k) & 1))
            continue;
        uint32_t field = s >> (3 * k + 1) & 3;
        if (m_InitParams.m_OutputsMask >> k & 1)
            ProcessFieldOutput(k, field);
        else
            ProcessFieldInput(k, field);
    }
    m_AllIntEvent += 1;
    return true;
}

bool CKX460ML_DEVICE::NeedDPC()
{
    for (uint32_t fifo = 1; fifo <= kFifos; ++fifo) {
        if (!m_Fifo[fifo].m_TransferRequested)
            continue;
        m_Fifo[fifo].m_TransferRequested = 0;
        if (fifo <= 8)
            StartTransferOutputFifo(fifo);
        else if (fifo <= 16)
            StartTransferInputCaptureFifo(fifo);
        else if (fifo <= 24)
            StartTransferOutputSoundFifo(fifo);
        else if (fifo <= 32)
            StartTransferRawSDIInputCaptureFifo(fifo);
        else if (fifo <= 40)
            StartTransferRawSDIOutputFifo(fifo);
    }
    if (m_SyncFieldFlag) {
        m_SyncDpcRequests += 1;
        m_SyncFieldFlag = 0;
        m_SyncEventPending = 1;
    }
    if (m_SyncEventPending && m_SyncEvent)
        return true;
    for (uint32_t fifo = 25; fifo <= 32; ++fifo) {
        const CFifo& f = m_Fifo[fifo];
        if (f.m_Running && f.IsAttached() && f.m_RawFrameCompleted && f.m_FifoEvent)
            return true;
    }
    return m_DpcRequested != 0;
}

void CKX460ML_DEVICE::ProcessDPC()
{
    m_DpcRequested = 0;
    if (m_SyncEventPending && m_SyncEvent)
        m_PulseCnts += 1;
    m_SyncEventPending = 0;
    for (uint32_t fifo = 25; fifo <= 32; ++fifo) {
        CFifo& f = m_Fifo[fifo];
        if (f.m_Running && f.IsAttached() && f.m_RawFrameCompleted && f.m_FifoEvent)
            f.m_FifoPulseCnts += 1;
        f.m_RawFrameCompleted = 0;
    }
}
