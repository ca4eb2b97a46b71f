// The discarding destination, which can verify the test source's packets.
#include "OutputSink.h"

#include "Param.h"
#include "util/Log.h"

namespace util::io {

OutputSink::OutputSink(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock) : Output(url, bag, clock) {}

OutputSink::~OutputSink() { close(); }

bool OutputSink::open() {
    if (url != nullptr) url->Find("test", test);
    detail::TakeUnsigned(url, "pid", pid);
    synced = false;
    error_count = 0;
    return true;
}

void OutputSink::write(const void* buffer, unsigned n) {
    byte_count.fetch_add(n, std::memory_order_relaxed);
    if (!test) return;
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    // Anything but one whole packet cannot be the test source's.
    bool right = n == 188 && ((p[1] & 0x1F) << 8 | p[2]) == (pid & 0x1FFF);
    if (right) {
        if (!synced) {
            sequence = p[4];
            synced = true;
        }
        for (unsigned i = 0; i < 184 && right; ++i)
            right = p[4 + i] == static_cast<std::uint8_t>(sequence + i);
    }
    if (right) {
        ++sequence;
        return;
    }
    synced = false;
    ++error_count;
    Log::out(LogError, "OutputSink: data error, seqnb {:d}", sequence);
}

}  // namespace util::io
