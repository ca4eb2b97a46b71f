// UDP output: one datagram per buffer, optionally rate-limited.
#pragma once

#include "util/Socket.h"
#include "util/io/Buff.h"
#include "util/io/Output.h"
#include "util/io/OutputSpeed.h"

#include <memory>
#include <mutex>

namespace util::io {

// Sends to the socket the address names ("local[,remote]"), one datagram
// per buffer of "buf_size" bytes (default 1316, seven packets; 188 to
// 65507), "buf_count" of them (default 500), at most "speed" bytes per
// second. A datagram the network refuses is lost; sending goes on.
class OutputUDP : public Output, private OutputSpeed, private Buff {
public:
    OutputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~OutputUDP() override;

    void close() override;
    void cancel() override;
    unsigned size() override { return 0; }
    void flush() override { Buff::Flush(); }
    void write(const void* buffer, unsigned n) override { Buff::Write(buffer, n); }
    bool open() override;
    void Clear() override { Buff::Clear(); }
    Wheel* GetWheel() override { return &wheel; }

private:
    bool writef(Buffer* buffer) override;
    bool Fits(unsigned size) const override;

    std::unique_ptr<Socket> socket;
    std::mutex device_mutex;
};

// The largest payload of one IPv4 UDP datagram.
inline constexpr unsigned kMaxDatagram = 65507;

}  // namespace util::io
