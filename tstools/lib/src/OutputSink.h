// The discarding destination, which can verify the test source's packets.
#pragma once

#include "util/io/Output.h"

#include <cstdint>

namespace util::io {

// Counts and drops what it is given. With "test" on, every write must be
// one whole packet of PID "pid" (default 1000) carrying the test source's
// counting payload; a wrong one logs "OutputSink: data error, seqnb <n>"
// and the next packet starts a new sequence.
class OutputSink : public Output {
public:
    OutputSink(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~OutputSink() override;

    unsigned size() override { return byte_count.load(std::memory_order_relaxed); }
    void write(const void* buffer, unsigned n) override;
    bool open() override;

    // Packets found wrong since open.
    std::uint32_t errors() const { return error_count; }

private:
    bool test = false;
    unsigned pid = 1000;
    std::uint8_t sequence = 0;
    bool synced = false;
    std::uint32_t error_count = 0;
};

}  // namespace util::io
