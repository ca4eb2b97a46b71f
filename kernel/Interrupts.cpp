// CKX460ML_DEVICE: the interrupt work the handlers call and its enables.
#include "CKX460ML_DEVICE.h"

void CKX460ML_DEVICE::IRQEnabled() { Device::IRQEnabled(); }

void CKX460ML_DEVICE::IRQDisabled() {
  EnableInterrupts(0xFFFFFFFF, false);
  Device::IRQDisabled();
}

void CKX460ML_DEVICE::EnableInterrupts(uint32_t groups, bool enable) {
  if (!m_FirmwareLoaded) return;
  uint32_t v = XReadReg(INT_ENB_CSR_REG);
  if (enable) {
    if (groups & 1) v |= kChannelEvents;
    if (groups & 2) v |= kSyncGenEvents;
  } else {
    if (groups & 1) v &= 0xFFDB6DB6;
    if (groups & 2) v &= 0xAAFFFFFF;
  }
  XWriteReg(INT_ENB_CSR_REG, v);
  (void)XReadReg(INT_ENB_CSR_REG); // flushes the posted write
}

bool CKX460ML_DEVICE::ProcessIRQ() {
  uint64_t t0 = qv_time_get(&m_PerfFreq);
  uint32_t s = 0;
  if (m_FirmwareLoaded) ReadRegNoBAR(0, INT_STATUS_CLEAR_CSR_REG, &s);
  m_read_int_csr_time = int64_t(qv_time_get(&m_PerfFreq) - t0);
  if (m_FirmwareLoaded) {
    WriteRegNoBAR(0, INT_STATUS_CLEAR_CSR_REG, s);
    m_RegCache[INT_STATUS_CLEAR_CSR_REG / 4] = s;
  }
  uint32_t e = m_RegCache[INT_ENB_CSR_REG / 4];
  s = (s & kFieldBits) | (s & e & kAllEvents);
  if ((s & kAllEvents) == 0) {
    uint32_t discarded;
    if (m_FirmwareLoaded) ReadRegNoBAR(0, INT_STATUS_CLEAR_CSR_REG, &discarded);
    m_3PartyIntEvent += 1;
    m_3PartyIntMask |= s;
    m_3PartyIntCurr = s;
    return false;
  }
  // Field events need loaded firmware and enabled sources, which only
  // board initialisation provides; their stamps and field work come with it.
  m_AllIntEvent += 1;
  return true;
}

bool CKX460ML_DEVICE::NeedDPC() {
  if (m_SyncFieldFlag) {
    m_SyncDpcRequests += 1;
    m_SyncFieldFlag = 0;
    m_SyncEventPending = 1;
  }
  return m_DpcRequested != 0;
}

void CKX460ML_DEVICE::ProcessDPC() {
  m_DpcRequested = 0;
  if (m_SyncEventPending) {
    m_SyncEventPending = 0;
    if (m_SyncEvent) m_PulseCnts += 1;
  }
}
