// Test-side helpers of the block VLC tests: seeded blocks with exact
// numbers of levels, a plain bit list, and JPEG stuffing written apart from
// the coders.
#pragma once

#include "qv_codec/qv_codec_block_constants.h"

#include <cstdint>
#include <random>
#include <vector>

namespace qv_codec_test {

struct Block {
    alignas(64) int16_t c[64];
};

// 1 + the zig-zag position of the last non-zero AC (1 when there is none).
inline uint32_t levels_of(const int16_t* b)
{
    // Starts at 1 to count the DC, whose value is never looked at. With the last non-zero AC at
    // scan position 5 the result is 6.
    uint32_t n = 1;
    for (uint32_t k = 1; k < 64; ++k)
        if (b[QuovantSoftware::codec::ReorderTable[k]] != 0)
            n = k + 1;
    return n;
}

enum class BlockShape { sparse, dense, long_runs, last_position, dc_only, extremes };
// Has to list every enumerator by hand; a shape added above is not picked up here by itself.
inline constexpr BlockShape kShapes[] = {BlockShape::sparse,        BlockShape::dense,   BlockShape::long_runs,
                                         BlockShape::last_position, BlockShape::dc_only, BlockShape::extremes};

// AC within +-acMax; DC set separately by the caller.
inline void random_ac(int16_t* b, BlockShape shape, std::mt19937_64& rng, int acMax = 1023)
{
    // acMax must be at least 1, or the first range is empty and the leading-zero count below
    // undefined.
    std::uniform_int_distribution<int> mag(1, acMax), size(1, 10), pct(0, 99);
    auto value = [&] {
        // Every size equally often, not only the large ones.
        const int s = std::min(size(rng), 32 - __builtin_clz(static_cast<unsigned>(acMax)));
        // The size cap keeps lo within acMax; for 1000, size 10 gives 512 to 1000. As sizes end at
        // 10, these values never exceed 1023, whatever acMax is.
        const int lo = 1 << (s - 1), hi = std::min((1 << s) - 1, acMax);
        int v = std::uniform_int_distribution<int>(lo, hi)(rng);
        return static_cast<int16_t>(pct(rng) < 50 ? -v : v);
    };
    // Clears the AC first, since the shapes only set positions. The DC is left alone.
    for (int k = 1; k < 64; ++k)
        b[QuovantSoftware::codec::ReorderTable[k]] = 0;
    switch (shape) {
    case BlockShape::sparse:
        for (int k = 1; k < 64; ++k)
            if (pct(rng) < 12)
                b[QuovantSoftware::codec::ReorderTable[k]] = value();
        break;
    case BlockShape::dense:
        for (int k = 1; k < 64; ++k)
            if (pct(rng) < 85)
                b[QuovantSoftware::codec::ReorderTable[k]] = value();
        break;
    case BlockShape::long_runs: {
        // A step of g leaves g - 1 zeros between values, up to 47, well over the 15 that one JPEG
        // run/size symbol can hold.
        int k = std::uniform_int_distribution<int>(1, 20)(rng);
        while (k < 64) {
            b[QuovantSoftware::codec::ReorderTable[k]] = value();
            k += std::uniform_int_distribution<int>(1, 48)(rng);
        }
        break;
    }
    case BlockShape::last_position:
        // value() is never zero, so levels_of gives 64 for this shape.
        b[QuovantSoftware::codec::ReorderTable[63]] = value();
        if (pct(rng) < 50)
            b[QuovantSoftware::codec::ReorderTable[std::uniform_int_distribution<int>(1, 62)(rng)]] = value();
        break;
    case BlockShape::dc_only: break;
    case BlockShape::extremes:
        for (int k = 1; k < 64; ++k)
            if (pct(rng) < 30)
                b[QuovantSoftware::codec::ReorderTable[k]] = static_cast<int16_t>(pct(rng) < 50 ? -acMax : acMax);
        break;
    }
    (void)mag;
}

// Bits in stream order.
struct Bits {
    // One element per bit, each 0 or 1.
    std::vector<uint8_t> v;
    // Highest of the n bits first, so leading zeros count: put(0b0101, 4) appends 0, 1, 0, 1. n
    // may be 0 to 32.
    void put(uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            v.push_back((value >> i) & 1);
    }
    // Whole bytes, the last one completed with pad bits.
    std::vector<uint8_t> bytes(int pad = 0) const
    {
        // Rounds up: 11 bits make two bytes, the last five bits taken from pad, which must be 0 or
        // 1.
        std::vector<uint8_t> out((v.size() + 7) / 8, 0);
        for (size_t i = 0; i < out.size() * 8; ++i) {
            const int bit = i < v.size() ? v[i] : pad;
            out[i / 8] |= static_cast<uint8_t>(bit << (7 - i % 8));
        }
        return out;
    }
    // The inverse of bytes(). numBits drops the padding and must not exceed eight times the byte
    // count.
    static Bits of_bytes(const std::vector<uint8_t>& bytes, size_t numBits)
    {
        Bits b;
        for (size_t i = 0; i < numBits; ++i)
            b.v.push_back((bytes[i / 8] >> (7 - i % 8)) & 1);
        return b;
    }
};

// Follows each FF with a zero byte, as JPEG entropy-coded data requires: 12 FF 34 becomes 12 FF 00
// 34.
inline std::vector<uint8_t> stuff(const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> out;
    for (uint8_t b : in) {
        out.push_back(b);
        if (b == 0xFF)
            out.push_back(0);
    }
    return out;
}

// Drops the byte after each FF without looking at its value, so the input must hold stuffed data
// only, no markers. An FF in last place is kept and ends the loop.
inline std::vector<uint8_t> unstuff(const uint8_t* p, size_t n)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(p[i]);
        if (p[i] == 0xFF)
            ++i;
    }
    return out;
}

} // namespace qv_codec_test
