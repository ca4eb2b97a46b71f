// Reading the numeric URL parameters of the endpoints.
#include "Param.h"

#include "util/Panic.h"

#include <exception>
#include <string>
#include <string_view>

namespace util::io::detail {

void TakeUnsigned(URL* url, const char* name, unsigned& value) {
    if (url == nullptr) return;
    std::string_view text;
    bool present = false;
    for (const auto& [key, given] : url->parameters)
        if (key == name) {
            text = given;
            present = true;
            break;
        }
    if (!present) return;
    bool whole = false;
    unsigned number = value;
    try {
        whole = url->Find(name, number);
    } catch (const std::exception&) {
        whole = false;
    }
    if (!whole) {
        // Find has consumed it either way; say which one was bad.
        Panic::Fatal("invalid parameter: " + std::string(name) + "=" + std::string(text));
    }
    value = number;
}

}  // namespace util::io::detail
