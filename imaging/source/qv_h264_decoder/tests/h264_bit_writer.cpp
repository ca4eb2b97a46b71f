// Test-side H.264 bit writer.
#include "h264_bit_writer.h"

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

namespace h264test {

void BitWriter::Bits(uint64_t value, unsigned n) {
    for (unsigned i = n; i-- > 0;) {
        // A free count of 8 means no byte is open. The byte is added only when a bit arrives, so a
        // zero-length field leaves the buffer as it was.
        if (m_free == 8) {
            m_bytes.push_back(0);
            m_free = 8;
        }
        --m_free;
        m_bytes.back() |= uint8_t(((i < 64 ? value >> i : 0) & 1) << m_free);
        if (m_free == 0)
            m_free = 8;
    }
}

void BitWriter::UE(uint64_t value) {
    // For value 3, v is 4 and len is 2: two zeros, then 100, giving 00100.
    const uint64_t v = value + 1;
    unsigned len = 0;
    while ((v >> len) > 1)
        ++len;
    Bits(0, len);
    Bits(v, len + 1);
}

void BitWriter::SE(int64_t value) {
    // Positive values take odd codes and the rest even ones: 2 becomes 3, -2 becomes 4, 0 stays 0.
    UE(value > 0 ? uint64_t(2 * value - 1) : uint64_t(-2 * value));
}

void BitWriter::TrailingBits() {
    Bits(1, 1);
    AlignZero();
}

void BitWriter::AlignZero() {
    if (m_free != 8)
        Bits(0, m_free);
}

std::vector<uint8_t> AddEmulationPrevention(const std::vector<uint8_t>& rbsp) {
    std::vector<uint8_t> out;
    int zeros = 0;
    for (uint8_t b : rbsp) {
        if (zeros >= 2 && b <= 3) {
            out.push_back(3);
            // The inserted byte breaks the run, so five zero bytes become 00 00 03 00 00 03 00.
            zeros = 0;
        }
        out.push_back(b);
        zeros = b == 0 ? zeros + 1 : 0;
    }
    if (zeros >= 2)
        out.push_back(3);
    return out;
}

std::vector<uint8_t> MakeNalUnit(unsigned nalRefIdc, unsigned nalUnitType, const std::vector<uint8_t>& rbsp) {
    // The start code stays outside the escaping, which would otherwise break it up.
    std::vector<uint8_t> unit = {0, 0, 1, uint8_t((nalRefIdc << 5) | nalUnitType)};
    const std::vector<uint8_t> payload = AddEmulationPrevention(rbsp);
    unit.insert(unit.end(), payload.begin(), payload.end());
    return unit;
}

PaddedUnit PadUnit(const std::vector<uint8_t>& unit, uint8_t guard) {
    PaddedUnit p;
    p.buffer = unit;
    // The size leaves out the guard bytes appended next.
    p.size = unit.size();
    p.buffer.resize(unit.size() + SOURCE_SAFE_GUARD, guard);
    return p;
}

}  // namespace h264test
