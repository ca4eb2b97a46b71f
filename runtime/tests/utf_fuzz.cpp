// Fuzz target: any bytes through both UTF conversions, each checked against
// the C library's iconv and against the other direction.
#include "qv/utf.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

struct Converted {
    bool malformed = false;
    std::string out;
    std::string tail;  // what iconv left as incomplete at the end
};

Converted Iconv(iconv_t cd, std::string_view input) {
    Require(cd != reinterpret_cast<iconv_t>(-1));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    Converted c;
    c.out.assign(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* at = c.out.data();
    std::size_t outLeft = c.out.size();
    if (iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno == EILSEQ) c.malformed = true;
        else Require(errno == EINVAL);
    }
    c.out.resize(c.out.size() - outLeft);
    c.tail.assign(in, inLeft);
    return c;
}

// What iconv makes of the whole input: the converted bytes, or nothing when
// it meets a malformed sequence. iconv calls any unfinished tail incomplete
// (EINVAL), even one no byte could complete (a lead byte of the old five-
// and six-byte forms), so a tail counts as cut short only when some
// continuation makes it a sequence iconv takes.
std::optional<std::string> Peer(iconv_t cd, std::string_view input, bool fromUtf8) {
    const Converted whole = Iconv(cd, input);
    if (whole.malformed) return std::nullopt;
    if (whole.tail.empty()) return whole.out;
    // Continuations: every second-byte range of UTF-8, or a low surrogate.
    static const std::string kUtf8Ends[] = {"\x80", "\x90", "\xA0", "\x80\x80", "\x90\x80", "\xA0\x80",
                                            "\x80\x80\x80", "\x90\x80\x80", "\xA0\x80\x80"};
    static const std::string kUtf16Ends[] = {std::string("\x00\xDC", 2)};
    const std::span<const std::string> ends =
        fromUtf8 ? std::span<const std::string>(kUtf8Ends) : std::span<const std::string>(kUtf16Ends);
    bool completes = false;
    for (const std::string& end : ends) {
        const Converted c = Iconv(cd, whole.tail + end);
        completes = completes || (!c.malformed && c.tail.empty());
    }
    if (!completes) return std::nullopt;
    return whole.out;
}

std::string Bytes(std::u16string_view units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

void FromUtf8(std::string_view input) {
    std::optional<std::u16string> ours;
    try {
        ours = qv::utfImpl::utf8_to_utf16(input);
    } catch (const std::range_error& e) {
        Require(std::strcmp(e.what(), "wstring_convert::from_bytes") == 0);
    }
    static const iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    const std::optional<std::string> peer = Peer(cd, input, true);
    Require(ours.has_value() == peer.has_value());
    if (!ours) return;
    Require(Bytes(*ours) == *peer);
    // Back again: what was converted, which is the input up to a dropped tail.
    const std::string back = qv::utfImpl::utf16_to_utf8(*ours);
    Require(input.substr(0, back.size()) == back && input.size() - back.size() < 4);
}

void FromUtf16(std::string_view input) {
    std::u16string units(input.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<std::uint8_t>(input[2 * i]) |
                                         static_cast<std::uint8_t>(input[2 * i + 1]) << 8);
    std::optional<std::string> ours;
    try {
        ours = qv::utfImpl::utf16_to_utf8(units);
    } catch (const std::range_error& e) {
        Require(std::strcmp(e.what(), "wstring_convert::to_bytes") == 0);
    }
    static const iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    const std::optional<std::string> peer = Peer(cd, std::string_view(input.data(), units.size() * 2), false);
    Require(ours.has_value() == peer.has_value());
    if (!ours) return;
    Require(*ours == *peer);
    const std::u16string back = qv::utfImpl::utf8_to_utf16(*ours);
    Require(std::u16string_view(units).substr(0, back.size()) == back && units.size() - back.size() <= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so reading past the text is caught.
    const std::string input(reinterpret_cast<const char*>(data), size);
    FromUtf8(input);
    FromUtf16(input);
    return 0;
}
