// What the udp and rtp outputs share: one datagram per buffer, sent on a
// socket of their own, optionally rate-limited.
#pragma once

#include "util/Socket.h"
#include "util/io/Buff.h"
#include "util/io/Output.h"
#include "util/io/OutputSpeed.h"

#include <memory>
#include <mutex>

namespace util::io {

// The largest payload of one IPv4 UDP datagram.
inline constexpr unsigned kMaxDatagram = 65507;

// Sends to the socket the address names ("local[,remote]"), one datagram
// per buffer of "buf_size" bytes, "buf_count" of them (default 500), at
// most "speed" bytes per second. A datagram the network refuses is lost;
// sending goes on. A concrete output says which sizes fit (Fits) and closes
// in its own destructor.
class OutputDatagram : public Output, protected OutputSpeed, protected Buff {
public:
    void close() override;
    void cancel() override;
    unsigned size() override { return 0; }
    void flush() override { Buff::Flush(); }
    void write(const void* buffer, unsigned n) override { Buff::Write(buffer, n); }
    bool open() override;
    void Clear() override { Buff::Clear(); }
    Wheel* GetWheel() override { return &wheel; }

protected:
    // `defaultSize`: buf_size when the address gives none.
    OutputDatagram(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock, unsigned defaultSize);
    // Runs in open once the socket is made, before the buffers are.
    virtual void Opened() {}

private:
    bool writef(Buffer* buffer) final;

    const unsigned default_size;
    std::unique_ptr<Socket> socket;
    // Guards `socket` against cancel() from another thread.
    std::mutex device_mutex;
};

}  // namespace util::io
