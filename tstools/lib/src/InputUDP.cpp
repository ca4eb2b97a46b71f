// UDP input: one datagram of whole packets per buffer.
#include "InputUDP.h"

#include "util/Log.h"

namespace util::io {

InputUDP::InputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : InputDatagram(url, bag, clock, "InputUDP", 1316) {}

InputUDP::~InputUDP() { close(); }

bool InputUDP::Fits(unsigned size) const {
    if (size >= 188) return true;
    Log::out(LogError, "InputUDP.{} buf_size {} holds no packet", index, size);
    return false;
}

std::chrono::nanoseconds InputUDP::Arrival() const {
    return clock != nullptr ? clock->Now() : std::chrono::nanoseconds{0};
}

void InputUDP::GetStamp(std::chrono::nanoseconds& t) {
    // Nothing read yet, or an empty datagram: no length to spread the time over.
    if (clock == nullptr || end == start) return;
    t = stamp + std::chrono::nanoseconds{static_cast<std::int64_t>(cursor - start) * duration.count() /
                                         static_cast<std::int64_t>(end - start)};
}

void InputUDP::GetStampLast(std::chrono::nanoseconds& t) {
    if (clock == nullptr) return;
    if (const Buffer* newest = Newest()) t = newest->stamp;
}

}  // namespace util::io
