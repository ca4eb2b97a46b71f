// RTP input: datagrams of one RTP header and whole packets, with loss counting and packet times.
#pragma once

#include "InputDatagram.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace util::io {

// Receives as the udp input does, keeping datagrams of 12 + k x 188 bytes
// (k >= 1) with RTP version 2 and dropping, and counting, the rest. A read
// returns packet bytes only. Gaps in the sequence numbers of one source add
// to `lost`. Every packet gets a time: its datagram's RTP timestamp (taken
// as nanoseconds), extended past 32 bits, plus an equal share of the time
// to the next datagram per packet already read.
class InputRTP : public InputDatagram {
public:
    InputRTP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~InputRTP() override;

    unsigned read(void* buffer, unsigned n) override;
    unsigned TPsize() override { return 190; }

    bool Stamped() const override { return true; }
    // The time of the packet read last.
    void GetStamp(std::chrono::nanoseconds& t) override;
    // The time of the packet being read, less the packets still waiting.
    void GetStampLast(std::chrono::nanoseconds& t) override;

    std::uint32_t lost_count() const { return lost.load(); }

    static constexpr unsigned kHeader = 12;
    // Datagrams further apart than this restart the time reckoning.
    static constexpr std::int64_t kMaxGap = 250000000;

private:
    bool Fits(unsigned size) const override;
    // Counts the lost packets in the bag, from the first open on.
    void Opened() override;
    // Only a header and whole packets can be read as packets.
    bool Accepts(const std::uint8_t* data, int n) const override;
    // Compares the header of the datagram just started with the next one's.
    void Reckon(const std::uint8_t* header, const Buffer* next);

    std::int64_t wrap = 0;
    // The time of the datagram being read, and of the packet read last.
    std::int64_t current_time = 0;
    std::int64_t running_time = 0;
    std::int64_t step = 0;
    unsigned packets = 7;  // in the datagram being read
    std::atomic<std::uint32_t> lost{0};
};

}  // namespace util::io
