// CKX460ML_DEVICE: construction defaults, release, identity, BAR 0 words.
#include "CKX460ML_DEVICE.h"

CKX460ML_DEVICE::CKX460ML_DEVICE(qv_pci_dev_t* pciDevice) : COMMON_DEVICE(pciDevice) {
  // Until board initialisation replaces them: sync generator 0 in video
  // mode 7, frames starting at parity 1, sound factor 1.
  m_InitParams.m_SyncGenModes[0] = 7;
  m_InitParams.m_FrameStartParity = 1;
  m_InitParams.m_SoundFactor = 1;
}

void CKX460ML_DEVICE::Release() {
  // The periodic timer and the hardware reset arrive with the timer and
  // board initialisation; until then nothing is running that needs stopping.
}

uint32_t CKX460ML_DEVICE::ReadBar0(uint32_t offset) {
  if (!m_Bars[0].address || offset > m_Bars[0].length || m_Bars[0].length - offset < 4) return 0;
  return qv_mmio_read32(static_cast<const volatile uint8_t*>(m_Bars[0].address) + offset);
}

void CKX460ML_DEVICE::WriteBar0(uint32_t offset, uint32_t value) {
  if (!m_Bars[0].address || offset > m_Bars[0].length || m_Bars[0].length - offset < 4) return;
  qv_mmio_write32(static_cast<volatile uint8_t*>(m_Bars[0].address) + offset, value);
}

void CKX460ML_DEVICE::ReadSoftNumber() {
  m_SoftNumber = m_SoftNumberCopy = m_ChipId = m_BoardId = kSoftNumberMarker;
  m_FlashParams.InitFlashParams(CFlashParams::KindOfFirmwareId(ReadBar0(FIRMWARE_VERSION) >> 16));
  // Reading the soft number and chip id out of the flash comes with the
  // flash access; until then every kind keeps the marker.
  m_BoardId = uint64_t(ReadBar0(BOARD_ID_HIGH)) << 32 | ReadBar0(BOARD_ID_LOW);
}
