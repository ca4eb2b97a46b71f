// Stream outputs of transport packets, chosen by URL scheme.
#pragma once

#include "util/Bag.h"
#include "util/PreciseClock.h"
#include "util/URL.h"
#include "util/counters/iCounter.h"
#include "util/iTemporal.h"
#include "util/iWriteByteStream.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace util {
class Wheel;
}

namespace util::io {

// An output endpoint. Built by Make, opened once, then written by one
// owner thread, which flushes before it closes; cancel() may come from any
// other thread at any time and makes a blocked write return. Writes report
// nothing: data that cannot be sent is dropped.
class Output : public iWriteByteStream, public iTemporal {
public:
    // The endpoint the URL's scheme names, constructed but not opened:
    // "sink", "file" (or no scheme), "udp", "rtp". Another scheme logs
    // "Output: unknown scheme <scheme>" and gives null. With a bag, the
    // byte count is published there as "bytes_out" and a buffered
    // endpoint's ring fill as "buffs_out". `url`, `bag` and `clock` must
    // outlive the endpoint. A malformed parameter throws Panic.
    static std::unique_ptr<Output> Make(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);

    ~Output() override = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    virtual void close() {}
    virtual void cancel() {}
    unsigned size() override = 0;
    // Hands on the partly filled buffer and waits until everything was
    // sent, or the endpoint was cancelled or failed.
    void flush() override {}
    // Throws Panic "Fatal error!" for more bytes than one buffer holds.
    void write(const void* buffer, unsigned n) override = 0;
    // Takes the remaining URL parameters and sets the device up; false
    // (after a log line saying why) when it cannot.
    virtual bool open() = 0;
    // Drops data written but not yet sent.
    virtual void Clear() {}
    virtual Wheel* GetWheel() { return nullptr; }
    virtual unsigned TPsize() { return 188; }

    std::uint32_t index;
    URL* url;
    Bag<counters::iCounter>* bag;
    PreciseClock* clock;
    std::atomic<std::uint32_t> byte_count{0};
    // The rate limit in bytes per second; 0 when none.
    std::uint32_t rate = 0;

protected:
    Output(URL* target, Bag<counters::iCounter>* counters, PreciseClock* stamps);
};

}  // namespace util::io
