// Test-only bring-up: calls the board set-up members in the order function 4
// will, until function 4 exists. The only white-box access of the client
// cases; it goes when board initialisation lands.
#pragma once

#include "CKX460ML_DEVICE.h"

namespace kxtest {

inline CKX460ML_DEVICE& device_of(void* memory) {
  return *static_cast<CKX460ML_DEVICE*>(static_cast<Device*>(memory));
}

inline void bring_up(void* memory) { device_of(memory).RecogniseFirmware(); }

} // namespace kxtest
