// UDP input: one datagram of whole packets per buffer.
#pragma once

#include "util/Socket.h"
#include "util/io/Buff.h"
#include "util/io/Input.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace util::io {

// Receives on the socket the address names ("local[,remote]"), one
// datagram per buffer of "buf_size" bytes (default 1316, seven packets),
// "buf_count" of them (default 500). A datagram that is empty, too long
// for a buffer or not a whole number of packets is dropped and counted;
// only cancel, close or a receive error end the input. With a clock every
// datagram is stamped on arrival.
class InputUDP : public Input, private Buff {
public:
    InputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~InputUDP() override;

    void close() override;
    void cancel() override;
    unsigned size() override { return 0; }
    unsigned read(void* buffer, unsigned n) override;
    bool open() override;
    void Clear() override { Buff::Clear(); }
    Wheel* GetWheel() override { return &wheel; }

    bool Stamped() const override { return clock != nullptr; }
    void GetStamp(std::chrono::nanoseconds& t) override;
    void GetStampLast(std::chrono::nanoseconds& t) override;

    // Datagrams dropped since open.
    std::uint32_t dropped() const { return dropped_count.load(); }

private:
    bool readf(Buffer* buffer) override;
    bool Fits(unsigned size) const override;

    std::unique_ptr<Socket> socket;
    // Guards `socket` against cancel() from another thread; the buffer
    // thread uses it unlocked, and it is only released after that thread ended.
    std::mutex device_mutex;
    std::atomic<std::uint32_t> dropped_count{0};
};

}  // namespace util::io
