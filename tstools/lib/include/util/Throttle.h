// A byte-rate limiter for senders.
#pragma once

#include <chrono>
#include <cstdint>

namespace util {

// Keeps a sender at `rate` bytes per second on average. Sending is paid in
// advance against a deadline that advances by n / rate for every n bytes,
// so the rate holds over time whatever the datagram size, and sleeps do not
// add up their overshoot. A sender that falls behind may catch up by at
// most one `period` (one `chunk` of bytes, 1/freq of a second) in a burst.
//
// One sender thread; not locked.
class Throttle {
public:
    Throttle() = default;
    virtual ~Throttle() = default;

    // rate 0 switches the limit off. freq is the number of chunks per
    // second; 0 throws Panic.
    void Init(unsigned rate, unsigned freq);
    // Returns when n more bytes may go out, sleeping until then. The first
    // call after Init only starts the limiter.
    void Clear2Send(unsigned n);

    unsigned Rate() const { return rate; }
    unsigned Chunk() const { return chunk; }
    std::chrono::nanoseconds Period() const { return period; }

protected:
    // The steady clock and an absolute sleep on it; tests replace both.
    virtual std::chrono::nanoseconds Now() const;
    virtual void SleepUntil(std::chrono::nanoseconds deadline);

private:
    unsigned rate = 0;
    unsigned chunk = 0;
    std::chrono::nanoseconds period{0};
    bool started = false;
    // The time by which everything accepted so far is paid for, and the
    // part of a nanosecond (in units of 1/rate) carried to the next call.
    std::chrono::nanoseconds paid{0};
    std::uint64_t carry = 0;
};

}  // namespace util
