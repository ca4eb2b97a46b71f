// The zone-alert section reader.
#include "util/SectionReader.h"

#include "util/Crc32.h"
#include "util/Panic.h"

#include <limits>

namespace util {

void SectionReader::Load(const unsigned char* data, size_t n) {
    m_section.Clear();
    // Bit positions are 32-bit; a section is at most 4 KiB anyway.
    constexpr size_t kMax = std::numeric_limits<uint32_t>::max() / 8;
    m_section.Write(data, static_cast<uint32_t>(n < kMax ? n : kMax));
    m_bits.BeginRead();
}

void SectionReader::Parse(iListener& listener) {
    m_bits.SetPos(0);
    m_bits.ScanCheck(8, 0x93u);  // table_id
    m_bits.ScanCheck(1, 1u);     // section_syntax_indicator
    m_bits.ScanCheck(1, 1u);     // private_indicator
    m_bits.ScanCheck(2, 3u);
    unsigned sectionLength = 0;
    m_bits.Scan(12, sectionLength);
    const uint64_t sectionEnd = 24 + uint64_t{8} * sectionLength;

    m_bits.Scan(16, m_region);
    m_bits.ScanCheck(2, 3u);
    m_bits.Scan(5, m_version);
    m_bits.ScanCheck(1, 1u);   // current_next_indicator
    m_bits.ScanCheck(8, 0u);   // section_number
    m_bits.ScanCheck(8, 0u);   // last_section_number
    m_bits.ScanCheck(4, 15u);
    unsigned descriptorsLength = 0;
    m_bits.Scan(12, descriptorsLength);
    m_bits.ScanSkip(descriptorsLength);
    m_bits.ScanCheck(4, 15u);
    listener.OnHeader(m_version, m_region);

    unsigned loopLength = 0;
    m_bits.Scan(12, loopLength);
    const uint64_t loopEnd = m_bits.GetPos() + uint64_t{8} * loopLength;
    // Every entry either advances or fails a reserved check (past the data
    // the reader sees zeros), so this loop ends.
    while (m_bits.GetPos() < loopEnd) {
        uint16_t zone = 0;
        uint8_t state = 0;
        unsigned zoneDescriptorsLength = 0;
        m_bits.Scan(16, zone);
        m_bits.ScanCheck(7, 127u);
        m_bits.Scan(1, state);
        m_bits.ScanCheck(4, 15u);
        m_bits.Scan(12, zoneDescriptorsLength);
        m_bits.ScanSkip(zoneDescriptorsLength);
        listener.OnZone(zone, state);
    }
    listener.OnZonesEnd();

    uint32_t crc = 0;
    m_bits.Scan(32, crc);
    // A section_length that reaches beyond what arrived would otherwise let
    // the CRC run over bytes that were never received.
    if (m_bits.GetPos() != sectionEnd || sectionEnd > uint64_t{8} * m_section.Bytes())
        Panic::Fatal("section length");
    if (crc32(m_section.data(), m_bits.GetPos() / 8) != 0) Panic::Fatal("section CRC32");
}

}  // namespace util
