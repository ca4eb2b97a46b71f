// Frame stamps and picture digests.
#include "Stamp.h"

#include <cstring>

namespace qvsim {

namespace {
// Writes and reads a frame index as bright and dark luma bytes, and hashes picture data.
// WriteStamp and ReadStamp must agree on these two levels, since the reader compares exactly and
// rejects any other value.
constexpr std::uint8_t kOne = 235;
constexpr std::uint8_t kZero = 16;
} // namespace

void WriteStamp(std::uint8_t* line, std::uint32_t index)
{
    for (int p = 0; p < kStampPixels; ++p) {
        // Pixel 8 takes bit 31 and pixel 39 bit 0, so index 5 makes pixels 37 and 39 bright and 38
        // dark.
        bool one = p < 8 ? (p % 2 == 0) : ((index >> (31 - (p - 8))) & 1u) != 0;
        line[2 * p] = 128;
        line[2 * p + 1] = one ? kOne : kZero;
    }
}

std::optional<std::uint32_t> ReadStamp(const std::uint8_t* line, std::size_t bytes)
{
    if (line == nullptr || bytes < kStampBytes)
        return std::nullopt;
    for (int p = 0; p < 8; ++p)
        if (line[2 * p + 1] != ((p % 2 == 0) ? kOne : kZero))
            return std::nullopt;
    std::uint32_t index = 0;
    for (int p = 8; p < kStampPixels; ++p) {
        std::uint8_t y = line[2 * p + 1];
        if (y != kOne && y != kZero)
            return std::nullopt;
        index = index << 1 | (y == kOne ? 1u : 0u);
    }
    return index;
}

std::uint64_t Digest(const void* data, std::size_t bytes, std::uint64_t seed)
{
    // Word at a time: a whole picture per frame must stay cheap.
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t h = seed;
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        // The word is read in the machine's byte order, so digests compare only between machines
        // of the same order. memcpy allows data at any alignment.
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
    }
    for (; i < bytes; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

} // namespace qvsim
