// The DCT coefficient codes of MPEG-2 intra blocks (ISO/IEC 13818-2 Table
// B-14, "table zero", and Table B-15, "table one") and the decode and
// encode tables built from them at compile time. Internal linkage, as the
// other table headers.
//
// Decode items are found in three levels: the next 9 bits when they do not
// begin with five 0-bits (items 0..511), 512 + the next 15 bits when those
// begin with six 0-bits and are at least 32 (items 544..1023), and 1024 +
// the next 17 bits when those begin with ten 0-bits (items 1024..1151). The
// escape code 000001 is not in the table. Patterns no code reaches hold the
// table's end-of-block item, so they end the block.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_mpeg2_tables.h"

#include <array>
#include <cstdint>

struct DECODE_ELEMENT {
    uint8_t length; // code bits, the sign bit included
    uint8_t run;    // zero run + 1; 64 for end of block
    int16_t amp;    // the level with its sign
};

namespace QuovantSoftware::codec::mpeg2_tables {

struct AcCode {
    uint8_t run;
    uint8_t level;  // 0 for end of block
    uint8_t length; // without the sign bit
    uint16_t code;
};

inline constexpr uint32_t kAcCodes = 112; // 111 (run, level) pairs and end of block

// Table B-14 as intra blocks use it: '10' is end of block and run 0 level 1
// is '11s' (the first-coefficient form '1s' belongs to non-intra blocks).
inline constexpr AcCode kTableZero[kAcCodes] = {
    {0, 0, 2, 0b10},
    {0, 1, 2, 0b11},     {1, 1, 3, 0b011},    {0, 2, 4, 0b0100},   {2, 1, 4, 0b0101},
    {0, 3, 5, 0b00101},  {4, 1, 5, 0b00110},  {3, 1, 5, 0b00111},
    {7, 1, 6, 0x04},     {6, 1, 6, 0x05},     {1, 2, 6, 0x06},     {5, 1, 6, 0x07},
    {2, 2, 7, 0x04},     {9, 1, 7, 0x05},     {0, 4, 7, 0x06},     {8, 1, 7, 0x07},
    {13, 1, 8, 0x20},    {0, 6, 8, 0x21},     {12, 1, 8, 0x22},    {11, 1, 8, 0x23},
    {3, 2, 8, 0x24},     {1, 3, 8, 0x25},     {0, 5, 8, 0x26},     {10, 1, 8, 0x27},
    {16, 1, 10, 0x08},   {5, 2, 10, 0x09},    {0, 7, 10, 0x0A},    {2, 3, 10, 0x0B},
    {1, 4, 10, 0x0C},    {15, 1, 10, 0x0D},   {14, 1, 10, 0x0E},   {4, 2, 10, 0x0F},
    {0, 11, 12, 0x10},   {8, 2, 12, 0x11},    {4, 3, 12, 0x12},    {0, 10, 12, 0x13},
    {2, 4, 12, 0x14},    {7, 2, 12, 0x15},    {21, 1, 12, 0x16},   {20, 1, 12, 0x17},
    {0, 9, 12, 0x18},    {19, 1, 12, 0x19},   {18, 1, 12, 0x1A},   {1, 5, 12, 0x1B},
    {3, 3, 12, 0x1C},    {0, 8, 12, 0x1D},    {6, 2, 12, 0x1E},    {17, 1, 12, 0x1F},
    {10, 2, 13, 0x10},   {9, 2, 13, 0x11},    {5, 3, 13, 0x12},    {3, 4, 13, 0x13},
    {2, 5, 13, 0x14},    {1, 7, 13, 0x15},    {1, 6, 13, 0x16},    {0, 15, 13, 0x17},
    {0, 14, 13, 0x18},   {0, 13, 13, 0x19},   {0, 12, 13, 0x1A},   {26, 1, 13, 0x1B},
    {25, 1, 13, 0x1C},   {24, 1, 13, 0x1D},   {23, 1, 13, 0x1E},   {22, 1, 13, 0x1F},
    {0, 31, 14, 0x10},   {0, 30, 14, 0x11},   {0, 29, 14, 0x12},   {0, 28, 14, 0x13},
    {0, 27, 14, 0x14},   {0, 26, 14, 0x15},   {0, 25, 14, 0x16},   {0, 24, 14, 0x17},
    {0, 23, 14, 0x18},   {0, 22, 14, 0x19},   {0, 21, 14, 0x1A},   {0, 20, 14, 0x1B},
    {0, 19, 14, 0x1C},   {0, 18, 14, 0x1D},   {0, 17, 14, 0x1E},   {0, 16, 14, 0x1F},
    {0, 40, 15, 0x10},   {0, 39, 15, 0x11},   {0, 38, 15, 0x12},   {0, 37, 15, 0x13},
    {0, 36, 15, 0x14},   {0, 35, 15, 0x15},   {0, 34, 15, 0x16},   {0, 33, 15, 0x17},
    {0, 32, 15, 0x18},   {1, 14, 15, 0x19},   {1, 13, 15, 0x1A},   {1, 12, 15, 0x1B},
    {1, 11, 15, 0x1C},   {1, 10, 15, 0x1D},   {1, 9, 15, 0x1E},    {1, 8, 15, 0x1F},
    {1, 18, 16, 0x10},   {1, 17, 16, 0x11},   {1, 16, 16, 0x12},   {1, 15, 16, 0x13},
    {6, 3, 16, 0x14},    {16, 2, 16, 0x15},   {15, 2, 16, 0x16},   {14, 2, 16, 0x17},
    {13, 2, 16, 0x18},   {12, 2, 16, 0x19},   {11, 2, 16, 0x1A},   {31, 1, 16, 0x1B},
    {30, 1, 16, 0x1C},   {29, 1, 16, 0x1D},   {28, 1, 16, 0x1E},   {27, 1, 16, 0x1F},
};

// Table B-15: end of block is '0110'.
inline constexpr AcCode kTableOne[kAcCodes] = {
    {0, 0, 4, 0b0110},
    {0, 1, 2, 0b10},     {1, 1, 3, 0b010},    {0, 2, 3, 0b110},    {0, 3, 4, 0b0111},
    {2, 1, 5, 0x05},     {1, 2, 5, 0x06},     {3, 1, 5, 0x07},     {0, 4, 5, 0x1C},     {0, 5, 5, 0x1D},
    {0, 7, 6, 0x04},     {0, 6, 6, 0x05},     {4, 1, 6, 0x06},     {5, 1, 6, 0x07},
    {7, 1, 7, 0x04},     {8, 1, 7, 0x05},     {6, 1, 7, 0x06},     {2, 2, 7, 0x07},
    {9, 1, 7, 0x78},     {1, 3, 7, 0x79},     {10, 1, 7, 0x7A},    {0, 8, 7, 0x7B},     {0, 9, 7, 0x7C},
    {1, 5, 8, 0x20},     {11, 1, 8, 0x21},    {0, 11, 8, 0x22},    {0, 10, 8, 0x23},
    {13, 1, 8, 0x24},    {12, 1, 8, 0x25},    {3, 2, 8, 0x26},     {1, 4, 8, 0x27},
    {0, 12, 8, 0xFA},    {0, 13, 8, 0xFB},    {2, 3, 8, 0xFC},     {4, 2, 8, 0xFD},
    {0, 14, 8, 0xFE},    {0, 15, 8, 0xFF},
    {5, 2, 9, 0x04},     {14, 1, 9, 0x05},    {15, 1, 9, 0x07},
    {2, 4, 10, 0x0C},    {16, 1, 10, 0x0D},
    {8, 2, 12, 0x11},    {4, 3, 12, 0x12},    {7, 2, 12, 0x15},    {21, 1, 12, 0x16},   {20, 1, 12, 0x17},
    {19, 1, 12, 0x19},   {18, 1, 12, 0x1A},   {3, 3, 12, 0x1C},    {6, 2, 12, 0x1E},    {17, 1, 12, 0x1F},
    {10, 2, 13, 0x10},   {9, 2, 13, 0x11},    {5, 3, 13, 0x12},    {3, 4, 13, 0x13},
    {2, 5, 13, 0x14},    {1, 7, 13, 0x15},    {1, 6, 13, 0x16},    {26, 1, 13, 0x1B},
    {25, 1, 13, 0x1C},   {24, 1, 13, 0x1D},   {23, 1, 13, 0x1E},   {22, 1, 13, 0x1F},
    {0, 31, 14, 0x10},   {0, 30, 14, 0x11},   {0, 29, 14, 0x12},   {0, 28, 14, 0x13},
    {0, 27, 14, 0x14},   {0, 26, 14, 0x15},   {0, 25, 14, 0x16},   {0, 24, 14, 0x17},
    {0, 23, 14, 0x18},   {0, 22, 14, 0x19},   {0, 21, 14, 0x1A},   {0, 20, 14, 0x1B},
    {0, 19, 14, 0x1C},   {0, 18, 14, 0x1D},   {0, 17, 14, 0x1E},   {0, 16, 14, 0x1F},
    {0, 40, 15, 0x10},   {0, 39, 15, 0x11},   {0, 38, 15, 0x12},   {0, 37, 15, 0x13},
    {0, 36, 15, 0x14},   {0, 35, 15, 0x15},   {0, 34, 15, 0x16},   {0, 33, 15, 0x17},
    {0, 32, 15, 0x18},   {1, 14, 15, 0x19},   {1, 13, 15, 0x1A},   {1, 12, 15, 0x1B},
    {1, 11, 15, 0x1C},   {1, 10, 15, 0x1D},   {1, 9, 15, 0x1E},    {1, 8, 15, 0x1F},
    {1, 18, 16, 0x10},   {1, 17, 16, 0x11},   {1, 16, 16, 0x12},   {1, 15, 16, 0x13},
    {6, 3, 16, 0x14},    {16, 2, 16, 0x15},   {15, 2, 16, 0x16},   {14, 2, 16, 0x17},
    {13, 2, 16, 0x18},   {12, 2, 16, 0x19},   {11, 2, 16, 0x1A},   {31, 1, 16, 0x1B},
    {30, 1, 16, 0x1C},   {29, 1, 16, 0x1D},   {28, 1, 16, 0x1E},   {27, 1, 16, 0x1F},
};

inline constexpr uint32_t kEscapeCode = 0b000001;

// The zig-zag scan, for the kernel checks (the codecs keep their own tables).
inline constexpr uint8_t kScanForChecks[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
inline constexpr uint32_t kEscapeLength = 6;

// Fills the items whose window begins with the code (and its sign bit).
constexpr void place(std::array<DECODE_ELEMENT, 1152>& t, uint32_t base, uint32_t window, uint32_t pattern,
                     uint32_t length, DECODE_ELEMENT item)
{
    const uint32_t span = 1u << (window - length);
    for (uint32_t k = 0; k < span; ++k)
        t[base + (pattern << (window - length) | k)] = item;
}

constexpr std::array<DECODE_ELEMENT, 1152> decode_table(const AcCode* codes)
{
    std::array<DECODE_ELEMENT, 1152> t{};
    const DECODE_ELEMENT eob = {codes[0].length, 64, 0};
    for (auto& e : t)
        e = eob;
    for (uint32_t i = 0; i < kAcCodes; ++i) {
        const AcCode& c = codes[i];
        const bool isEob = c.level == 0;
        const uint32_t length = c.length + (isEob ? 0 : 1);
        uint32_t leadingZeros = 0;
        while (leadingZeros < c.length && ((c.code >> (c.length - 1 - leadingZeros)) & 1) == 0)
            ++leadingZeros;
        for (uint32_t sign = 0; sign < (isEob ? 1u : 2u); ++sign) {
            const uint32_t pattern = isEob ? c.code : (static_cast<uint32_t>(c.code) << 1 | sign);
            const DECODE_ELEMENT item = {static_cast<uint8_t>(length),
                                         static_cast<uint8_t>(isEob ? 64 : c.run + 1),
                                         static_cast<int16_t>(isEob ? 0 : (sign ? -c.level : c.level))};
            if (leadingZeros < 5)
                place(t, 0, 9, pattern, length, item);
            else if (leadingZeros < 10)
                place(t, 512, 15, pattern, length, item);
            else
                place(t, 1024, 17, pattern, length, item);
        }
    }
    return t;
}

// Largest magnitude each run has a code for; 0 from run 32 on.
constexpr std::array<uint16_t, 64> max_amp_on_run(const AcCode* codes)
{
    std::array<uint16_t, 64> t{};
    for (uint32_t i = 1; i < kAcCodes; ++i)
        if (codes[i].level > t[codes[i].run])
            t[codes[i].run] = codes[i].level;
    return t;
}

// [run][level]: the code followed by a 0 sign bit, its length with the sign.
using EncodeTable = std::array<std::array<ENCODE_ELEMENT, 41>, 32>;
constexpr EncodeTable encode_table(const AcCode* codes)
{
    EncodeTable t{};
    for (uint32_t i = 1; i < kAcCodes; ++i)
        t[codes[i].run][codes[i].level] = {static_cast<int16_t>(codes[i].code << 1),
                                           static_cast<uint16_t>(codes[i].length + 1)};
    return t;
}

} // namespace QuovantSoftware::codec::mpeg2_tables

namespace QuovantSoftware::codec::mpeg2_decode {
inline constexpr std::array<DECODE_ELEMENT, 1152> vlcDecTable = mpeg2_tables::decode_table(mpeg2_tables::kTableOne);
inline constexpr std::array<DECODE_ELEMENT, 1152> vlcDecTable0 =
    mpeg2_tables::decode_table(mpeg2_tables::kTableZero);

static_assert(vlcDecTable[0b100000000].run == 1 && vlcDecTable[0b100000000].amp == 1 &&
              vlcDecTable[0b100000000].length == 3);
static_assert(vlcDecTable[0b011000000].run == 64 && vlcDecTable[0b011000000].length == 4);
static_assert(vlcDecTable0[0b100000000].run == 64 && vlcDecTable0[0b100000000].length == 2);
static_assert(vlcDecTable0[0b111000000].run == 1 && vlcDecTable0[0b111000000].amp == -1);
} // namespace QuovantSoftware::codec::mpeg2_decode

namespace QuovantSoftware::codec::mpeg2_encode {
inline constexpr std::array<uint16_t, 64> vlcMaxAmpOnRunTable = mpeg2_tables::max_amp_on_run(mpeg2_tables::kTableOne);
inline constexpr mpeg2_tables::EncodeTable vlcEncTable = mpeg2_tables::encode_table(mpeg2_tables::kTableOne);

static_assert(vlcMaxAmpOnRunTable[0] == 40 && vlcMaxAmpOnRunTable[1] == 18 && vlcMaxAmpOnRunTable[2] == 5 &&
              vlcMaxAmpOnRunTable[3] == 4 && vlcMaxAmpOnRunTable[6] == 3 && vlcMaxAmpOnRunTable[7] == 2 &&
              vlcMaxAmpOnRunTable[16] == 2 && vlcMaxAmpOnRunTable[17] == 1 && vlcMaxAmpOnRunTable[31] == 1 &&
              vlcMaxAmpOnRunTable[32] == 0);
static_assert(mpeg2_tables::max_amp_on_run(mpeg2_tables::kTableZero) == vlcMaxAmpOnRunTable);
} // namespace QuovantSoftware::codec::mpeg2_encode
