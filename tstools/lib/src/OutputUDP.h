// UDP output: one datagram per buffer, optionally rate-limited.
#pragma once

#include "OutputDatagram.h"

namespace util::io {

// The datagram output of plain packets: "buf_size" 188 to 65507 bytes
// (default 1316, seven packets).
class OutputUDP : public OutputDatagram {
public:
    OutputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~OutputUDP() override;

private:
    bool Fits(unsigned size) const override;
};

}  // namespace util::io
