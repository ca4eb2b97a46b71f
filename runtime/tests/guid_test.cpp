// GUID text form against libuuid, and the parser that reads it back.
#include <gtest/gtest.h>
#include <uuid/uuid.h>

#include <cstring>
#include <random>
#include <regex>

#include "qv/guid.h"

namespace {

using namespace qv::guid_parse::literals;

// Fills all sixteen bytes from two draws of the generator. The static_assert makes sure that the
// two copies cover the structure exactly, with no byte left unset or written past its end.
qv::GUID RandomGuid(std::mt19937_64& rng) {
    qv::GUID g;
    std::uint64_t a = rng(), b = rng();
    static_assert(sizeof g == sizeof a + sizeof b);
    std::memcpy(reinterpret_cast<unsigned char*>(&g), &a, sizeof a);
    std::memcpy(reinterpret_cast<unsigned char*>(&g) + sizeof a, &b, sizeof b);
    return g;
}

// libuuid reads its 16 bytes in network order: Data1..Data3 go in big-endian.
std::string LibuuidText(const qv::GUID& g) {
    uuid_t bytes;
    // The shifts are 24, 16, 8 and 0, so a Data1 of 0x12345678 is stored as 12 34 56 78 whatever
    // the byte order of the machine.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(g.Data1 >> (24 - 8 * i));
    bytes[4] = static_cast<unsigned char>(g.Data2 >> 8);
    bytes[5] = static_cast<unsigned char>(g.Data2);
    bytes[6] = static_cast<unsigned char>(g.Data3 >> 8);
    bytes[7] = static_cast<unsigned char>(g.Data3);
    // Data4 is already a row of bytes and has no order to turn round.
    std::memcpy(bytes + 8, g.Data4, 8);
    // Room for 36 characters and the closing zero; the braces are added afterwards because libuuid
    // writes none.
    char text[37];
    uuid_unparse_upper(bytes, text);
    return std::string("{") + text + "}";
}

TEST(GuidText, MatchesLibuuidOnRandomIdentifiers) {
    const auto seed = std::random_device{}();
    // The seed differs from run to run, so it is printed with a failure; putting it back in by
    // hand repeats the same identifiers.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 10000; ++i) {
        qv::GUID g = RandomGuid(rng);
        ASSERT_EQ(qv::guid_to_string(g), LibuuidText(g)) << "case " << i;
        ASSERT_EQ(qv::guid_to_qvstring(g), qv::guid_to_string(g));
        ASSERT_EQ(qv::guid_parse::details::make_guid(qv::guid_to_string(g)), g) << "case " << i;
    }
}

TEST(GuidText, KnownValues) {
    struct Case {
        qv::GUID guid;
        const char* text;
    };
    // The first two bytes of Data4 form the fourth group and the other six the fifth: AB 01 00 00
    // 00 00 00 0F is written as AB01-00000000000F.
    const Case cases[] = {
        {qv::GUID_NULL, "{00000000-0000-0000-0000-000000000000}"},
        {{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}, "{00000000-0000-0000-C000-000000000046}"},
        {{10, 0, 0, {}}, "{0000000A-0000-0000-0000-000000000000}"},  // leading zeros kept, upper case
        {{0, 0, 0, {0xAB, 0x01, 0, 0, 0, 0, 0, 0x0F}}, "{00000000-0000-0000-AB01-00000000000F}"},
        {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
         "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
        {{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}}, "{12345678-9ABC-DEF0-0102-030405060708}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::guid_to_string(c.guid), c.text);
        // The long form counts its braces: 36 characters and two braces make 38.
        EXPECT_EQ(qv::guid_to_string(c.guid).size(), qv::guid_parse::details::long_guid_form_length);
    }
}

TEST(GuidText, NullConstantsAreDistinctZeroObjects) {
    EXPECT_NE(static_cast<const void*>(&qv::GUID_NULL), static_cast<const void*>(&qv::IID_NULL));
    const unsigned char zero[16] = {};
    EXPECT_EQ(std::memcmp(&qv::GUID_NULL, zero, 16), 0);
    EXPECT_EQ(std::memcmp(&qv::IID_NULL, zero, 16), 0);
}

TEST(GuidText, EqualityLooksAtEveryByte) {
    const qv::GUID base = "{12345678-9ABC-DEF0-0102-030405060708}"_guid;
    for (int byte = 0; byte < 16; ++byte) {
        qv::GUID other = base;
        // Flips the lowest bit of one byte at a time, so a comparison that left out a field would
        // fail at that field's bytes, and the message names which one.
        reinterpret_cast<unsigned char*>(&other)[byte] ^= 0x01;
        EXPECT_FALSE(other == base) << "byte " << byte;
        EXPECT_TRUE(other != base) << "byte " << byte;
    }
    EXPECT_TRUE(base == "{12345678-9abc-def0-0102-030405060708}"_guid) << "either case reads";
    EXPECT_TRUE(base == "12345678-9ABC-DEF0-0102-030405060708"_guid) << "braces are optional";
}

TEST(GuidParse, RejectsMalformedText) {
    // Several entries have the right length of 36 and fail for one character alone. The leading
    // plus sign and the trailing blank matter because common number conversions such as strtoul
    // accept a sign or stop quietly at a blank; the parser must insist on a hex digit in each
    // digit place.
    const char* cases[] = {
        "",
        "{12345678-9ABC-DEF0-0102-030405060708",    // 37: one brace
        "12345678-9ABC-DEF0-0102-03040506070",      // 35
        "[12345678-9ABC-DEF0-0102-030405060708]",   // wrong brackets
        "{12345678-9ABC-DEF0-0102-030405060708]",
        "12345678_9ABC-DEF0-0102-030405060708",     // separator
        "12345678-9ABC-DEF0-01020-30405060708",     // hyphen one place off
        "1234567G-9ABC-DEF0-0102-030405060708",     // not a digit
        "12345678-9ABC-DEF0-0102-03040506070 ",
        "+1234567-9ABC-DEF0-0102-030405060708",
    };
    for (const char* text : cases)
        EXPECT_THROW(qv::guid_parse::details::make_guid(text), std::invalid_argument) << '"' << text << '"';
}

}  // namespace
