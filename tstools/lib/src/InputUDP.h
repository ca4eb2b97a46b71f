// UDP input: one datagram of whole packets per buffer.
#pragma once

#include "InputDatagram.h"

namespace util::io {

// The datagram input of plain packets: "buf_size" of 188 bytes or more
// (default 1316, seven packets). A datagram that is empty, too long for a
// buffer or not a whole number of packets is dropped. With a clock every
// datagram is stamped on arrival. The drop count starts again at each open.
class InputUDP : public InputDatagram {
public:
    InputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~InputUDP() override;

    bool Stamped() const override { return clock != nullptr; }
    void GetStamp(std::chrono::nanoseconds& t) override;
    void GetStampLast(std::chrono::nanoseconds& t) override;

private:
    bool Fits(unsigned size) const override;
    void Opened() override { dropped_count = 0; }
    bool Accepts(const std::uint8_t* data, int n) const override { return n > 0 && n % 188 == 0; }
    std::chrono::nanoseconds Arrival() const override;
};

}  // namespace util::io
