// Shuffles and scalar pair steps shared by the instruction-set rows of the
// 10-bit and 16-bit packed 4:2:2 families. The shuffles are derived from
// the sample positions at compile time, so no table is typed by hand;
// everything sits in an unnamed namespace, so each unit keeps its own copy
// compiled for its own instruction set.
//
// QV10 by products: with every sample in a 16-bit lane and multiplied so
// that it stands at its bit offset within its byte pair (U x 4, Y0 x 16,
// V x 64, Y1 x 256 for 8-bit samples), each byte of a 5-byte group is the
// high byte of one product OR-ed with the low byte of the next: two byte
// shuffles of the products, OR-ed, pack two pairs into 10 bytes.
#pragma once

#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_to_10bit {

using qv_packed_422::kZero;
using qv_packed_422::order;
using qv_packed_422::pattern;

// Lanes of one 16-byte register of 16-bit words, as bytes (little-endian).
constexpr pattern words(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    const uint16_t w[4] = {a, b, c, d};
    pattern p{};
    for (int i = 0; i < 8; ++i) {
        p.bytes[2 * i] = static_cast<uint8_t>(w[i % 4]);
        p.bytes[2 * i + 1] = static_cast<uint8_t>(w[i % 4] >> 8);
    }
    return p;
}

// Pairs 2h and 2h+1 of 16 packed bytes into the lanes U, Y0, V, Y1 of each
// pair, zero-extended.
constexpr pattern xyzy_widen(order from, int h)
{
    pattern p{};
    for (int k = 0; k < 2; ++k) {
        const uint8_t base = static_cast<uint8_t>(4 * (k + 2 * h));
        const uint8_t at[4] = {from.u, from.y0, from.v, from.y1};
        for (int i = 0; i < 4; ++i) {
            p.bytes[8 * k + 2 * i] = static_cast<uint8_t>(base + at[i]);
            p.bytes[8 * k + 2 * i + 1] = kZero;
        }
    }
    return p;
}

// Pairs 2h and 2h+1 of 16 packed bytes into the Y21X words Y0, U, Y1, V,
// each sample in the high byte over a zero low byte.
constexpr pattern xyzy_to_y21x(order from, int h)
{
    pattern p{};
    for (int k = 0; k < 2; ++k) {
        const uint8_t base = static_cast<uint8_t>(4 * (k + 2 * h));
        const uint8_t at[4] = {from.y0, from.u, from.y1, from.v};
        for (int i = 0; i < 4; ++i) {
            p.bytes[8 * k + 2 * i] = kZero;
            p.bytes[8 * k + 2 * i + 1] = static_cast<uint8_t>(base + at[i]);
        }
    }
    return p;
}

// Bytes k of the five of a group, from products in lane order: the high
// byte of product hi[k] OR-ed with the low byte of product lo[k] (a lane
// number, or -1 for none).
struct group_bytes {
    int hi[5], lo[5];
};
// U x 4, Y0 x 16, V x 64, Y1 x 256 in lanes 0-3: byte 0 is the low byte of
// U x 4, byte 4 the high byte of Y1 x 256.
constexpr group_bytes kXyzyGroup{{-1, 0, 1, 2, 3}, {0, 1, 2, -1, -1}};
// Y0 x 4, U, Y1 x 64, V x 16 in lanes 0-3 (10-bit samples).
constexpr group_bytes kY21xGroup{{-1, 1, 0, 3, 2}, {1, 0, 3, 2, -1}};

constexpr pattern compact(const group_bytes& g, bool high)
{
    pattern p{};
    for (int i = 0; i < 16; ++i)
        p.bytes[i] = kZero;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 5; ++j) {
            const int lane = high ? g.hi[j] : g.lo[j];
            if (lane >= 0)
                p.bytes[5 * k + j] = static_cast<uint8_t>(8 * k + 2 * lane + (high ? 1 : 0));
        }
    return p;
}

constexpr pattern kXyzyMultipliers = words(4, 16, 64, 256);
constexpr pattern kY21xMultipliers = words(4, 1, 64, 16);

// One QV10 group of 10-bit samples, as its five bytes little-endian.
inline void store_group(unsigned char* d, uint32_t u, uint32_t y0, uint32_t v, uint32_t y1)
{
    const uint64_t g = uint64_t{u} | uint64_t{y0} << 10 | uint64_t{v} << 20 | uint64_t{y1} << 30;
    for (int i = 0; i < 5; ++i)
        d[i] = static_cast<unsigned char>(g >> (8 * i));
}

inline uint32_t word_at(const unsigned char* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

// Whole rows of one source and one QV10 destination: pixels in pairs.
template <size_t SourceBytesPerPair>
struct qv10_cursor {
    const unsigned char* s;
    unsigned char* d;
    ptrdiff_t sourceStride, destinationStride;

    void advance(uint32_t pixels)
    {
        s += size_t{pixels} / 2 * SourceBytesPerPair;
        d += size_t{pixels} / 2 * 5;
    }
    void next_row()
    {
        s += sourceStride;
        d += destinationStride;
    }
};

} // namespace qv_to_10bit
} // namespace
