// Test-side reader of ffmpeg's trace_headers output.
#include "h264_trace_headers.h"

#include <regex>
#include <sstream>

#include "qv_test_system/codec_fixture.h"

namespace h264test {

// Works line by line: a line without the filter's log prefix is skipped, a "Packet:" line moves
// the packet count on, a field line goes to the newest section, and other text opens a new
// section.
std::vector<TraceSection> TraceHeaders(const std::filesystem::path& file, std::string* error) {
    // The trace is ffmpeg's log: its standard error is the entry.
    qvts::FixtureCommand command;
    // The filter writes its trace at info level, so a lower log level would leave nothing to
    // parse.
    command.stages = {{"ffmpeg", "-nostdin", "-nostats", "-hide_banner", "-loglevel", "info", "-i", "{in0}", "-c:v",
                       "copy", "-bsf:v", "trace_headers", "-f", "null", "-"}};
    command.inputs = {file};
    command.extension = "trace";
    command.mergeStderr = true;
    const qvts::CachedFile r = qvts::CachedFixture(command);
    std::vector<TraceSection> sections;
    if (!r.ok()) {
        if (error)
            *error = r.error;
        return sections;
    }
    static const std::regex prefix(R"(^\[trace_headers @ 0x[0-9a-f]+\] (.*)$)");
    // For example "40 offset_for_ref_frame[1] 00101 = -2" gives position 40, index {1}, length 5
    // (the count of binary digits) and value -2.
    static const std::regex field(R"(^(\d+)\s+([A-Za-z0-9_]+)((?:\[\d+\])*)\s+([01]+) = (-?\d+)$)");
    static const std::regex subscript(R"(\[(\d+)\])");
    std::istringstream lines(std::string(r.bytes.begin(), r.bytes.end()));
    std::string line;
    size_t packets = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, prefix))
            continue;
        const std::string body = m[1].str();
        if (body.rfind("Packet:", 0) == 0) {
            ++packets;
            continue;
        }
        if (packets == 0)
            continue;
        std::smatch f;
        if (std::regex_match(body, f, field)) {
            // A field ahead of the first heading has no section to join, and back() on an empty
            // vector is undefined.
            if (sections.empty())
                continue;
            TraceField tf;
            tf.position = std::stoll(f[1].str());
            tf.name = f[2].str();
            const std::string subs = f[3].str();
            for (std::sregex_iterator it(subs.begin(), subs.end(), subscript), end; it != end; ++it)
                tf.index.push_back(std::stoi((*it)[1].str()));
            tf.length = unsigned(f[4].str().size());
            tf.value = std::stoll(f[5].str());
            sections.back().fields.push_back(tf);
        } else {
            TraceSection s;
            s.kind = body;
            s.packet = packets - 1;
            sections.push_back(s);
        }
    }
    return sections;
}

// For 65 00 00 03 01 and at = 5 the 03 is skipped, so four bytes count and the result is 32. An at
// past the end counts the whole unit.
int64_t RbspBitsBefore(const uint8_t* unit, size_t size, size_t at) {
    int64_t bytes = 0;
    for (size_t i = 0, zeros = 0; i < at && i < size; ++i) {
        if (zeros >= 2 && unit[i] == 3) {
            // The run of zeros starts afresh after a dropped byte, so in 00 00 03 00 00 03 both 03
            // bytes are dropped.
            zeros = 0;
            continue;
        }
        ++bytes;
        zeros = unit[i] == 0 ? zeros + 1 : 0;
    }
    return 8 * bytes;
}

}  // namespace h264test
