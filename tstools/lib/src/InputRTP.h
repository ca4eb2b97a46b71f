// RTP input: datagrams of one RTP header and whole packets, with loss counting and packet times.
#pragma once

#include "util/Socket.h"
#include "util/io/Buff.h"
#include "util/io/Input.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

namespace util::io {

// Receives as the udp input does, keeping datagrams of 12 + k x 188 bytes
// (k >= 1) with RTP version 2 and dropping, and counting, the rest. A read
// returns packet bytes only. Gaps in the sequence numbers of one source add
// to `lost`. Every packet gets a time: its datagram's RTP timestamp (taken
// as nanoseconds), extended past 32 bits, plus an equal share of the time
// to the next datagram per packet already read.
class InputRTP : public Input, private Buff {
public:
    InputRTP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~InputRTP() override;

    void close() override;
    void cancel() override;
    unsigned size() override { return 0; }
    unsigned read(void* buffer, unsigned n) override;
    bool open() override;
    void Clear() override { Buff::Clear(); }
    Wheel* GetWheel() override { return &wheel; }
    unsigned TPsize() override { return 190; }

    bool Stamped() const override { return true; }
    // The time of the packet read last.
    void GetStamp(std::chrono::nanoseconds& t) override;
    // The time of the packet being read, less the packets still waiting.
    void GetStampLast(std::chrono::nanoseconds& t) override;

    std::uint32_t lost_count() const { return lost.load(); }
    std::uint32_t dropped() const { return dropped_count.load(); }

    static constexpr unsigned kHeader = 12;
    // Datagrams further apart than this restart the time reckoning.
    static constexpr std::int64_t kMaxGap = 250000000;

private:
    bool readf(Buffer* buffer) override;
    bool Fits(unsigned size) const override;
    // Compares the header of the datagram just started with the next one's.
    void Reckon(const std::uint8_t* header, const Buffer* next);

    std::int64_t wrap = 0;
    // The time of the datagram being read, and of the packet read last.
    std::int64_t current_time = 0;
    std::int64_t running_time = 0;
    std::int64_t step = 0;
    unsigned packets = 7;  // in the datagram being read
    std::atomic<std::uint32_t> lost{0};
    std::atomic<std::uint32_t> dropped_count{0};
    std::unique_ptr<Socket> socket;
    std::mutex device_mutex;
};

}  // namespace util::io
