// Endpoint URLs: the split into scheme, address and parameters, typed finds and the left-over report.
#include "util/URL.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using util::URL;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the views into owned strings for comparison with the expected lists. A vector keeps order
// and duplicates, so "?a=1&a=2" must yield both pairs.
Pairs Params(const URL& url) {
    Pairs out;
    for (const auto& [k, v] : url.parameters) out.emplace_back(std::string(k), std::string(v));
    return out;
}

struct ParseCase {
    const char* text;
    const char* scheme;
    const char* address;
    const char* query;
    Pairs params;
};

// The query column holds everything after the first '?', even where the parameter list stops
// early: "a=1&&b=2" stays whole while only a=1 becomes a parameter. A one-character prefix stays
// in the address, so "x:y?..." has the address "x:y" and no scheme.
const ParseCase kParse[] = {
    {"", "", "", "", {}},
    {"udp:,127.0.0.1:19999?buf_size=188", "udp", ",127.0.0.1:19999", "buf_size=188", {{"buf_size", "188"}}},
    {"udp://,127.0.0.1:19999", "udp", "//,127.0.0.1:19999", "", {}},         // "//" belongs to the address
    {"udp:127.0.0.1:3000,239.1.2.3:5000", "udp", "127.0.0.1:3000,239.1.2.3:5000", "", {}},  // local,remote; multicast remote
    {"udp::3000", "udp", ":3000", "", {}},                                    // empty host
    {"udp:127.0.0.1:,", "udp", "127.0.0.1:,", "", {}},                        // empty port, empty remote
    {"rtp:[::1]:5000", "rtp", "[::1]:5000", "", {}},
    {"file:/tmp/out.ts", "file", "/tmp/out.ts", "", {}},
    {"/tmp/a.ts", "", "/tmp/a.ts", "", {}},                                   // no ':' at all: a file
    {"C:x", "", "C:x", "", {}},                                               // one character is no scheme
    {":,host:1", "", ":,host:1", "", {}},
    {"ab:", "ab", "", "", {}},
    {"ab:?", "ab", "", "", {}},
    {"sink:?test=1&pid=7000", "sink", "", "test=1&pid=7000", {{"test", "1"}, {"pid", "7000"}}},
    {"udp:,h:1?a=1&&b=2", "udp", ",h:1", "a=1&&b=2", {{"a", "1"}}},         // an empty item ends the list
    {"udp:,h:1?a=1;b=2?c=3", "udp", ",h:1", "a=1;b=2?c=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
    {"udp:,h:1?a=1&", "udp", ",h:1", "a=1&", {{"a", "1"}}},
    {"udp:,h:1?=5&a=1", "udp", ",h:1", "=5&a=1", {}},                        // an empty key ends it too
    {"udp:,h:1?a=1&=5&b=2", "udp", ",h:1", "a=1&=5&b=2", {{"a", "1"}}},
    {"udp:,h:1?&a=1", "udp", ",h:1", "&a=1", {}},
    {"ab:y?k=a=b", "ab", "y", "k=a=b", {{"k", "a=b"}}},                      // split at the first '='
    {"ab:y?flag&k=", "ab", "y", "flag&k=", {{"flag", ""}, {"k", ""}}},
    {"?a=1&a=2", "", "", "a=1&a=2", {{"a", "1"}, {"a", "2"}}},
    {"x:y?A=%20 b", "", "x:y", "A=%20 b", {{"A", "%20 b"}}},                // nothing decoded, nothing trimmed
    {"ab:c:d?e:f=g", "ab", "c:d", "e:f=g", {{"e:f", "g"}}},
    {"ab?c:d", "ab?c", "d", "", {}},                                         // the first ':' decides the scheme
};

TEST(URLParse, Forms) {
    for (const auto& c : kParse) {
        // A named string, because the URL keeps views into it and they must stay valid through all
        // the checks below.
        std::string text = c.text;
        URL url;
        url.Parse(text);
        EXPECT_EQ(url.scheme, c.scheme) << c.text;
        EXPECT_EQ(url.address, c.address) << c.text;
        EXPECT_EQ(url.query, c.query) << c.text;
        EXPECT_EQ(Params(url), c.params) << c.text;
        // Views, not copies: every piece lies inside the caller's text.
        for (std::string_view piece : {url.scheme, url.address, url.query}) {
            // An empty view may have a null data pointer, which would fail the range check without
            // being an error.
            if (!piece.empty()) {
                EXPECT_GE(piece.data(), text.data()) << c.text;
                EXPECT_LE(piece.data() + piece.size(), text.data() + text.size()) << c.text;
            }
        }
    }
}

TEST(URLParse, ParsingAgainStartsOver) {
    URL url;
    url.Parse("udp:a?x=1&y=2");
    // This text has no '?', so a parameter seen afterwards could only be left from the first
    // parse.
    url.Parse("file:b");
    EXPECT_EQ(url.scheme, "file");
    EXPECT_EQ(url.address, "b");
    EXPECT_TRUE(url.parameters.empty());
}

// Each successful find removes one entry, so asking again for a repeated key walks through its
// values in order: 1, then 2, then nothing. A failed find leaves the output as it was.
TEST(URLFind, TextTakesTheFirstAndRemovesIt) {
    URL url;
    url.Parse("?a=1&b=x&a=2");
    std::string_view v = "untouched";
    EXPECT_TRUE(url.Find("a", v));
    EXPECT_EQ(v, "1");
    EXPECT_TRUE(url.Find("a", v));
    EXPECT_EQ(v, "2");
    v = "untouched";
    EXPECT_FALSE(url.Find("a", v));
    EXPECT_FALSE(url.Find("B", v));  // keys are case-sensitive
    EXPECT_EQ(v, "untouched");
    // Only the "a" entries were taken, and the pair between them survives.
    EXPECT_EQ(Params(url), (Pairs{{"b", "x"}}));
}

TEST(URLFind, Flags) {
    struct Case {
        const char* query;
        bool start;
        bool result;
        bool value;
    };
    // The starting value is chosen to expose a wrong store where it matters: "test=0" starts from
    // true, so the false must have been written, while "other=1" starts from true and must keep
    // it.
    const Case cases[] = {
        {"test", false, true, false},  // no value: the default stands
        {"test", true, true, true},
        {"test=", true, true, true},
        {"test=1", false, true, true},
        {"test=true", false, true, true},
        {"test=0", true, true, false},
        {"test=false", true, true, false},
        {"test=yes", false, false, false},
        {"test=TRUE", false, false, false},
        {"other=1", true, false, true},
    };
    for (const auto& c : cases) {
        std::string text = std::string("sink:?") + c.query;
        URL url;
        url.Parse(text);
        bool value = c.start;
        EXPECT_EQ(url.Find("test", value), c.result) << c.query;
        EXPECT_EQ(value, c.value) << c.query;
        // Asked again as text, which needs no conversion, so the name can only be missing because
        // the first call removed it. For "other=1" it was never there.
        std::string_view left;
        EXPECT_FALSE(url.Find("test", left)) << "taken even when it does not convert: " << c.query;
    }
}

enum class Throws { Nothing, Invalid, Range };

// A false result does not imply an untouched output: "12x" returns false but leaves 12 behind.
// Only an empty value or an exception keeps the 99.
struct CountCase {
    const char* value;
    bool result;
    unsigned stored;  // 99 = untouched
    Throws throws;
};

// The limit applies after the suffix: 4294967K is 4294967000 and fits, 4295M is 4295000000 and
// does not. Negative text needs its own check, because stoul negates in unsigned arithmetic: with
// a 64-bit unsigned long, -18446744073709551615 comes back as 1 and would pass a test of size
// alone. In "1.5M" the number ends at the dot, so 1 times a million is stored before the leftover
// ".5" makes the result false.
const CountCase kCounts[] = {
    {"188", true, 188, Throws::Nothing},
    {"2K", true, 2000, Throws::Nothing},
    {"3M", true, 3000000, Throws::Nothing},
    {"0K", true, 0, Throws::Nothing},
    {" 7", true, 7, Throws::Nothing},
    {"+8", true, 8, Throws::Nothing},
    {"-0", true, 0, Throws::Nothing},
    {"4294967295", true, 4294967295u, Throws::Nothing},
    {"4294967K", true, 4294967000u, Throws::Nothing},
    {"4294M", true, 4294000000u, Throws::Nothing},
    {"1k", false, 1, Throws::Nothing},   // only upper-case suffixes
    {"12x", false, 12, Throws::Nothing}, // stored, but refused
    {"5KK", false, 5000, Throws::Nothing},  // one suffix only: "5K" reads as 5
    {"1.5M", false, 1000000, Throws::Nothing},
    {"", false, 99, Throws::Nothing},
    {"abc", false, 99, Throws::Invalid},
    {"K", false, 99, Throws::Invalid},
    {"x5", false, 99, Throws::Invalid},
    // Counts that 32 bits cannot hold are refused rather than wrapped.
    {"4294967296", false, 99, Throws::Range},
    {"5000000M", false, 99, Throws::Range},
    {"4295M", false, 99, Throws::Range},
    {"-1", false, 99, Throws::Range},
    {"-18446744073709551615", false, 99, Throws::Range},
    {"99999999999999999999999", false, 99, Throws::Range},
};

TEST(URLFind, Counts) {
    for (const auto& c : kCounts) {
        std::string text = std::string("udp:?n=") + c.value;
        URL url;
        url.Parse(text);
        unsigned value = 99;
        Throws thrown = Throws::Nothing;
        bool result = false;
        try {
            result = url.Find("n", value);
        } catch (const std::invalid_argument& e) {
            thrown = Throws::Invalid;
            EXPECT_STREQ(e.what(), "stoul");
        } catch (const std::out_of_range& e) {
            thrown = Throws::Range;
            // With a 64-bit unsigned long, 4294967296 does not overflow stoul itself, so the
            // 32-bit check has to throw with the same text as the library.
            EXPECT_STREQ(e.what(), "stoul");
        }
        EXPECT_EQ(thrown, c.throws) << c.value;
        EXPECT_EQ(result, c.result) << c.value;
        EXPECT_EQ(value, c.stored) << c.value;
        // The parameter is gone even after an exception, so a bad value is not reported a second
        // time as unrecognized.
        EXPECT_TRUE(url.parameters.empty()) << c.value;
    }
    // A URL that was never parsed has no parameters, and a find on it simply fails and keeps the
    // default.
    URL none;
    unsigned value = 5;
    EXPECT_FALSE(none.Find("n", value));
    EXPECT_EQ(value, 5u);
}

TEST(URLFind, Durations) {
    struct Case {
        const char* value;
        unsigned unit;
        bool result;
        unsigned stored;  // 99 = untouched
        bool range;       // throws std::out_of_range
    };
    // "10s" with a unit of 1000 gives 10, not 10000, while "7" with a unit of 60 gives 420. The
    // hour rows straddle the 32-bit limit of 4294967295: 1193046 x 3600 is 4294965600, and one
    // hour more is 4294969200.
    const Case cases[] = {
        {"10", 1, true, 10, false},
        {"10s", 1000, true, 10, false},      // a suffix replaces the unit
        {"2m", 1, true, 120, false},
        {"3h", 1, true, 10800, false},
        {"7", 60, true, 420, false},         // no suffix: the caller's unit
        {"2M", 1, false, 2, false},          // 'M' is no time unit
        {"2K", 1, false, 2, false},
        {"1193046h", 1, true, 4294965600u, false},
        {"1193047h", 1, false, 99, true},    // just past 32 bits
        {"5", 1000000000, false, 99, true},
    };
    for (const auto& c : cases) {
        std::string text = std::string("?t=") + c.value;
        URL url;
        url.Parse(text);
        unsigned value = 99;
        bool result = false, range = false;
        try {
            result = url.FindT("t", value, c.unit);
        } catch (const std::out_of_range&) {
            range = true;
        }
        EXPECT_EQ(result, c.result) << c.value;
        EXPECT_EQ(range, c.range) << c.value;
        EXPECT_EQ(value, c.stored) << c.value;
    }
}

TEST(URLCloseFind, ReportsWhatNobodyTook) {
    std::string text = "udp:,h:1?buf_size=188&foo=1&bar";
    URL url;
    url.Parse(text);
    unsigned size = 0;
    EXPECT_TRUE(url.Find("buf_size", size));
    // Without a report string the result alone tells that parameters are left. The call does not
    // consume them, since the next one still lists both.
    EXPECT_FALSE(url.CloseFind(nullptr));
    std::string report;
    EXPECT_FALSE(url.CloseFind(&report));
    // An empty report gets the heading first, and a parameter without a value is printed with a
    // bare '='.
    EXPECT_EQ(report, " unrecognized param: foo=1 bar=");

    std::string kept = "prefix:";
    // Text already in the report is kept and the items are appended without the heading, so a
    // caller can collect several reports in one string.
    EXPECT_FALSE(url.CloseFind(&kept));
    EXPECT_EQ(kept, "prefix: foo=1 bar=");

    std::string_view v;
    url.Find("foo", v);
    url.Find("bar", v);
    std::string untouched = "as is";
    EXPECT_TRUE(url.CloseFind(&untouched));
    EXPECT_EQ(untouched, "as is");

    // Items dropped by the parser are not reported.
    URL dropped;
    // The list ended at the empty item, so b=2 never became a parameter and taking "a" leaves
    // nothing over.
    dropped.Parse("udp:,h:1?a=1&&b=2");
    dropped.Find("a", v);
    EXPECT_TRUE(dropped.CloseFind(&report));
}

}  // namespace
