// The scalar part of QV10 to V210 that every row shares: whole blocks and
// the partial last block, read from the QV10 row as a stream of 10-bit
// components. Only the bytes of the components asked for are touched.
// Internal linkage only, so instruction-set units may include it.
#pragma once

#include <cstdint>
#include <cstring>

namespace qv_v210 {

// Component i of a QV10 row (Cb0 Y0 Cr0 Y1 Cb1 ...): always two bytes,
// since a component starts at bit 0, 2, 4 or 6 of its first byte.
static inline uint32_t component(const uint8_t* row, uint32_t i)
{
    const uint32_t bit = 10 * i;
    return ((row[bit / 8] | uint32_t{row[bit / 8 + 1]} << 8) >> (bit % 8)) & 0x3FF;
}

static inline void put_word(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

static inline uint32_t get_word(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Word j of the row: components 3j, 3j+1, 3j+2.
static inline uint32_t word(const uint8_t* row, uint32_t j)
{
    return component(row, 3 * j) | component(row, 3 * j + 1) << 10 | component(row, 3 * j + 2) << 20;
}

// Blocks from block `first` to the end of a row of `width` pixels: whole
// blocks, then the partial block of two or four pixels, keeping bits 10-29
// (two pixels) or 20-29 (four pixels) of its last word written.
static inline void finish_row(uint8_t* out, const uint8_t* in, uint32_t first, uint32_t width)
{
    const uint32_t blocks = width / 6;
    for (uint32_t b = first; b < blocks; ++b)
        for (uint32_t j = 0; j < 4; ++j)
            put_word(out + 16 * b + 4 * j, word(in, 4 * b + j));
    uint8_t* last = out + 16 * blocks;
    const uint32_t base = 12 * blocks; // first component of the partial block
    switch (width % 6) {
    case 2:
        put_word(last, word(in, 4 * blocks));
        put_word(last + 4, (get_word(last + 4) & 0x3FFFFC00u) | component(in, base + 3));
        break;
    case 4:
        put_word(last, word(in, 4 * blocks));
        put_word(last + 4, word(in, 4 * blocks + 1));
        put_word(last + 8, (get_word(last + 8) & 0x3FF00000u) | component(in, base + 6) | component(in, base + 7) << 10);
        break;
    default:
        break;
    }
}

} // namespace qv_v210
