// UDP output: one datagram per buffer, optionally rate-limited.
#include "OutputUDP.h"

#include "util/Log.h"

namespace util::io {

OutputUDP::OutputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : OutputDatagram(url, bag, clock, 1316) {}

OutputUDP::~OutputUDP() { close(); }

bool OutputUDP::Fits(unsigned size) const {
    if (size >= 188 && size <= kMaxDatagram) return true;
    Log::out(LogError, "OutputUDP.{} buf_size {} is not 188 to {} bytes", index, size, kMaxDatagram);
    return false;
}

}  // namespace util::io
