// The byte pattern that section tests write and check across processes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvtk::testing {

// Depends on the position at three scales, so a shifted, truncated or
// repeated page shows up. section_wire_peer.py computes the same bytes.
inline std::uint8_t PatternByte(std::uint64_t i) {
    return static_cast<std::uint8_t>((i % 251) ^ (i >> 12) ^ (i >> 20));
}

inline void FillPattern(std::uint8_t* data, std::uint64_t size) {
    for (std::uint64_t i = 0; i < size; ++i) data[i] = PatternByte(i);
}

// Index of the first byte that differs, or size when all match.
inline std::uint64_t FirstPatternMismatch(const std::uint8_t* data, std::uint64_t size) {
    for (std::uint64_t i = 0; i < size; ++i)
        if (data[i] != PatternByte(i)) return i;
    return size;
}

// Where an opener leaves its answer: just past the pattern it checked.
inline constexpr std::uint64_t kReplyOffset = 4096;
inline constexpr char kReplyText[] = "reply from the opener";

}  // namespace qvtk::testing
