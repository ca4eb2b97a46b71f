// The JPEG Huffman tables of the block coders (the typical tables of
// ITU-T T.81 Annex K, K.3 to K.6), as counts of codes per length and the
// symbols in code order, and the decode and encode tables built from them
// at compile time. Internal linkage: every unit that includes this gets its
// own constants and defines nothing.
#pragma once

#include <array>
#include <cstdint>

namespace QuovantSoftware::codec::jpeg_tables {

struct HuffmanCounts {
    std::array<uint8_t, 16> counts; // number of codes of length 1..16
    std::array<uint8_t, 162> symbols;
    int numSymbols;
};

// The AC symbol lists name their codes of up to 15 bits; every other
// run/size symbol has a 16-bit code, in rising symbol order.
constexpr std::array<uint8_t, 162> complete_ac(std::array<uint8_t, 162> shortOnes, int numShort)
{
    int n = numShort;
    for (int run = 0; run < 16; ++run)
        for (int size = 1; size <= 10; ++size) {
            const uint8_t s = static_cast<uint8_t>(run << 4 | size);
            bool listed = false;
            for (int i = 0; i < numShort; ++i)
                listed = listed || shortOnes[i] == s;
            if (!listed)
                shortOnes[n++] = s;
        }
    return shortOnes;
}

inline constexpr HuffmanCounts kLumaDC{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                     12};
inline constexpr HuffmanCounts kChromaDC{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                       12};
inline constexpr HuffmanCounts kLumaAC{
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 125},
    complete_ac({0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13,
                 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42,
                 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82},
                37),
    162};
inline constexpr HuffmanCounts kChromaAC{
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 119},
    complete_ac({0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
                 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
                 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1},
                43),
    162};

struct Code {
    uint16_t code;  // right-aligned
    uint8_t length; // 0: no code
};

// Canonical codes (T.81 Annex C) indexed by symbol.
constexpr std::array<Code, 256> codes_of(const HuffmanCounts& h)
{
    std::array<Code, 256> t{};
    uint32_t code = 0;
    int k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < h.counts[len - 1]; ++i, ++k)
            t[h.symbols[k]] = Code{static_cast<uint16_t>(code++), static_cast<uint8_t>(len)};
        code <<= 1;
    }
    return t;
}

inline constexpr std::array<Code, 256> kLumaDCCodes = codes_of(kLumaDC);
inline constexpr std::array<Code, 256> kChromaDCCodes = codes_of(kChromaDC);
inline constexpr std::array<Code, 256> kLumaACCodes = codes_of(kLumaAC);
inline constexpr std::array<Code, 256> kChromaACCodes = codes_of(kChromaAC);

} // namespace QuovantSoftware::codec::jpeg_tables

// Decode items.
struct QV_VLC_DC_DECODE_ITEM_8U {
    uint8_t codeLength;
    uint8_t value; // size of the difference
};
struct QV_VLC_AC_DECODE_ITEM_8U {
    uint8_t codeLength;
    uint8_t run;          // 15 for ZRL, 64 for EOB
    uint16_t levelLength; // 0 for ZRL and EOB
};
// Encode items.
struct QV_VLC_DC_ENCODE_ITEM_8U {
    uint8_t codeLength;
    uint8_t vlcCode;
    uint16_t valueLength;
};
struct QV_VLC_AC_ENCODE_ITEM {
    uint16_t codeLength;
    uint16_t vlcCode;
};

namespace QuovantSoftware::codec::jpeg_decode {

using jpeg_tables::Code;

// The item of the code that prefixes the `width`-bit pattern p, if any.
constexpr bool prefix_of(const std::array<Code, 256>& codes, uint32_t p, int width, int maxLen, uint8_t& symbol,
                         uint8_t& length)
{
    for (int s = 0; s < 256; ++s) {
        const Code c = codes[s];
        if (c.length == 0 || c.length > width || c.length > maxLen)
            continue;
        if ((p >> (width - c.length)) == c.code) {
            symbol = static_cast<uint8_t>(s);
            length = c.length;
            return true;
        }
    }
    return false;
}

// Row 0 by the next 4 bits (codes up to 4 bits), row 1 by the low 4 bits of
// the next 8 for the codes beginning 1111.
constexpr std::array<QV_VLC_DC_DECODE_ITEM_8U, 32> luma_dc()
{
    std::array<QV_VLC_DC_DECODE_ITEM_8U, 32> t{};
    for (uint32_t p = 0; p < 15; ++p) {
        uint8_t s = 0, l = 0;
        if (prefix_of(jpeg_tables::kLumaDCCodes, p, 4, 4, s, l))
            t[p] = {l, s};
    }
    for (uint32_t q = 0; q < 16; ++q) {
        uint8_t s = 0, l = 0;
        // The ninth bit of the size-11 code is not looked at.
        if (prefix_of(jpeg_tables::kLumaDCCodes, (0xF0u | q) << 1, 9, 9, s, l) ||
            prefix_of(jpeg_tables::kLumaDCCodes, (0xF0u | q) << 1 | 1, 9, 9, s, l))
            t[16 + q] = {l, s};
    }
    return t;
}

constexpr std::array<QV_VLC_DC_DECODE_ITEM_8U, 16> chroma_dc()
{
    std::array<QV_VLC_DC_DECODE_ITEM_8U, 16> t{};
    for (uint32_t p = 0; p < 15; ++p) {
        uint8_t s = 0, l = 0;
        if (prefix_of(jpeg_tables::kChromaDCCodes, p, 4, 4, s, l))
            t[p] = {l, s};
    }
    return t;
}

constexpr QV_VLC_AC_DECODE_ITEM_8U ac_item(uint8_t symbol, uint8_t length)
{
    if (symbol == 0x00)
        return {length, 64, 0};
    if (symbol == 0xF0)
        return {length, 15, 0};
    return {length, static_cast<uint8_t>(symbol >> 4), static_cast<uint16_t>(symbol & 15)};
}

// Three levels: 8 bits; 7 bits after five 1-bits; 7 bits after nine 1-bits.
constexpr std::array<QV_VLC_AC_DECODE_ITEM_8U, 512> ac_table(const std::array<Code, 256>& codes)
{
    std::array<QV_VLC_AC_DECODE_ITEM_8U, 512> t{};
    uint8_t s = 0, l = 0;
    for (uint32_t p = 0; p < 248; ++p)
        if (prefix_of(codes, p, 8, 8, s, l))
            t[p] = ac_item(s, l);
    for (uint32_t q = 0; q < 120; ++q)
        if (prefix_of(codes, 0xF80u | q, 12, 12, s, l) && l >= 8)
            t[256 + q] = ac_item(s, l);
    for (uint32_t q = 0; q < 127; ++q)
        if (prefix_of(codes, 0xFF80u | q, 16, 16, s, l) && l >= 10)
            t[384 + q] = ac_item(s, l);
    t[511] = {16, 64, 0}; // sixteen 1-bits: no code; ends the block
    return t;
}

inline constexpr std::array<QV_VLC_DC_DECODE_ITEM_8U, 32> vlcLumaDCLength = luma_dc();
inline constexpr std::array<QV_VLC_DC_DECODE_ITEM_8U, 16> vlcChromaDCLength = chroma_dc();
inline constexpr std::array<QV_VLC_AC_DECODE_ITEM_8U, 512> vlcLumaACTable = ac_table(jpeg_tables::kLumaACCodes);
inline constexpr std::array<QV_VLC_AC_DECODE_ITEM_8U, 512> vlcChromaACTable = ac_table(jpeg_tables::kChromaACCodes);

static_assert(vlcLumaDCLength[0].codeLength == 2 && vlcLumaDCLength[0].value == 0);
static_assert(vlcLumaDCLength[16 + 15].codeLength == 9 && vlcLumaDCLength[16 + 15].value == 11);
static_assert(vlcLumaACTable[0b10100000].run == 64 && vlcLumaACTable[0b10100000].codeLength == 4);
static_assert(vlcChromaACTable[0].run == 64 && vlcChromaACTable[0].codeLength == 2);

} // namespace QuovantSoftware::codec::jpeg_decode

namespace QuovantSoftware::codec::jpeg_encode {

constexpr std::array<QV_VLC_DC_ENCODE_ITEM_8U, 16> dc_table(const std::array<jpeg_tables::Code, 256>& codes)
{
    std::array<QV_VLC_DC_ENCODE_ITEM_8U, 16> t{};
    for (int m = 0; m < 16; ++m) {
        int size = 0;
        while ((m >> size) != 0)
            ++size;
        t[m] = {codes[size].length, static_cast<uint8_t>(codes[size].code), static_cast<uint16_t>(size)};
    }
    return t;
}

// ZRL, EOB, then 2 + 16 (size - 1) + run.
constexpr std::array<QV_VLC_AC_ENCODE_ITEM, 162> ac_table(const std::array<jpeg_tables::Code, 256>& codes)
{
    std::array<QV_VLC_AC_ENCODE_ITEM, 162> t{};
    t[0] = {codes[0xF0].length, codes[0xF0].code};
    t[1] = {codes[0x00].length, codes[0x00].code};
    for (int size = 1; size <= 10; ++size)
        for (int run = 0; run < 16; ++run) {
            const auto c = codes[run << 4 | size];
            t[2 + 16 * (size - 1) + run] = {c.length, c.code};
        }
    return t;
}

inline constexpr std::array<QV_VLC_DC_ENCODE_ITEM_8U, 16> vlcLumaDCLength = dc_table(jpeg_tables::kLumaDCCodes);
inline constexpr std::array<QV_VLC_DC_ENCODE_ITEM_8U, 16> vlcChromaDCLength = dc_table(jpeg_tables::kChromaDCCodes);
inline constexpr std::array<QV_VLC_AC_ENCODE_ITEM, 162> vlcLumaACTable = ac_table(jpeg_tables::kLumaACCodes);
inline constexpr std::array<QV_VLC_AC_ENCODE_ITEM, 162> vlcChromaACTable = ac_table(jpeg_tables::kChromaACCodes);

static_assert(vlcLumaACTable[1].codeLength == 4 && vlcLumaACTable[1].vlcCode == 0b1010);
static_assert(vlcLumaACTable[0].codeLength == 11 && vlcLumaACTable[0].vlcCode == 0x7F9);
static_assert(vlcChromaACTable[1].codeLength == 2 && vlcChromaACTable[1].vlcCode == 0);

} // namespace QuovantSoftware::codec::jpeg_encode
