// The one exception type of the tool library: bad values and impossible states.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace util {

// Thrown for every bad-value report and every impossible state the tool
// library detects. It carries only its text; what() returns it. The program
// shell prints it as "Shell: fatal error: <text>".
class Panic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // Throws a Panic carrying `text`; never returns.
    [[noreturn]] static void Fatal(const std::string& text) { throw Panic(text); }
    [[noreturn]] static void Fatal(const char* text) { throw Panic(text); }
    [[noreturn]] static void Fatal(std::string_view text) { throw Panic(std::string(text)); }
};

}  // namespace util
