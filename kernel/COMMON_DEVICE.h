// Board-family layer of the device chain: the shared clock block's pinning.
#pragma once

#include "PCIDevice.h"

class COMMON_DEVICE : public PCIDevice {
public:
  explicit COMMON_DEVICE(qv_pci_dev_t* pciDevice) : PCIDevice(pciDevice) {}
  ~COMMON_DEVICE() override = default;

  // System time, in 100-ns units, for a tick count. Without a clock block
  // attached it is the shim's real time.
  int64_t QuerySystemTimePrecise(uint64_t) { return qv_time_get_real(); }

  qv_pages_t* m_ClockInfoPages = nullptr;
  void* m_ClockInfo = nullptr;
};
