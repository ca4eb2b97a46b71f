// Board-family layer of the device chain: the shared clock block's pinning.
#pragma once

#include "PCIDevice.h"

class COMMON_DEVICE : public PCIDevice {
public:
  explicit COMMON_DEVICE(qv_pci_dev_t* pciDevice) : PCIDevice(pciDevice) {}
  ~COMMON_DEVICE() override = default;

  qv_pages_t* m_ClockInfoPages = nullptr;
  void* m_ClockInfo = nullptr;
};
