// RTP output: a 12-byte RTP header before the packets of every datagram.
#include "OutputRTP.h"

#include "util/Log.h"
#include "util/Panic.h"

namespace util::io {
namespace {

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

}  // namespace

OutputRTP::OutputRTP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : OutputDatagram(url, bag, clock, 1328) {}

OutputRTP::~OutputRTP() { close(); }

bool OutputRTP::Fits(unsigned size) const {
    if (size >= kHeader + 188 && (size - kHeader) % 188 == 0 && size <= kMaxDatagram) return true;
    Log::out(LogError, "OutputRTP.{} buf_size {} is not 12 + k x 188 bytes", index, size);
    return false;
}

void OutputRTP::Opened() { ssrc = static_cast<std::uint32_t>(SteadyNanoseconds()); }

void OutputRTP::SetStamp(std::chrono::nanoseconds t) {
    stamp = t;
    stamp_given = true;
}

void OutputRTP::write(const void* buffer, unsigned n) {
    if (buf_size < kHeader || n > buf_size - kHeader) Panic::Fatal("Fatal error!");
    if (n == 0) return;
    if (Holding() && Room() < n) Hand();
    if (!Holding()) {
        ++sequence_number;
        const std::int64_t time = stamp_given ? stamp.count() : SteadyNanoseconds();
        std::uint8_t header[kHeader] = {0x80, 0x21};
        header[2] = static_cast<std::uint8_t>(sequence_number >> 8);
        header[3] = static_cast<std::uint8_t>(sequence_number);
        Put32(header + 4, static_cast<std::uint32_t>(time));
        Put32(header + 8, ssrc);
        Buff::Write(header, kHeader);
        if (!Holding()) {
            // The ring is closed: no datagram, so no packet either.
            stamp_given = false;
            return;
        }
    }
    stamp_given = false;
    Buff::Write(buffer, n);
}

}  // namespace util::io
