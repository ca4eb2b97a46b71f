// Shared helpers of the tools' end-to-end tests: program paths, ports, output lines, Python peers.
#pragma once

#include <qvtest/process.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tooltest {

// Set by the build: the programs under test and the folder of the Python peers.
inline const std::string kZonecaster = QV_ZONECASTER;
inline const std::string kZonewatch = QV_ZONEWATCH;
inline const std::string kKnobview = QV_KNOBVIEW;
inline const std::string kPeers = QV_PEERS;
inline const std::string kPython = "/usr/bin/python3";

// The time at the start of every section line.
inline const std::string kTime = R"(\d\d:\d\d:\d\d\.\d{9})";

// A UDP port of 127.0.0.1 that nobody holds right now.
inline uint16_t FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        close(fd);
        throw std::runtime_error("bind");
    }
    close(fd);
    return ntohs(a.sin_port);
}

// True while somebody holds 127.0.0.1:port (our tools never share a port).
inline bool UdpPortBusy(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool busy = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0;
    close(fd);
    return busy;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Lines of `text` that match `pattern` whole.
inline std::vector<std::string> Matching(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    std::vector<std::string> out;
    for (const auto& line : Lines(text))
        if (std::regex_match(line, re)) out.push_back(line);
    return out;
}

// Waits until the child's standard output holds at least `count` lines
// matching `pattern`.
inline bool WaitForLines(const qvtest::Child& child, const std::string& pattern, std::size_t count,
                         std::chrono::milliseconds bound) {
    return qvtest::WaitFor([&] { return Matching(child.Stdout(), pattern).size() >= count; }, bound);
}

// The JSON lines a Python peer printed.
inline std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    for (const auto& line : Lines(text))
        if (!line.empty() && line[0] == '{') out.push_back(nlohmann::json::parse(line));
    return out;
}

// A peer script of the peers folder under Debian's own Python, which has
// crcmod and cbor2.
inline std::vector<std::string> Peer(const std::string& script, std::vector<std::string> args) {
    std::vector<std::string> argv{kPython, "-B", kPeers + "/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// True when nothing in the sanitizers' reports or the tool's error stream
// tells of a fault.
inline bool CleanStderr(const std::string& err) {
    return err.find("ERROR: AddressSanitizer") == std::string::npos &&
           err.find("runtime error:") == std::string::npos && err.find("LeakSanitizer") == std::string::npos &&
           err.find("ThreadSanitizer") == std::string::npos;
}

}  // namespace tooltest
