// Conversion between the runtime's UTF-8 text and UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace qv::utfImpl {

// Whole text, NULs included; a byte-order mark is converted like any other
// character. A lone low surrogate, or a high surrogate followed by anything
// but a low one, throws std::range_error("wstring_convert::to_bytes"). A
// high surrogate as the very last unit is dropped.
std::string utf16_to_utf8(std::u16string_view text);

// Whole text, NULs included; a byte-order mark is kept. A malformed sequence
// (stray continuation byte, missing continuation byte, over-long form,
// encoded surrogate, value above U+10FFFF, a byte that never starts a
// sequence) throws std::range_error("wstring_convert::from_bytes"). A
// sequence that is well formed so far but cut short by the end of the text
// is dropped.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace qv::utfImpl
