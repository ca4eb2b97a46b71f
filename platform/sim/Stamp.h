// The frame stamp the simulated movie reader writes into each picture and
// the simulated title engine reads back.
//
// In the first line of a UYVY picture, the luma of pixels 0-7 holds the
// marker 235,16,235,16,... and pixels 8-39 hold the 32-bit frame index,
// most significant bit first, as 235 (one) or 16 (zero). Chroma stays 128.
// A picture without the marker (plain black, say) carries no stamp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qvsim {

inline constexpr int kStampPixels = 40;
inline constexpr std::size_t kStampBytes = kStampPixels * 2;

// line must hold at least kStampBytes bytes.
void WriteStamp(std::uint8_t* line, std::uint32_t index);
std::optional<std::uint32_t> ReadStamp(const std::uint8_t* line, std::size_t bytes);

// 64-bit FNV-style hash over the bytes, eight at a time.
std::uint64_t Digest(const void* data, std::size_t bytes, std::uint64_t seed = 0xCBF29CE484222325ull);

} // namespace qvsim
