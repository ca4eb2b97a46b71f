// Test-side reader of ffmpeg's trace_headers output: the header fields of every NAL unit of a
// stream, as ffmpeg's own parser decoded them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace h264test {

struct TraceField {
    int64_t position = 0;     // bit position from the NAL header byte, emulation prevention removed
    unsigned length = 0;      // coded length in bits
    std::string name;         // without the subscripts
    std::vector<int> index;   // the subscripts: [i] or [i][j]
    int64_t value = 0;
};

struct TraceSection {
    std::string kind;  // "Sequence Parameter Set", "Slice Header", "Picture Timing", ...
    std::vector<TraceField> fields;
    size_t packet = 0;  // index of the packet it belongs to
};

// Runs `ffmpeg -i <file> -c:v copy -bsf:v trace_headers -f null -` and returns the sections of
// the packets in order (the extradata dump in front of them is left out). Empty on failure,
// with the reason in *error.
std::vector<TraceSection> TraceHeaders(const std::filesystem::path& file, std::string* error);

// The bits of the RBSP bytes whole before byte at of unit (from its NAL header byte on, as the
// trace's positions count them): emulation prevention bytes take no bits.
int64_t RbspBitsBefore(const uint8_t* unit, size_t size, size_t at);

}  // namespace h264test
