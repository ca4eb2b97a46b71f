// RTP output: a 12-byte RTP header before the packets of every datagram.
#pragma once

#include "OutputDatagram.h"

#include <chrono>
#include <cstdint>

namespace util::io {

// As the udp output, but each datagram starts with an RTP header: version
// 2, payload type 33 (MPEG-2 transport), a sequence number from 1, as
// timestamp the low 32 bits of a time in nanoseconds (not 90 kHz units:
// our own input derives packet times from it), and a source id taken from
// the clock at open. "buf_size" (default 1328) must be 12 + k x 188, so
// that every datagram is one header and k whole packets.
class OutputRTP : public OutputDatagram {
public:
    OutputRTP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~OutputRTP() override;

    // A write never straddles two datagrams: one that does not fit sends
    // the current datagram first. More than buf_size - 12 bytes throws
    // Panic "Fatal error!".
    void write(const void* buffer, unsigned n) override;
    unsigned TPsize() override { return 190; }

    bool Stamped() const override { return true; }
    // The timestamp of the next datagram that starts, instead of the clock.
    void SetStamp(std::chrono::nanoseconds t) override;

    static constexpr unsigned kHeader = 12;

private:
    bool Fits(unsigned size) const override;
    // The source id is taken from the clock at each open.
    void Opened() override;

    std::uint32_t ssrc = 0;
    std::uint16_t sequence_number = 0;
    std::chrono::nanoseconds stamp{0};
    bool stamp_given = false;
};

}  // namespace util::io
