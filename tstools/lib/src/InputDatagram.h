// What the udp and rtp inputs share: one received datagram per buffer, on a
// socket of their own, with the datagrams that cannot be read dropped.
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

// Receives on the socket the address names ("local[,remote]"), one
// datagram per buffer of "buf_size" bytes, "buf_count" of them (default
// 500). A datagram the concrete input does not accept (Accepts) is dropped,
// counted and logged as "<name>.<index> dropped a datagram of <n> bytes";
// only cancel, close or a receive error end the input. A concrete input
// says which sizes fit (Fits) and closes in its own destructor.
class InputDatagram : public Input, protected Buff {
public:
    void close() override;
    void cancel() override;
    unsigned size() override { return 0; }
    unsigned read(void* buffer, unsigned n) override { return Buff::Read(buffer, n); }
    bool open() override;
    void Clear() override { Buff::Clear(); }
    Wheel* GetWheel() override { return &wheel; }

    // Datagrams dropped (since open, for an input that resets them there).
    std::uint32_t dropped() const { return dropped_count.load(); }

protected:
    // `name` starts the log lines; `defaultSize`: buf_size when the address
    // gives none.
    InputDatagram(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock, const char* name,
                  unsigned defaultSize);
    // Runs in open once the socket is made, before the buffers are.
    virtual void Opened() {}
    // Whether the `n` bytes received into `data` are kept.
    virtual bool Accepts(const std::uint8_t* data, int n) const = 0;
    // The stamp of a datagram kept now.
    virtual std::chrono::nanoseconds Arrival() const { return std::chrono::nanoseconds{0}; }

    std::atomic<std::uint32_t> dropped_count{0};

private:
    bool readf(Buffer* buffer) final;

    const char* const name;
    const unsigned default_size;
    std::unique_ptr<Socket> socket;
    // Guards `socket` against cancel() from another thread; the buffer
    // thread uses it unlocked, and it is only released after that thread ended.
    std::mutex device_mutex;
};

}  // namespace util::io
