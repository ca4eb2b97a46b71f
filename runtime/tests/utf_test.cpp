// UTF-8/UTF-16 conversion against the C library's iconv(3).
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <iconv.h>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "qv/utf.h"

namespace {

using qv::utfImpl::utf16_to_utf8;
using qv::utfImpl::utf8_to_utf16;
using namespace std::string_view_literals;

// What iconv made of the input, and why it stopped (0: it converted all).
struct IconvResult {
    std::string out;
    int error = 0;
};

IconvResult Iconv(const char* from, const char* to, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    IconvResult r;
    std::string out(in.size() * 4 + 16, '\0');
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) r.error = errno;
    iconv_close(cd);
    out.resize(out.size() - ol);
    r.out = std::move(out);
    return r;
}

std::string Utf16LeBytes(std::u16string_view units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

std::u16string Utf16FromLeBytes(std::string_view bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                       static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    return units;
}

std::string Utf32LeBytes(const std::vector<char32_t>& cps) {
    std::string bytes;
    for (char32_t cp : cps)
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>((cp >> (8 * k)) & 0xFF);
    return bytes;
}

std::string Hex(std::string_view bytes) {
    std::string s;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        s += b;
    }
    return s;
}

// Random text of every plane, code point by code point, turned into both
// encodings by iconv from UTF-32; the boundaries of every length step ride
// along in each text.
TEST(Utf, RandomTextOfEveryPlaneMatchesIconv) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::vector<char32_t> boundaries = {0x0,    0x7F,   0x80,    0x7FF,   0x800,   0xD7FF, 0xE000,
                                              0xFEFF, 0xFFFD, 0xFFFF,  0x10000, 0x10FFFF, 0x1F600};
    for (int round = 0; round < 300; ++round) {
        std::vector<char32_t> cps = boundaries;
        std::shuffle(cps.begin(), cps.end(), rng);
        const int n = std::uniform_int_distribution<int>(0, 64)(rng);
        for (int i = 0; i < n; ++i) {
            const char32_t plane = std::uniform_int_distribution<char32_t>(0, 16)(rng);
            char32_t cp = plane << 16 | std::uniform_int_distribution<char32_t>(0, 0xFFFF)(rng);
            if (round % 4 == 0) cp = std::uniform_int_distribution<char32_t>(0, 0x7FF)(rng);  // dense short forms
            if (cp >= 0xD800 && cp <= 0xDFFF) cp -= 0x800;  // surrogates are no code points
            cps.push_back(cp);
        }
        const std::string utf32 = Utf32LeBytes(cps);
        const IconvResult utf8 = Iconv("UTF-32LE", "UTF-8", utf32);
        const IconvResult utf16 = Iconv("UTF-32LE", "UTF-16LE", utf32);
        ASSERT_EQ(utf8.error, 0);
        ASSERT_EQ(utf16.error, 0);
        const std::u16string units = Utf16FromLeBytes(utf16.out);
        ASSERT_EQ(utf8_to_utf16(utf8.out), units) << Hex(utf8.out);
        ASSERT_EQ(utf16_to_utf8(units), utf8.out) << Hex(utf16.out);
    }
    EXPECT_EQ(utf8_to_utf16(""), u"");
    EXPECT_EQ(utf16_to_utf8(u""), "");
}

enum class Outcome { Converts, Throws };

// UTF-8 input. iconv's verdict is checked alongside: EILSEQ for a malformed
// sequence, EINVAL for one cut short by the end of the input.
struct Utf8Case {
    std::string_view in;
    Outcome outcome;
    std::u16string_view out;  // when it converts
    int iconvError;
};

const Utf8Case kUtf8Cases[] = {
    {"\xF0\x9F\x98\x80", Outcome::Converts, u"\xD83D\xDE00", 0},
    {"\xEF\xBB\xBF" "a", Outcome::Converts, u"\xFEFF" "a", 0},  // a byte-order mark is kept
    {"a\0b"sv, Outcome::Converts, u"a\0b"sv, 0},
    {"\xC3", Outcome::Converts, u"", EINVAL},  // cut short: dropped
    {"ab\xE2\x82", Outcome::Converts, u"ab", EINVAL},
    {"\xF0\x9F\x98", Outcome::Converts, u"", EINVAL},
    {"\xF4\x8F\xBF", Outcome::Converts, u"", EINVAL},
    {"\xC3\x41", Outcome::Throws, u"", EILSEQ},  // missing continuation byte
    {"\xE2\x41\x82", Outcome::Throws, u"", EILSEQ},
    {"\xF0\x9F\x41\x80", Outcome::Throws, u"", EILSEQ},
    {"\x80", Outcome::Throws, u"", EILSEQ},  // continuation byte where a sequence starts
    {"a\xBF", Outcome::Throws, u"", EILSEQ},
    {"\xC0\x80", Outcome::Throws, u"", EILSEQ},  // over-long forms
    {"\xC1\xBF", Outcome::Throws, u"", EILSEQ},
    {"\xE0\x9F\xBF", Outcome::Throws, u"", EILSEQ},
    {"\xF0\x8F\xBF\xBF", Outcome::Throws, u"", EILSEQ},
    {"\xED\xA0\x80", Outcome::Throws, u"", EILSEQ},  // encoded surrogates
    {"\xED\xBF\xBF", Outcome::Throws, u"", EILSEQ},
    {"\xED\xB0\x80", Outcome::Throws, u"", EILSEQ},
    {"\xF4\x90\x80\x80", Outcome::Throws, u"", EILSEQ},  // above U+10FFFF
    {"\xF5\x80\x80\x80", Outcome::Throws, u"", EILSEQ},
    {"\xF8\x88\x80\x80\x80", Outcome::Throws, u"", EILSEQ},
    {"\xFF", Outcome::Throws, u"", EILSEQ},
    // A short tail that no well-formed sequence starts with is malformed,
    // cut or not; iconv only sees that the end came first.
    {"\xED\xA0", Outcome::Throws, u"", EINVAL},
    {"\xE0\x80", Outcome::Throws, u"", EINVAL},
    {"\xF4\x90", Outcome::Throws, u"", EINVAL},
    {"\xC0", Outcome::Throws, u"", EILSEQ},
};

TEST(Utf, Utf8EdgesAndMalformedInput) {
    for (const Utf8Case& c : kUtf8Cases) {
        SCOPED_TRACE(Hex(c.in));
        const IconvResult oracle = Iconv("UTF-8", "UTF-16LE", c.in);
        EXPECT_EQ(oracle.error, c.iconvError);
        if (c.outcome == Outcome::Converts) {
            EXPECT_EQ(utf8_to_utf16(c.in), c.out);
            EXPECT_EQ(Utf16FromLeBytes(oracle.out), c.out);
            continue;
        }
        try {
            utf8_to_utf16(c.in);
            ADD_FAILURE() << "malformed input converted";
        } catch (const std::range_error& e) {
            EXPECT_STREQ(e.what(), "wstring_convert::from_bytes");
        }
    }
}

struct Utf16Case {
    std::u16string_view in;
    Outcome outcome;
    std::string_view out;
    int iconvError;
};

const Utf16Case kUtf16Cases[] = {
    {u"\u00E9", Outcome::Converts, "\xC3\xA9", 0},
    {u"\xD83D\xDE00", Outcome::Converts, "\xF0\x9F\x98\x80", 0},
    {u"\xDBFF\xDFFF", Outcome::Converts, "\xF4\x8F\xBF\xBF", 0},
    {u"\xFEFF", Outcome::Converts, "\xEF\xBB\xBF", 0},  // no mark is written or removed
    {u"a\0b"sv, Outcome::Converts, "a\0b"sv, 0},
    {u"ab\xD83D", Outcome::Converts, "ab", EINVAL},  // a pair cut short: dropped
    {u"\xDC00", Outcome::Throws, "", EILSEQ},        // lone low surrogate
    {u"a\xDFFF" "b", Outcome::Throws, "", EILSEQ},
    {u"\xD800" "A", Outcome::Throws, "", EILSEQ},  // high followed by no low one
    {u"\xD800\xD800\xDC00", Outcome::Throws, "", EILSEQ},
};

TEST(Utf, Utf16EdgesAndUnpairedSurrogates) {
    for (const Utf16Case& c : kUtf16Cases) {
        const std::string le = Utf16LeBytes(c.in);
        SCOPED_TRACE(Hex(le));
        const IconvResult oracle = Iconv("UTF-16LE", "UTF-8", le);
        EXPECT_EQ(oracle.error, c.iconvError);
        if (c.outcome == Outcome::Converts) {
            EXPECT_EQ(utf16_to_utf8(c.in), c.out);
            EXPECT_EQ(oracle.out, c.out);
            continue;
        }
        try {
            utf16_to_utf8(c.in);
            ADD_FAILURE() << "unpaired surrogate converted";
        } catch (const std::range_error& e) {
            EXPECT_STREQ(e.what(), "wstring_convert::to_bytes");
        }
    }
}

}  // namespace
