// Builds the zone-alert section: a region and the on/off state of its zones.
#pragma once

#include "util/NetBits.h"
#include "util/SectionBuffer.h"

#include <cstdint>
#include <span>

namespace util {

// The section in its long form, table_id 0x93, CRC-32/MPEG-2 at the end:
//
//   93 F<len:12> | region:16 | C1|version<<1 | 00 00 | F0 00 | F<zone loop:12>
//   per zone:    00 zone | FE|state | F0 00
//   CRC_32
//
// 16 + 5 x zones bytes. Every build raises an 8-bit version counter (the
// first build carries 1) of which the section carries the low five bits.
class SectionBuilder {
public:
    // One listed zone: its number and a state byte whose low bit is carried.
    struct Zone {
        uint8_t zone = 0;
        uint8_t state = 0;
    };

    // 12-bit lengths: 13 + 5 x zones must fit section_length.
    static constexpr size_t kMaxZones = (0xFFF - 13) / 5;

    SectionBuilder() = default;
    SectionBuilder(const SectionBuilder&) = delete;
    SectionBuilder& operator=(const SectionBuilder&) = delete;

    // Rebuilds the section from the region and the zones, in their order,
    // and raises the version counter. The zones are read plainly: a caller
    // whose states another thread changes passes a copy it took atomically.
    // More than kMaxZones throws Panic and leaves the section as it was.
    void Build(uint16_t region, std::span<const Zone> zones);

    // The counter of the last build (0 before the first), wrapping after 255.
    uint8_t version() const { return m_version; }
    // Exactly the section of the last build.
    const SectionBuffer& section() const { return m_section; }

private:
    SectionBuffer m_section;
    NetBits<SectionBuffer> m_bits{m_section};
    uint8_t m_version = 0;
};

}  // namespace util
