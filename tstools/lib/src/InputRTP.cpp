// RTP input: datagrams of one RTP header and whole packets, with loss counting and packet times.
#include "InputRTP.h"

#include "util/Log.h"
#include "util/counters/VCounter.h"

namespace util::io {
namespace {

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

InputRTP::InputRTP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : InputDatagram(url, bag, clock, "InputRTP", 1328) {}

InputRTP::~InputRTP() { close(); }

bool InputRTP::Fits(unsigned size) const {
    if (size >= kHeader + 188 && (size - kHeader) % 188 == 0) return true;
    Log::out(LogError, "InputRTP.{} buf_size {} is not 12 + k x 188 bytes", index, size);
    return false;
}

void InputRTP::Opened() {
    if (bag != nullptr)
        bag->Add(std::make_unique<counters::VCounter<std::uint32_t>>("RTP_in_lost", counters::kKindLost, &lost));
}

bool InputRTP::Accepts(const std::uint8_t* p, int n) const {
    return n >= static_cast<int>(kHeader + 188) && (n - kHeader) % 188 == 0 && (p[0] >> 6) == 2;
}

void InputRTP::Reckon(const std::uint8_t* header, const Buffer* next) {
    const std::uint16_t sequence = Get16(header + 2);
    const std::uint32_t timestamp = Get32(header + 4);
    const std::uint32_t source = Get32(header + 8);
    current_time = running_time = static_cast<std::int64_t>(timestamp) + wrap;
    // The last datagram of an input has no successor to compare with.
    if (next == nullptr) return;
    const std::uint8_t* following = next->data.get();
    const std::uint16_t next_sequence = Get16(following + 2);
    const std::uint32_t next_timestamp = Get32(following + 4);
    if (Get32(following + 8) != source) {
        Log::out(LogInfo, "InputRTP.{} source changed", index);
        wrap = 0;
        return;
    }
    const std::uint16_t expected = static_cast<std::uint16_t>(sequence + 1);
    if (next_sequence != expected) {
        const std::uint16_t gap = static_cast<std::uint16_t>(next_sequence - expected);
        lost.fetch_add(gap);
        Log::out(LogError, "InputRTP.{} sequence error ({} > {}, lost:{})", index, sequence, next_sequence, gap);
        wrap = 0;
        return;
    }
    if (next_timestamp < timestamp) wrap += std::int64_t{1} << 32;
    const std::uint32_t d = next_timestamp - timestamp;
    if (d <= kMaxGap) {
        step = d / packets;
    } else {
        Log::out(LogError, "InputRTP.{} time diff {}", index, d);
        wrap = 0;
    }
}

unsigned InputRTP::read(void* buffer, unsigned n) {
    if (Holding()) {
        running_time += step;
        return Buff::Read(buffer, n);
    }
    std::uint8_t header[kHeader];
    // Every buffer holds a header and a packet at least, but the empty last one.
    if (Buff::Read(header, kHeader) != kHeader) return 0;
    packets = (end - start - kHeader) / 188;
    Reckon(header, Following());
    return Buff::Read(buffer, n);
}

void InputRTP::GetStamp(std::chrono::nanoseconds& t) { t = std::chrono::nanoseconds{running_time}; }

void InputRTP::GetStampLast(std::chrono::nanoseconds& t) {
    const unsigned waiting = wheel.Full();
    Log::out(LogInfo, "InputRTP.{} buffered {} TPs", index, waiting);
    t = std::chrono::nanoseconds{current_time - (std::int64_t{packets} * waiting + packets - 1) * step};
}

}  // namespace util::io
