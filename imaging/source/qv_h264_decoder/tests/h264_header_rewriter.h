// Test-side rewriter of the slice headers of a CAVLC stream: disable_deblocking_filter_idc and
// the filter offsets chosen per slice, for the cases x264 cannot write (idc 2). The header's
// other fields come from ffmpeg's trace_headers, the header is written again by the test-side
// header writer, and the slice data follows bit for bit, shifted to the new header's end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace h264test {

struct FilterChoice {
    uint64_t idc = 0;
    int64_t alphaDiv2 = 0;
    int64_t betaDiv2 = 0;
};

struct RewrittenStream {
    std::vector<uint8_t> stream;
    std::vector<size_t> packetSizes;
    std::string error;  // empty on success
};

// file holds stream, cut into packets as packetSizes says; choose gets each slice's index in
// stream order. Only CAVLC I slices without reference marking operations are taken.
RewrittenStream RewriteSliceFilters(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                    const std::vector<size_t>& packetSizes,
                                    const std::function<FilterChoice(size_t slice)>& choose);

}  // namespace h264test
