// The 16-byte identifiers of classes and interfaces, and their text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

// UTF-8 text as the runtime passes it around.
typedef std::string qvstring;

// Data1..Data3 are numbers in host byte order; the text form shows their
// values, never their bytes in memory.
struct _GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
static_assert(sizeof(_GUID) == 16, "a GUID is 16 bytes on every side of a module boundary");

typedef _GUID GUID;
typedef GUID IID;
typedef GUID CLSID;

// Whole 16-byte comparison. Written field by field so that it stays a
// constant expression; it compares exactly the bytes memcmp would.
constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

// Two distinct all-zero objects. Each module carries its own copies, so the
// address of IID_NULL tells a module which file it was loaded from.
extern const GUID GUID_NULL;
extern const IID IID_NULL;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case, always 38 characters.
std::string guid_to_string(const GUID& guid);
qvstring guid_to_qvstring(const GUID& guid);

namespace guid_parse {
namespace details {

inline constexpr std::size_t short_guid_form_length = 36;  // without braces
inline constexpr std::size_t long_guid_form_length = 38;   // with braces

constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr std::uint32_t hex_field(std::string_view text, std::size_t at, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int d = hex_digit(text[at + i]);
        if (d < 0) throw std::invalid_argument("GUID text holds a character that is not a hexadecimal digit");
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return value;
}

// Reads the 36-character form, or the 38-character form in braces; digits of
// either case. Anything else throws std::invalid_argument (at compile time
// when used as a literal).
constexpr GUID make_guid(std::string_view text) {
    if (text.size() == long_guid_form_length) {
        if (text.front() != '{' || text.back() != '}')
            throw std::invalid_argument("GUID text of 38 characters must be enclosed in braces");
        text = text.substr(1, short_guid_form_length);
    } else if (text.size() != short_guid_form_length) {
        throw std::invalid_argument("GUID text must have 36 or 38 characters");
    }
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        throw std::invalid_argument("GUID text needs hyphens between the groups 8-4-4-4-12");
    GUID g{};
    g.Data1 = hex_field(text, 0, 8);
    g.Data2 = static_cast<std::uint16_t>(hex_field(text, 9, 4));
    g.Data3 = static_cast<std::uint16_t>(hex_field(text, 14, 4));
    g.Data4[0] = static_cast<std::uint8_t>(hex_field(text, 19, 2));
    g.Data4[1] = static_cast<std::uint8_t>(hex_field(text, 21, 2));
    for (std::size_t i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<std::uint8_t>(hex_field(text, 24 + 2 * i, 2));
    return g;
}

}  // namespace details

namespace literals {
consteval GUID operator""_guid(const char* text, std::size_t size) {
    return details::make_guid(std::string_view(text, size));
}
}  // namespace literals

}  // namespace guid_parse

}  // namespace qv
