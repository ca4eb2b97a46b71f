// Test-only: constant tables read at test time out of libavcodec-dev's static archive, as a
// second implementation to compare ours with. Nothing read is kept in the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace h264test {

// The bytes of `symbol` (or of a function's static `symbol`.N) in archive member `member` of
// libavcodec.a; nullopt (with the reason in *why) when the archive, the member or the symbol
// cannot be found.
std::optional<std::vector<uint8_t>> ReadLibavcodecSymbol(const std::string& member, const std::string& symbol,
                                                         std::string* why);

}  // namespace h264test
