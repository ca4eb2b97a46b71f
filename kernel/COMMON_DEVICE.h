// Board-family layer of the device chain: the shared clock block and the
// precise system time computed from it.
#pragma once

#include "PCIDevice.h"
#include "kx460ml_abi.h"

class COMMON_DEVICE : public PCIDevice {
public:
  explicit COMMON_DEVICE(qv_pci_dev_t* pciDevice) : PCIDevice(pciDevice) {}
  ~COMMON_DEVICE() override = default;

  // System time, in 100-ns units, for a tick count. Without a clock block,
  // or while the client's block has no entry in use, it is the shim's real
  // time; an entry index at or above the limit gives 0. The block is the
  // client's memory and is read without a lock, each index once.
  int64_t QuerySystemTimePrecise(uint64_t ticks);

  // Function 33: pin and map the client's block for file. 0; -22 for a size
  // other than 64008; -14 while a block is attached; -12 when it cannot be
  // pinned or mapped.
  int32_t rpc_set_shared_clock_info(qv_file_t* file, qv_uaddr_t block, uint32_t size);
  // Gives the block back when file attached it (any file for nullptr).
  void ReleaseSharedClockInfo(qv_file_t* file);

  qv_pages_t* m_ClockInfoPages = nullptr;
  void* m_ClockInfo = nullptr;
  qv_file_t* m_ClockInfoOwner = nullptr;
};
