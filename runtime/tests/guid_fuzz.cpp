// Fuzz target: any text through the GUID text reader, checked against a
// reader of our own written from the form, and through the writer and back.
#include "qv/guid.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", optionally in braces.
bool WellFormed(std::string_view text) {
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}') return false;
        text = text.substr(1, 36);
    }
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string Expected(std::string_view text) {
    std::string braced = text.size() == 36 ? "{" + std::string(text) + "}" : std::string(text);
    for (char& c : braced) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return braced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so reading past the text is caught.
    const std::string text(reinterpret_cast<const char*>(data), size);
    qv::GUID guid{};
    bool parsed = false;
    try {
        guid = qv::guid_parse::details::make_guid(text);
        parsed = true;
    } catch (const std::invalid_argument&) {
    }
    Require(parsed == WellFormed(text));
    if (!parsed) return 0;
    // The writer gives the canonical form of what was read, and reading
    // that gives the same sixteen bytes.
    const std::string written = qv::guid_to_string(guid);
    Require(written == Expected(text));
    Require(qv::guid_parse::details::make_guid(written) == guid);
    return 0;
}
