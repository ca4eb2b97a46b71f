// The zone-alert section builder.
#include "util/SectionBuilder.h"

#include "util/Crc32.h"
#include "util/Panic.h"

namespace util {

// Writes a complete section into m_section through the bit writer m_bits, replacing the one
// before. Both length fields and the CRC go in as zeros first, and their positions are remembered.
// Once the zones are written, the code moves back to fill in the lengths, then computes the CRC
// over the finished bytes.
void SectionBuilder::Build(uint16_t region, std::span<const Zone> zones) {
    if (zones.size() > kMaxZones) Panic::Fatal("too many zones for one section");

    ++m_version;
    m_section.Clear();
    m_bits.Reset();

    m_bits.Pack(8, 0x93u);  // table_id
    m_bits.Pack(1, 1u);     // section_syntax_indicator
    m_bits.Pack(1, 1u);     // private_indicator
    m_bits.Pack(2, 3u);
    const uint32_t lengthAt = m_bits.GetPos();
    m_bits.Pack(12, 0u);
    const uint32_t bodyStart = m_bits.GetPos();

    m_bits.Pack(16, region);
    m_bits.Pack(2, 3u);
    m_bits.Pack(5, m_version);
    m_bits.Pack(1, 1u);   // current_next_indicator
    m_bits.Pack(8, 0u);   // section_number
    m_bits.Pack(8, 0u);   // last_section_number
    m_bits.Pack(4, 15u);
    m_bits.Pack(12, 0u);  // section_descriptors_length
    m_bits.Pack(4, 15u);
    const uint32_t loopLengthAt = m_bits.GetPos();
    m_bits.Pack(12, 0u);
    const uint32_t loopStart = m_bits.GetPos();

    for (const Zone& z : zones) {
        m_bits.Pack(16, unsigned{z.zone});
        m_bits.Pack(7, 127u);
        m_bits.Pack(1, z.state & 1u);
        m_bits.Pack(4, 15u);
        m_bits.Pack(12, 0u);  // zone_descriptors_length
    }
    const uint32_t bodyEnd = m_bits.GetPos();
    // Reserves the CRC's four bytes, because section_length counts them.
    m_bits.Pack(32, 0u);
    const uint32_t sectionEnd = m_bits.GetPos();

    // The two lengths are known only now; the CRC covers them.
    m_bits.SetPos(lengthAt);
    // Positions are in bits, lengths in bytes. Two zones of 5 bytes give 9 + 10 + 4 = 23 here and
    // 10 for the loop length below.
    m_bits.Pack(12, (sectionEnd - bodyStart) / 8);
    m_bits.SetPos(loopLengthAt);
    m_bits.Pack(12, (bodyEnd - loopStart) / 8);

    const uint32_t crc = crc32(m_section.data(), bodyEnd / 8);
    m_bits.SetPos(bodyEnd);
    m_bits.Pack(32, crc);
}

}  // namespace util
