// The test source: counting packets that never end.
#include "InputSink.h"

#include "Param.h"

#include <algorithm>
#include <cstring>

namespace util::io {

InputSink::InputSink(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock) : Input(url, bag, clock) {
    std::memset(packet, 0, sizeof packet);
    packet[0] = 0x47;
    packet[3] = 0x10;
}

InputSink::~InputSink() { close(); }

bool InputSink::open() {
    detail::TakeUnsigned(url, "pid", pid);
    packet[1] = static_cast<std::uint8_t>((pid >> 8) & 0x1F);
    packet[2] = static_cast<std::uint8_t>(pid & 0xFF);
    packet[3] = 0x10;
    counter = 0;
    return true;
}

unsigned InputSink::read(void* buffer, unsigned n) {
    for (unsigned i = 0; i < 184; ++i) packet[4 + i] = static_cast<std::uint8_t>(counter + i);
    ++counter;
    n = std::min(n, static_cast<unsigned>(sizeof packet));
    std::memcpy(buffer, packet, n);
    byte_count.fetch_add(n, std::memory_order_relaxed);
    return n;
}

}  // namespace util::io
