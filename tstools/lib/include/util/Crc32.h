// CRC-32/MPEG-2: the checksum that ends every section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace util {

namespace detail {
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t reg = i << 24;
        for (int step = 0; step < 8; ++step)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ 0x04C11DB7u : reg << 1;
        table[i] = reg;
    }
    return table;
}
}  // namespace detail

// Polynomial 0x04C11DB7, most significant bit first: entry i is the register
// after i, placed in the top byte, went through eight steps.
inline constexpr std::array<uint32_t, 256> crc_table = detail::MakeCrcTable();

// A running CRC over bytes fed most significant bit first, with no
// reflection and no final inversion. The state starts at 0xFFFFFFFF unless
// another start value is given.
class Crc32 {
public:
    constexpr Crc32() = default;
    constexpr explicit Crc32(uint32_t state) : m_state(state) {}

    // Feeds one byte and returns the new state.
    constexpr uint32_t update(unsigned char b) {
        m_state = (m_state << 8) ^ crc_table[((m_state >> 24) ^ b) & 0xFF];
        return m_state;
    }
    // Feeds the n bytes from first to last; n = 0 leaves the state alone.
    uint32_t update(const unsigned char* data, size_t n);
    // Feeds the n bytes from the last to the first; n = 0 leaves the state alone.
    uint32_t update_r(const unsigned char* data, size_t n);

    constexpr uint32_t value() const { return m_state; }

private:
    uint32_t m_state = 0xFFFFFFFFu;
};

// CRC-32/MPEG-2 of n bytes (0xFFFFFFFF for none). Over a whole section whose
// last four bytes are its CRC the result is 0.
uint32_t crc32(const unsigned char* data, size_t n);

}  // namespace util
