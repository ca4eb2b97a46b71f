// Parsing property values from text.
#include "util/FromString.h"

#include "AtomicValue.h"

#include <charconv>
#include <string>

namespace util {

namespace {

template <class T>
bool ParseInteger(std::string_view text, void* dest) {
    T value{};
    // from_chars takes exactly the form wanted: decimal digits, a '-' only
    // for signed types, no '+' or blanks, stop at the first non-digit, and
    // out of range refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc{}) return false;
    detail::Store<T>(dest, value);
    return true;
}

template <class T>
bool ParseFloat(std::string_view text, void* dest) {
    const std::string s(text);
    size_t used = 0;
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = std::stof(s, &used);
    else
        value = std::stod(s, &used);
    detail::Store<T>(dest, value);
    return used == s.size();
}

}  // namespace

template <>
bool as<bool, xFromString>(xFromString from, uint8_t type, void* dest) {
    if (type > static_cast<uint8_t>(VType::String)) return false;
    const std::string_view text = from.text;
    return detail::WithType(static_cast<VType>(type), [&](auto tag) -> bool {
        using T = typename decltype(tag)::type;
        if constexpr (std::is_same_v<T, bool>) {
            const bool isTrue = text == "true";
            detail::Store<bool>(dest, isTrue);
            return isTrue || text == "false";
        } else if constexpr (std::is_integral_v<T>) {
            return ParseInteger<T>(text, dest);
        } else if constexpr (std::is_floating_point_v<T>) {
            return ParseFloat<T>(text, dest);
        } else if constexpr (std::is_same_v<T, std::string>) {
            static_cast<std::string*>(dest)->assign(text);
            return true;
        } else {
            return false;
        }
    });
}

}  // namespace util
