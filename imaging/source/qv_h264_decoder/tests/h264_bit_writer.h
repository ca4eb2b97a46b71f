// Test-side H.264 bit writer: fixed-length and Exp-Golomb fields, RBSP trailing bits, and NAL
// units with their start code and emulation prevention, written from the standard's syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace h264test {

class BitWriter {
public:
    void Bits(uint64_t value, unsigned n);  // n up to 64, most significant first
    void Flag(bool b) { Bits(b ? 1 : 0, 1); }
    void UE(uint64_t value);                // value up to 2^32 - 1 (then 32 leading zeros)
    void SE(int64_t value);
    void TrailingBits();                    // rbsp_stop_one_bit and alignment zeros
    void AlignZero();
    size_t BitCount() const { return m_bytes.size() * 8 - (m_free == 8 ? 0 : m_free); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    unsigned m_free = 8;  // free bits in the last byte
};

// Inserts 03 after every 00 00 that is followed by a byte of 3 or less, and after a final 00 00.
std::vector<uint8_t> AddEmulationPrevention(const std::vector<uint8_t>& rbsp);

// 00 00 01, the header byte, the RBSP with emulation prevention.
std::vector<uint8_t> MakeNalUnit(unsigned nalRefIdc, unsigned nalUnitType, const std::vector<uint8_t>& rbsp);

// A unit copied without emulation prevention into a buffer with guard bytes behind it, as the
// decoder stores header units.
struct PaddedUnit {
    std::vector<uint8_t> buffer;
    size_t size = 0;
    const uint8_t* data() const { return buffer.data(); }
};
PaddedUnit PadUnit(const std::vector<uint8_t>& unitWithoutEpb, uint8_t guard = 0xFF);

}  // namespace h264test
