// Reading the process environment as text.
#pragma once

#include <string>

namespace util {

class Environment {
public:
    Environment() = delete;

    // The value of the variable `name`; empty when it is unset or set to
    // the empty text (the two are not told apart).
    static std::string GetVar(const char* name);
};

}  // namespace util
