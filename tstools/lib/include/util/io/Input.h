// Stream inputs of transport packets, chosen by URL scheme.
#pragma once

#include "util/Bag.h"
#include "util/PreciseClock.h"
#include "util/URL.h"
#include "util/counters/iCounter.h"
#include "util/iReadByteStream.h"
#include "util/iTemporal.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace util {
class Wheel;
}

namespace util::io {

// An input endpoint. Built by Make, opened once, then read by one owner
// thread; cancel() may come from any other thread at any time and makes a
// blocked read return 0. close() (also run by the destructor) stops the
// endpoint's thread and releases its device; it never waits for data.
class Input : public iReadByteStream, public iTemporal {
public:
    // The endpoint the URL's scheme names, constructed but not opened:
    // "sink", "file" (or no scheme), "udp", "rtp". Another scheme logs
    // "Input: unknown scheme <scheme>" and gives null. With a bag, the
    // endpoint's byte count is published there as "bytes_in" and a
    // buffered endpoint's ring fill as "buffs_in". `url`, `bag` and `clock`
    // must outlive the endpoint. A malformed parameter throws Panic.
    static std::unique_ptr<Input> Make(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);

    ~Input() override = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    virtual void close() {}
    virtual void cancel() {}
    unsigned size() override = 0;
    bool eof() override { return iReadByteStream::eof(); }
    // At most n bytes, never more than the rest of one datagram or buffer;
    // 0 once the input has ended or was cancelled.
    unsigned read(void* buffer, unsigned n) override = 0;
    // Takes the remaining URL parameters and sets the device up; false
    // (after a log line saying why) when it cannot. A malformed parameter
    // throws Panic.
    virtual bool open() = 0;
    // Drops data received but not yet read.
    virtual void Clear() {}
    virtual Wheel* GetWheel() { return nullptr; }
    virtual unsigned TPsize() { return 188; }

    // The endpoint's number in the process, for log lines.
    std::uint32_t index;
    URL* url;
    Bag<counters::iCounter>* bag;
    PreciseClock* clock;
    // Bytes moved so far, modulo 2^32; written by one thread only.
    std::atomic<std::uint32_t> byte_count{0};

protected:
    Input(URL* source, Bag<counters::iCounter>* counters, PreciseClock* stamps);
};

}  // namespace util::io
