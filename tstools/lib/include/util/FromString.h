// Parsing a property value from its text form.
#pragma once

#include <cstdint>
#include <string_view>

namespace util {

// Tag of a conversion from text: the text to convert.
struct xFromString {
    std::string_view text;
};

template <class R, class From>
R as(From from, uint8_t type, void* dest);

// Parses text as a value of the VType code `type` into dest, which must be
// the bound variable's type, suitably aligned; integers and floats are stored
// atomically at their own width.
//   Bool      "true" stores true; anything else stores false and succeeds
//             only for exactly "false".
//   integers  decimal; one leading '-' for the signed codes only; no '+',
//             blank or prefix; stops at the first non-digit ("12abc" is 12);
//             no digit or a value out of range fails and leaves dest alone.
//   Float,    the standard string-to-float conversion: the value is stored
//   Double    whenever one is found, and success needs the whole text
//             ("1.5x" stores 1.5 and fails). No number at all throws
//             std::invalid_argument, a value out of range std::out_of_range,
//             with the text "stof" or "stod".
//   String    assigned to the std::string at dest; always succeeds.
// The range codes and unknown codes are refused: false, dest untouched.
template <>
bool as<bool, xFromString>(xFromString from, uint8_t type, void* dest);

}  // namespace util
