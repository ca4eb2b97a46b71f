// The dct_dc_size codes of MPEG-2 (ISO/IEC 13818-2 Tables B-12 and B-13)
// and the DC decode and encode tables built from them at compile time.
// Internal linkage, as the other table headers.
#pragma once

#include <array>
#include <cstdint>

struct DC_DIFFERENCE {
    int16_t difference;
    uint16_t bitsToSkip; // code and differential bits
};
struct DC_DIFFERENCE_LENGTH {
    uint8_t codeLength; // code bits after the common leading 1-bits
    uint8_t diffLength; // dct_dc_size
};
struct ENCODE_ELEMENT {
    int16_t code; // right-aligned
    uint16_t codeLength;
};

namespace QuovantSoftware::codec::mpeg2_tables {

// Code and length of dct_dc_size 0..11.
inline constexpr ENCODE_ELEMENT kLumaDcSize[12] = {{0b100, 3},      {0b00, 2},        {0b01, 2},
                                                  {0b101, 3},      {0b110, 3},       {0b1110, 4},
                                                  {0b11110, 5},    {0b111110, 6},    {0b1111110, 7},
                                                  {0b11111110, 8}, {0b111111110, 9}, {0b111111111, 9}};
inline constexpr ENCODE_ELEMENT kChromaDcSize[12] = {{0b00, 2},        {0b01, 2},         {0b10, 2},
                                                    {0b110, 3},       {0b1110, 4},       {0b11110, 5},
                                                    {0b111110, 6},    {0b1111110, 7},    {0b11111110, 8},
                                                    {0b111111110, 9}, {0b1111111110, 10}, {0b1111111111, 10}};

// dct_dc_differential of `size` bits d.
constexpr int32_t differential(uint32_t d, uint32_t size)
{
    if (size == 0)
        return 0;
    return d >= (1u << (size - 1)) ? static_cast<int32_t>(d) : static_cast<int32_t>(d) - (1 << size) + 1;
}

// By the next 6 bits, for the patterns that begin with a short code
// (luma: not 11; chroma: not 111) whose differential fits in them.
constexpr std::array<DC_DIFFERENCE, 64> short_dc(const ENCODE_ELEMENT* sizes, uint32_t longPrefix, uint32_t prefixLen)
{
    std::array<DC_DIFFERENCE, 64> t{};
    for (uint32_t a = 0; a < 64; ++a) {
        if ((a >> (6 - prefixLen)) == longPrefix)
            continue;
        for (uint32_t s = 0; s < 12; ++s) {
            const uint32_t len = sizes[s].codeLength;
            if (len + s > 6 || (a >> (6 - len)) != static_cast<uint32_t>(sizes[s].code))
                continue;
            const uint32_t d = (a >> (6 - len - s)) & ((1u << s) - 1);
            t[a] = {static_cast<int16_t>(differential(d, s)), static_cast<uint16_t>(len + s)};
        }
    }
    return t;
}

// By the 7 bits after the common 1-bits: leading 1-bits n give the size.
constexpr std::array<DC_DIFFERENCE_LENGTH, 128> long_dc()
{
    std::array<DC_DIFFERENCE_LENGTH, 128> t{};
    for (uint32_t x = 0; x < 128; ++x) {
        uint32_t n = 0;
        while (n < 7 && ((x >> (6 - n)) & 1))
            ++n;
        if (n <= 6)
            t[x] = {static_cast<uint8_t>(n + 1), static_cast<uint8_t>(4 + n)};
        else
            t[x] = {7, 11};
    }
    return t;
}

} // namespace QuovantSoftware::codec::mpeg2_tables

namespace QuovantSoftware::codec::mpeg2_decode {
inline constexpr std::array<DC_DIFFERENCE, 64> LumaDcDifference =
    mpeg2_tables::short_dc(mpeg2_tables::kLumaDcSize, 0b11, 2);
inline constexpr std::array<DC_DIFFERENCE, 64> ChromaDcDifference =
    mpeg2_tables::short_dc(mpeg2_tables::kChromaDcSize, 0b111, 3);
inline constexpr std::array<DC_DIFFERENCE_LENGTH, 128> DcDifferenceLength = mpeg2_tables::long_dc();

static_assert(LumaDcDifference[0b100000].bitsToSkip == 3 && LumaDcDifference[0b100000].difference == 0);
static_assert(LumaDcDifference[0b001000].difference == 1 && LumaDcDifference[0b000000].difference == -1);
static_assert(DcDifferenceLength[0b1111110].codeLength == 7 && DcDifferenceLength[0b1111110].diffLength == 10);
} // namespace QuovantSoftware::codec::mpeg2_decode

namespace QuovantSoftware::codec::mpeg2_encode {
inline constexpr const ENCODE_ELEMENT* LumaDcDifference = mpeg2_tables::kLumaDcSize;
inline constexpr const ENCODE_ELEMENT* ChromaDcDifference = mpeg2_tables::kChromaDcSize;
} // namespace QuovantSoftware::codec::mpeg2_encode
