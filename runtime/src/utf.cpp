// UTF-8 and UTF-16 conversion, strict in both directions.
#include "qv/utf.h"

#include <cstdint>
#include <stdexcept>

namespace qv::utfImpl {

namespace {

constexpr bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

[[noreturn]] void ToBytesFailed() { throw std::range_error("wstring_convert::to_bytes"); }
[[noreturn]] void FromBytesFailed() { throw std::range_error("wstring_convert::from_bytes"); }

void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The well-formed sequences by lead byte (the Unicode standard's table of
// well-formed UTF-8 byte sequences). Limiting the second byte's range is what
// rejects over-long forms, encoded surrogates and values above U+10FFFF.
struct Lead {
    unsigned length;        // 0: the byte never starts a sequence
    std::uint8_t secondLo;  // allowed range of the byte after the lead
    std::uint8_t secondHi;
};

constexpr Lead Classify(std::uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b < 0xC2) return {0, 0, 0};  // continuation bytes, and C0/C1 (over-long)
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};  // below A0 is over-long
    if (b == 0xED) return {3, 0x80, 0x9F};  // from A0 on it encodes a surrogate
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};  // below 90 is over-long
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};  // from 90 on it is above U+10FFFF
    return {0, 0, 0};
}

constexpr bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t u = text[i];
        if (IsLowSurrogate(u)) ToBytesFailed();
        if (IsHighSurrogate(u)) {
            if (i + 1 == n) break;  // a pair cut short by the end: dropped
            char32_t v = text[i + 1];
            if (!IsLowSurrogate(v)) ToBytesFailed();
            u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
            ++i;
        }
        PutUtf8(out, u);
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<std::uint8_t>(text[i]);
        const Lead lead = Classify(b0);
        if (lead.length == 0) FromBytesFailed();
        if (lead.length == 1) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        // Every byte present must fit before a short tail may be dropped, so
        // that "ED A0" at the end is malformed rather than merely cut short.
        const std::size_t avail = n - i;
        if (avail >= 2) {
            const auto b1 = static_cast<std::uint8_t>(text[i + 1]);
            if (b1 < lead.secondLo || b1 > lead.secondHi) FromBytesFailed();
        }
        for (std::size_t k = 2; k < lead.length && k < avail; ++k)
            if (!IsContinuation(static_cast<std::uint8_t>(text[i + k]))) FromBytesFailed();
        if (avail < lead.length) break;  // well formed so far, cut by the end: dropped

        char32_t cp = b0 & (0x7F >> lead.length);
        for (unsigned k = 1; k < lead.length; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i += lead.length;
    }
    return out;
}

}  // namespace qv::utfImpl
