// A named statistic that can copy its current value out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace util::counters {

// Type codes of the counters the endpoints publish. The low byte is the
// number of bytes Store writes.
inline constexpr std::uint16_t kKindBytes = 0x8604;  // "bytes_in", "bytes_out"
inline constexpr std::uint16_t kKindLost = 0x0604;   // "RTP_in_lost"
inline constexpr std::uint16_t kKindFill = 0x0D08;   // "buffs_in", "buffs_out"

// Counters live in a Bag, which owns them. A counter reads a value that
// belongs to someone else (an endpoint, a ring): the bag may be read only
// while that owner exists.
class iCounter {
public:
    iCounter(std::string counterName, std::uint16_t counterKind)
        : name(std::move(counterName)), kind(counterKind) {}
    virtual ~iCounter() = default;
    iCounter(const iCounter&) = delete;
    iCounter& operator=(const iCounter&) = delete;

    // Writes the value at `out`, which has room for (kind & 0xFF) bytes,
    // and returns the number of bytes written. Safe on any thread.
    virtual unsigned Store(void* out) const = 0;

    std::string name;
    std::uint16_t kind;
};

}  // namespace util::counters
