// Reading the process environment as text.
#include "util/Environment.h"

#include <cstdlib>

namespace util {

std::string Environment::GetVar(const char* name) {
    const char* value = name ? std::getenv(name) : nullptr;
    return value ? std::string(value) : std::string();
}

}  // namespace util
