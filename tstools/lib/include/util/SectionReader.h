// Reads and verifies a received zone-alert section.
#pragma once

#include "util/NetBits.h"
#include "util/SectionBuffer.h"

#include <cstddef>
#include <cstdint>

namespace util {

// Reads the section that SectionBuilder writes, checking every fixed field,
// the length and the CRC, and reports its content as it goes, so that a
// caller printing it shows how far a faulty section got.
class SectionReader {
public:
    // Called in section order. OnHeader comes once the fixed header has
    // passed, OnZone once each zone entry has passed, OnZonesEnd after the
    // last entry and before the CRC is read.
    class iListener {
    public:
        virtual void OnHeader(uint8_t version, uint16_t region) = 0;
        virtual void OnZone(uint16_t zone, uint8_t state) = 0;
        virtual void OnZonesEnd() = 0;

    protected:
        ~iListener() = default;
    };

    SectionReader() = default;
    SectionReader(const SectionReader&) = delete;
    SectionReader& operator=(const SectionReader&) = delete;

    // Takes a copy of n bytes: the section and whatever followed it in the
    // packet. Reading starts at its first byte.
    void Load(const unsigned char* data, size_t n);

    // Reads the loaded section. Throws Panic at the first fault:
    //   "Scan check"     a fixed field holds another value
    //   "section length" the section does not end where section_length says,
    //                    or that end lies beyond the bytes loaded
    //   "section CRC32"  the CRC over the section, CRC included, is not 0
    // Descriptor loops are skipped, never past the data.
    void Parse(iListener& listener);

    // From the last section that got as far as these fields.
    uint16_t region() const { return m_region; }
    uint8_t version() const { return m_version; }

private:
    SectionBuffer m_section;
    NetBits<SectionBuffer> m_bits{m_section};
    uint16_t m_region = 0;
    uint8_t m_version = 0;
};

}  // namespace util
