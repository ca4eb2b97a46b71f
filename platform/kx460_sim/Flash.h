// The board's configuration flash, in the two forms the firmware wires it:
// a 16-bit parallel NOR flash with the AMD command set behind 0x31C/0x320,
// and a serial NOR flash on SPI device 1. Both are 32 MiB, stored sparsely:
// erased bytes read 0xFF, programming only clears bits, and a protected
// sector refuses both. Timing is a fixed busy span per operation, no more.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace kx460sim {

class FlashArray {
public:
    static constexpr uint32_t kBytes = 0x2000000;
    uint8_t read(uint32_t address) const;
    void program(uint32_t address, uint8_t value); // ANDs
    void erase(uint32_t first, uint32_t bytes);
    void set(uint32_t address, uint8_t value); // the test's back door

private:
    static constexpr uint32_t kPage = 4096;
    std::map<uint32_t, std::array<uint8_t, kPage>> m_Pages;
    std::array<uint8_t, kPage>& page(uint32_t address);
};

// Parallel flash: word addresses, 128 KiB sectors (0x10000 words).
class BpiFlash {
public:
    static constexpr uint32_t kSectorWords = 0x10000;
    static constexpr uint64_t kEraseNs = 2'000'000, kProgramNs = 200'000;
    FlashArray array;
    std::array<uint8_t, 1024> secured{}; // the secured silicon region, bytes
    std::set<uint32_t> protectedSectors;

    void write(uint32_t word, uint16_t value, uint64_t now);
    uint16_t read(uint32_t word, uint64_t now) const;
    bool busy(uint64_t now) const { return now < m_BusyUntil; }
    // Commands the flash refused (a protected or busy sector).
    uint64_t refused = 0;

private:
    enum Mode { kArray, kSecured, kProtection };
    Mode m_Mode = kArray;
    int m_Cycle = 0; // unlock cycles seen
    bool m_EraseSetup = false;
    bool m_ProtectSetup = false; // 0xA0 seen in the protection set
    bool m_ClearSetup = false;   // 0x80 seen in the protection set
    bool m_ExitSetup = false;    // 0x90 seen: 0x00 next leaves the mode
    int m_BufferState = 0;       // 1: count next; 2: words next
    uint32_t m_BufferSector = 0, m_BufferLeft = 0;
    std::vector<std::pair<uint32_t, uint16_t>> m_Buffer;
    uint64_t m_BusyUntil = 0;
    bool Protected(uint32_t word) const { return protectedSectors.count(word / kSectorWords) != 0; }
};

// Serial flash: byte addresses, 4-byte addresses, 64 KiB sectors, 256-byte pages.
class SpiFlash {
public:
    static constexpr uint32_t kSectorBytes = 0x10000;
    static constexpr uint64_t kEraseNs = 2'000'000, kProgramNs = 200'000, kStatusNs = 1'000'000;
    FlashArray array;
    std::array<uint8_t, 16> uniqueId{};
    uint8_t status = 0; // bit 0 WIP, bit 1 WEL, bits 2-6 protection
    uint8_t configuration = 0;
    uint64_t refused = 0;

    void select(uint64_t now); // chip select on: a new command
    uint8_t byte(uint8_t out, uint64_t now);
    void deselect(uint64_t now); // chip select off: writes take effect
    // Status 0x38 protects the lower 16 MiB; any other non-zero protection
    // field, read conservatively, the whole array.
    bool Protected(uint32_t address) const;

private:
    bool busy(uint64_t now) const { return now < m_BusyUntil; }
    uint8_t Status(uint64_t now) const { return uint8_t((status & ~1u) | (busy(now) ? 1 : 0)); }
    std::vector<uint8_t> m_In; // bytes of the current command
    uint32_t m_ReadAt = 0;
    uint64_t m_BusyUntil = 0;
};

} // namespace kx460sim
