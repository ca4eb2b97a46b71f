// Independent peers the tests check our bytes against: Python and tshark.
#pragma once

#include <gtest/gtest.h>
#include <qvtest/process.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tstest {

// Debian's own interpreter: the one that has python3-crcmod.
inline constexpr const char* kPython = "/usr/bin/python3";

// Runs a Python script with `input` on standard input and returns what it
// printed; a failing script fails the test.
inline std::string RunPython(const std::string& script, const std::string& input = {}) {
    qvtest::RunOptions options;
    options.input = input;
    options.timeout = std::chrono::seconds(60);
    const qvtest::RunResult r = qvtest::Run({kPython, "-c", script}, options);
    EXPECT_EQ(r.exitCode, 0) << "python failed: " << r.err;
    return r.out;
}

inline std::string Hex(const unsigned char* data, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

inline std::string Hex(const std::vector<unsigned char>& bytes) {
    return Hex(bytes.data(), bytes.size());
}

// "93 F0 0D" -> bytes.
inline std::vector<unsigned char> Bytes(const std::string& spaced) {
    std::vector<unsigned char> out;
    std::string digits;
    for (char c : spaced)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Splits text into its lines.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace tstest
