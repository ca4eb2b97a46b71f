// An independent reader of the title RLE stream, for the tests: it parses
// what consumers outside the system parse and checks the stream's rules.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qvcvitest {

using RLEBlock = std::array<uint8_t, 48>;

struct RLEStream {
    // One entry per block in stream order; empty for a transparent block.
    std::vector<std::optional<RLEBlock>> blocks;
    std::vector<int32_t> counts;
};

// Reads exactly `bytes` bytes. Fails the test when the stream breaks a rule:
// a zero or repeated-sign count, a visible block whose largest alpha is
// below 2, or bytes left over or missing.
inline RLEStream ReadRLE(const uint8_t* stream, size_t bytes)
{
    RLEStream out;
    size_t at = 0;
    while (at < bytes) {
        if (bytes - at < 4) {
            ADD_FAILURE() << "a count cut off at byte " << at;
            return out;
        }
        const uint32_t raw = stream[at] | stream[at + 1] << 8 | stream[at + 2] << 16 | uint32_t{stream[at + 3]} << 24;
        const int32_t count = static_cast<int32_t>(raw);
        at += 4;
        if (count == 0)
            ADD_FAILURE() << "a zero count at byte " << at - 4;
        if (!out.counts.empty() && (count > 0) == (out.counts.back() > 0))
            ADD_FAILURE() << "two runs of one kind in a row at byte " << at - 4;
        out.counts.push_back(count);
        if (count < 0) {
            out.blocks.insert(out.blocks.end(), static_cast<size_t>(-static_cast<int64_t>(count)), std::nullopt);
            continue;
        }
        for (int32_t i = 0; i < count; ++i) {
            if (bytes - at < 48) {
                ADD_FAILURE() << "a block cut off at byte " << at;
                return out;
            }
            RLEBlock block;
            std::memcpy(block.data(), stream + at, 48);
            at += 48;
            uint8_t lowestInverted = 255;
            for (int k = 0; k < 16; ++k)
                lowestInverted = std::min(lowestInverted, block[16 + k]);
            if (255 - lowestInverted < 2)
                ADD_FAILURE() << "a visible block with no alpha above 1 at byte " << at - 48;
            out.blocks.push_back(block);
        }
    }
    return out;
}

// A fresh stream in a buffer: first slot 0, output just behind it.
struct RLEBuffer {
    explicit RLEBuffer(size_t capacity) : bytes(capacity + 4, 0xCD)
    {
        std::memset(bytes.data(), 0, 4);
        output = bytes.data() + 4;
        count = reinterpret_cast<int*>(bytes.data());
    }
    size_t Used() const { return static_cast<size_t>(static_cast<uint8_t*>(output) - bytes.data()); }
    int32_t FirstSlot() const
    {
        int32_t v;
        std::memcpy(&v, bytes.data(), 4);
        return v;
    }
    // The stream as written, first slot included (a stream with no block
    // yet is just its first slot holding 0).
    RLEStream Read() const { return ReadRLE(bytes.data(), Used()); }

    std::vector<uint8_t> bytes;
    void* output;
    int* count;
};

}  // namespace qvcvitest
