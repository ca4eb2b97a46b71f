// The look-up tables of the DV AC decoder, built at compile time from the
// code list of qv_dv_ac_code.h (generated from the standard's table). Plain
// arrays, so the asm/ units can take constant copies of them.
//
// HuffmanTable0 is indexed by the next 9 bits when they are below 480 (the
// codes of at most 9 bits with their sign); HuffmanTable1 by the low 9 bits
// of the next 13 bits when the 9 bits lie in 480 ... 507 (the codes of 10
// to 13 bits, which all begin 1111). From 508 on the 16-bit escape follows.
// codeSize counts the sign bit, run is the advance of the scan position
// (zeros before the coefficient plus 1; 64 for the end of block).
#pragma once

#include "qv_dv/qv_dv_ac_code.h"
#include "qv_dv/qv_dv_decode_types.h"

#include <cstdint>

namespace QuovantSoftware {

namespace dv_huffman {

struct Tables {
    DV_DECODE_ELEMENT t0[DV_TABLE_0_SIZE];
    DV_DECODE_ELEMENT t1[DV_TABLE_1_SIZE];
};

// The table's codes with 1111110 are the zero runs of 7 to 62 coefficients,
// the run in the last 6 bits. The eight 6-bit values the table leaves out
// (0-5, 62, 63) are read by the same rule, as ffmpeg's table does, so that
// every index the decoder can reach decodes to something.
inline constexpr uint32_t kLongZeroRunPrefix = 0b1111110;

constexpr void put(Tables& t, uint32_t code, uint32_t size, uint32_t run, int32_t amp)
{
    DV_DECODE_ELEMENT e{static_cast<uint8_t>(size), static_cast<uint8_t>(run), static_cast<int16_t>(amp)};
    if (size <= 9) {
        const uint32_t first = code << (9 - size);
        if (first + (1u << (9 - size)) > DV_TABLE_0_MAX_BITS)
            throw "a short code reaches the long-code range";
        for (uint32_t i = 0; i < (1u << (9 - size)); ++i) {
            if (t.t0[first + i].codeSize != 0)
                throw "two codes share a 9-bit prefix";
            t.t0[first + i] = e;
        }
        return;
    }
    const uint32_t window = code << (13 - size);
    if ((window >> 4) < DV_TABLE_0_MAX_BITS || (window >> 4) >= DV_TABLE_1_MAX_BITS)
        throw "a long code outside the long-code range";
    for (uint32_t i = 0; i < (1u << (13 - size)); ++i) {
        const uint32_t idx = (window + i) & 511;
        if (t.t1[idx].codeSize != 0)
            throw "two codes share a 13-bit prefix";
        t.t1[idx] = e;
    }
}

constexpr Tables make_tables()
{
    Tables t{};
    for (const DV_AC_CODE& c : DVACCodes) {
        if (c.run < 0) {
            put(t, c.code, c.length, 64, 0);
        } else if (c.amp == 0) {
            put(t, c.code, c.length, c.run + 1u, 0);
        } else {
            put(t, (uint32_t{c.code} << 1), c.length + 1u, c.run + 1u, c.amp);
            put(t, (uint32_t{c.code} << 1) | 1, c.length + 1u, c.run + 1u, -c.amp);
        }
    }
    for (uint32_t r = 0; r < 64; ++r) {
        const uint32_t idx = ((kLongZeroRunPrefix << 6) | r) & 511;
        if (t.t1[idx].codeSize == 0)
            t.t1[idx] = {13, static_cast<uint8_t>(r + 1), 0};
        else if (t.t1[idx].run != r + 1 || t.t1[idx].amp != 0 || t.t1[idx].codeSize != 13)
            throw "a 1111110 code that is not a zero run of its last six bits";
    }
    return t;
}

inline constexpr Tables kTables = make_tables();

} // namespace dv_huffman

inline constexpr const DV_DECODE_ELEMENT (&HuffmanTable0)[DV_TABLE_0_SIZE] = dv_huffman::kTables.t0;
inline constexpr const DV_DECODE_ELEMENT (&HuffmanTable1)[DV_TABLE_1_SIZE] = dv_huffman::kTables.t1;

// The escape: seven 1 bits, the amplitude in 8 bits, the sign; run 0.
inline constexpr uint32_t DV_ESCAPE_CODE_SIZE = 16;

} // namespace QuovantSoftware
