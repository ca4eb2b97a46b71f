// The byte buffer the packet header parser reads a packet from.
#pragma once

#include "util/VBuffRW.h"

namespace util {

// A VBuffRW with room for 1024 bytes reserved.
class BitScan : public VBuffRW {
public:
    BitScan() { reserve(1024); }
};

}  // namespace util
